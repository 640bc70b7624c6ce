// The folder of a copy that save_project_as makes, claimed for that one
// command. Its creation is the claim: of two commands copying to one new
// folder, the one that makes it copies, the other is refused as for a
// folder that exists. While the copy is made, the lock of its project file
// (SysLockFileName) stands in the folder, naming the shell that makes it;
// the project file comes last, once everything else of the copy is on the
// disk, and the lock goes after it.
//
// A half copy, that a shell killed while it copied left, holds no project
// file ("*.prj") and the lock of one whose shell is gone, and no lock of a
// running one: the next save_project_as to that folder takes it over (one
// command alone, as it takes the lock away) and copies into it; what the
// killed copy left there that the new one does not replace stays.
//
// A copy that fails takes away only what its own command made: the files
// and folders its walk made, its lock, and the folder and the folders above
// it when they were made for it and are empty then. A half copy taken over
// gets back the lock it was found with, so that it is taken over again.
#pragma once

#include <foundation/SysStamp.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class IcmdCopyClaim {
public:
    // The copy's folder and its project file in it.
    IcmdCopyClaim(std::string folder, std::string projectFile);
    ~IcmdCopyClaim();
    IcmdCopyClaim(const IcmdCopyClaim&) = delete;
    IcmdCopyClaim& operator=(const IcmdCopyClaim&) = delete;

    // Whether `folder` holds a half copy that a copy may take over.
    static bool IsHalfCopy(const std::string& folder);

    // Makes the folder (and those above it), or takes over the half copy it
    // holds. False, the user told why, when it exists otherwise or cannot
    // be made.
    bool Claim();
    // The copy is whole: its lock goes.
    void Done();
    // The copy failed: takes away the files and folders its walk made
    // (`files`, `folders`), its lock and what was made for it.
    void Abandon(const std::vector<std::string>& files, const std::vector<std::string>& folders);

private:
    bool TakeOver();

    std::string m_folder;
    std::string m_projectFile;
    // Folders above the copy's that did not exist, deepest first.
    std::vector<std::filesystem::path> m_madeAbove;
    bool m_madeFolder = false;
    std::unique_ptr<SysLockFile> m_lock;
    // A half copy's lock, moved away while this copy is made: its name, and
    // where it is now.
    std::string m_foundLock;
    std::string m_foundLockMoved;
};
