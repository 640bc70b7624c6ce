// The door of the file system: every path the system writes, makes, moves
// or deletes on its own account inside a folder it holds (the open
// project's, or a copy's target held by SysHeldFolder) is reached from that
// folder's open handle by the kernel, beneath it. A symbolic link on the way
// that stays inside is followed; one that leads out is not, and the step is
// refused and said. Any other path (a name the user gave: an import
// source, a file in the temporary folder, the user's options) is taken as
// it stands.
#pragma once

#include "SysCommon.h"

#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

// An open folder, closed when the last holder lets it go.
class SysFolderHandle {
public:
    explicit SysFolderHandle(int fd) : m_fd(fd) {}
    ~SysFolderHandle()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    SysFolderHandle(const SysFolderHandle&) = delete;
    SysFolderHandle& operator=(const SysFolderHandle&) = delete;
    int Descriptor() const { return m_fd; }

private:
    int m_fd;
};

// A folder the door holds: its name, and its handle once it is there.
struct SysHeldRoot;

// Where a name is reached: beneath a held folder, the handle of its parent
// folder and its own name; elsewhere, the path as it stands, from the
// process's folder.
struct SysPlace {
    std::shared_ptr<const SysFolderHandle> parent;  // null: not beneath a held folder
    std::string name;                               // the name in `parent`, or the whole path
    std::shared_ptr<SysHeldRoot> root;              // the held folder it lies beneath
    bool Beneath() const { return parent != nullptr; }
    // Beneath the open project's folder (not another held one).
    bool InProject() const;
    int Folder() const { return parent ? parent->Descriptor() : AT_FDCWD; }
    const char* Name() const { return name.c_str(); }
};

// Why a name could not be reached: the system's error (ENOENT: a folder on
// the way is missing), or EXDEV for a link on the way that leads out of the
// held folder (or nowhere), named in `link` with where it leads.
struct SysReachFailure {
    int code = 0;
    std::string link;
    std::string target;
    bool LeadsOut() const { return !link.empty(); }
    // "<what> <path>: <why>": the system's reason, or the link that leads out.
    std::string Reason(const std::string& what, const std::string& path) const;
};

// Handles of folders already reached, by their qualified path: a writer of
// many files into few folders (a batch of copies) reaches each folder once.
using SysFolderCache = std::unordered_map<std::string, std::shared_ptr<const SysFolderHandle>>;

// Reaches the parent folder of `path`. A path beneath a held folder by its
// name is resolved from the folder's handle; a link on the way that leads
// out is refused and told once to the hook (SysSetLinkLeadsOutHook). The
// held folder itself, and any path not below one, is taken as it stands.
// False, errno and `failure` saying why, when the parent cannot be reached.
bool SysReachParent(const std::string& path, SysPlace& place, SysReachFailure& failure,
                    SysFolderCache* cache = nullptr);

// What a write does with a symbolic link at the name it writes.
enum class SysLeafLink {
    Follow,  // one that stays beneath the held folder is written through; one that leads out, or nowhere, gives way
    Name,    // the name itself is written: any link there gives way
};
// The place a write of `path` lands: the name reached by SysReachParent,
// or, for a link at the name that stays beneath the held folder
// (SysLeafLink::Follow), the file it leads to. A name not beneath a held
// folder follows its link as it stands. `replacedLink` gets where a link
// that gives way to the new file led, when it led out (empty otherwise).
bool SysReachTarget(const std::string& path, SysLeafLink leaf, SysPlace& place, std::string& replacedLink,
                    SysReachFailure& failure, SysFolderCache* cache = nullptr);

// The path for messages of what `place` names.
std::string SysPathOfPlace(const SysPlace& place);

// Opens the folder or file `path` with `flags` (O_RDONLY | O_DIRECTORY for
// a folder to list), reached through the door; -1 with errno (and
// `failure`, when given) otherwise.
int SysOpenThroughDoor(const std::string& path, int flags, SysReachFailure* failure = nullptr);

// The held folder `folder`, for the length of one step that reaches names
// beneath it (a copy out of a folder of the project): null, errno saying
// why, when it cannot be opened.
std::shared_ptr<SysHeldRoot> SysHoldForStep(const std::string& folder);
// SysReachParent beneath `root` alone: a path not below it by name fails
// with EINVAL.
bool SysReachParentBeneath(const std::shared_ptr<SysHeldRoot>& root, const std::string& path, SysPlace& place,
                           SysReachFailure& failure);
// Where the link `place` names leads, once followed from its folder.
struct SysLinkEnd {
    std::string where;    // the real path of what it leads to; its text when it leads nowhere
    bool there = false;   // it leads to something
    bool inside = false;  // that lies beneath the place's held folder (by its text when it leads nowhere)
};
SysLinkEnd SysWhereLinkLeads(const SysPlace& place);

// An entry of a folder as the folder lists it: its name, and its type when
// the file system gives one.
struct SysListedName {
    std::string name;
    unsigned char type = 0;  // DT_UNKNOWN
};
// The entries of an open folder but "." and "..", sorted by name; false on
// a read error.
bool SysReadSortedNames(int folder, std::vector<SysListedName>& names);

// Removes the entry `name` of the open folder `folder` with everything
// below it; links below are removed themselves, never followed, and each
// folder is entered by its handle. 0 (also when nothing had that name), or
// -1 with errno.
int SysRemoveTreeAt(int folder, const std::string& name);

// Flushes the folder that holds `place` (best effort: the step it follows
// has happened already).
void SysSyncFolderOf(const SysPlace& place);

// Tests only: resolve every path by the walk that opens one folder at a
// time, as on a kernel without openat2.
void SysDoorUseWalkOnly(bool walkOnly);
