// Zip archives of folders, written the safe way: the archive is built in
// memory, written under a temporary name beside its final name that names
// its writer, and takes that name only once it is complete and synced, so
// an existing archive stays as it was until the new one replaces it, and a
// failed archive leaves nothing behind.
#pragma once

#include <memory>
#include <string>

class SysOpenedFile;

namespace Fenwold {

class Zipper {
public:
    // Starts a new archive that is to become `archive`. The two numbers are
    // the archive library's options; 0 for both is the only form used.
    Zipper(const std::string& archive, int options, int level);
    // An archive not closed by CloseZip is discarded.
    ~Zipper();
    Zipper(const Zipper&) = delete;
    Zipper& operator=(const Zipper&) = delete;

    // Adds the folder with everything below it, under the folder's own name
    // ("alu/alu.prj" for the folder ".../alu"), empty sub-folders included.
    // The folder is walked by handles, and each file read from what the
    // walk opened, here, up to the size it had then (what changes later is
    // not seen). A symbolic link below it is archived as a link (its text,
    // marked as a link), never followed: what it leads to, a file or a
    // folder anywhere, is not archived through it, also when a name turns
    // into a link while the walk runs. A named pipe, a socket or a device
    // is left out. The archive itself is never added. A sparse file's holes
    // are not read, but zip keeps no holes: the archive takes no more than
    // a gigabyte of them in all, and fails past that. False when the folder
    // cannot be read, a file cannot be read or a name cannot be added; the
    // archive then fails as a whole at CloseZip.
    bool AddFolderToZip(const std::string& folder, int options);
    // Writes the archive and puts it in place of any file of its name, or,
    // with `replace` false, only where no file of its name is (not even one
    // made meanwhile); true when the complete archive stands under its name.
    // After a failure the old file of that name, if any, is untouched and no
    // temporary file stays behind.
    bool CloseZip(bool replace = true);
    // How many symbolic links were archived as links.
    int GetLinkCount() const { return m_links; }

    // Why the archive failed; empty while nothing failed.
    const std::string& GetError() const { return m_error; }

private:
    struct Archive;
    void Fail(const std::string& why);
    // Puts the file the walk opened into the batch being read, as the
    // entry `name`; the batch is compressed once it is full.
    bool AddFile(std::unique_ptr<SysOpenedFile> file, const std::string& name, const std::string& path);
    // Compresses the batch, then adds the entries met since the last time,
    // in the order they were met.
    bool AddWaiting();
    // The bytes of the archive written in memory.
    bool ReadMemory(std::string& bytes);

    std::string m_target;
    std::unique_ptr<Archive> m_archive;
    std::string m_error;
    int m_links = 0;
};

}  // namespace Fenwold
