// The folder of a new project that a command makes where none stood
// (new_project, and the copy that save_project_as makes), claimed for that
// one command. Its creation is the claim: of two commands making one new
// folder, the one that makes it goes on, the other is refused as for a
// folder that exists. From the claim on the folder is held (SysHeldFolder):
// every file, folder and delete of the command in it is reached beneath
// the folder's handle, so that a symbolic link planted in it that leads out
// is never followed, by the work nor by its undo. While the command works,
// the lock of its project file (SysLockFileName) stands in the folder,
// naming the shell that works; the project file comes last, and the lock
// goes with it.
//
// A half-made folder, which a shell killed while it worked left, is taken
// over by the next command of the same kind to that folder (by one alone:
// it takes the lock away) when it can tell it for its own: a real folder,
// not a link, with no project file ("*.prj"), holding the lock of its
// project file of a writer that has ended, no symbolic link anywhere below
// it, and nothing but what the command writes (told by `writes`), the
// temporaries of writers and its lock. The half-written temporaries of the
// killed command go; what else it left there and the new one does not
// replace stays.
//
// A command that fails takes away only what it made: the files and folders
// it names (folders only while empty, deepest first), by the folder's
// handle; its lock; the folder and the folders above it when they were made
// for it and are empty then. A half-made folder taken over gets back the
// lock it was found with, so that it is taken over again.
#pragma once

#include "src/icmd/project/IcmdFolderMade.h"

#include <foundation/Sys.h>
#include <foundation/SysStamp.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// Whether the command writes what stands at `relative` (a path below the
// claimed folder, "/" between its names): a folder, or else a file.
using IcmdWrites = std::function<bool(const std::string& relative, bool folder)>;
// What a copy of the folder `source` writes: at each name what the folder
// holds there now, a folder for a folder (or a link to one) and a file for
// anything else.
IcmdWrites IcmdWritesCopyOf(const std::string& source);

class IcmdFolderClaim {
public:
    // The folder (qualified), the project file in it, what the command
    // writes, and how it tells the user that it takes a half-made folder over.
    IcmdFolderClaim(std::string folder, std::string projectFile, IcmdWrites writes,
                    int (*sayTakenOver)(const char* folder));
    ~IcmdFolderClaim();
    IcmdFolderClaim(const IcmdFolderClaim&) = delete;
    IcmdFolderClaim& operator=(const IcmdFolderClaim&) = delete;

    // Whether `folder` is a half-made folder that the command writing
    // `projectFile` may take over.
    static bool IsHalfMade(const std::string& folder, const std::string& projectFile, const IcmdWrites& writes);

    // Makes the folder (and those above it), or takes over the half-made
    // folder that stands there, and holds it. False, the user told why,
    // when it exists otherwise or cannot be made.
    bool Claim();
    // Lets the lock go before the command's own save takes the project
    // file's lock; a failure after it still puts back a lock taken over.
    void ReleaseLock();
    // The command is done: its lock goes, and the one it took over.
    void Done();
    // The command failed: takes away the files and folders it made (`files`,
    // `folders`), its lock and what was made for it.
    void Abandon(const std::vector<std::string>& files, const std::vector<std::string>& folders);
    // What stands in the folder now, below it, that was not there when it
    // was claimed and that the command writes: all that a command that
    // names no files of its own made.
    void MadeSinceClaim(std::vector<std::string>& files, std::vector<std::string>& folders) const;

private:
    bool TakeOver();
    // IsHalfMade for the folder held.
    static bool IsHalfMade(const SysHeldFolder& folder, const std::string& projectFile, const IcmdWrites& writes);

    std::string m_folder;
    std::string m_projectFile;
    IcmdWrites m_writes;
    int (*m_sayTakenOver)(const char*);
    IcmdFolderMade m_above;
    bool m_madeFolder = false;
    std::unique_ptr<SysHeldFolder> m_held;
    std::unique_ptr<SysLockFile> m_lock;
    // What stood below the folder when it was claimed, relative.
    std::unordered_set<std::string> m_found;
    // A half-made folder's lock, moved away while this command works: its
    // name, and where it is now.
    bool m_lockMoved = false;
    SysPlace m_foundLock;
    SysPlace m_foundLockMoved;
};
