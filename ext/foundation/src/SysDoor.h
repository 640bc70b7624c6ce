// The door of the file system: the folders the system holds open (the
// open project's, a copy's target held by SysHeldFolder, a tool's folder
// for one step), and the reaching of a place beneath one of them by the
// kernel (foundation/SysPlace.h). A symbolic link on the way that stays
// inside is followed; one that leads out is not, and the step is refused
// and said. A held folder is known by its handle and its identity (device
// and inode), never by a path text: nothing here reads /proc. A user's path
// is taken as it stands.
#pragma once

#include "SysCommon.h"

#include "foundation/SysPlace.h"

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

// An open file or folder, closed when the last holder lets it go.
class SysHandle {
public:
    explicit SysHandle(int fd) : m_fd(fd) {}
    ~SysHandle()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    SysHandle(const SysHandle&) = delete;
    SysHandle& operator=(const SysHandle&) = delete;
    int Descriptor() const { return m_fd; }

private:
    int m_fd;
};

// A folder the door holds: the name it was given, and once it is there its
// handle, its identity and its real path as it was then.
struct SysHeldRoot {
    std::string named;  // qualified (no "." or ".." left), without a trailing "/"
    bool project = false;
    bool noLinkAtName = false;  // a link at the folder's own name is not followed
    // Once set (under `holding`), the three below never change: read
    // without the lock after it.
    std::atomic<bool> held{false};
    std::mutex holding;
    std::shared_ptr<const SysHandle> handle;
    SysFileIdentity identity;
    // The real path when it was held, when the folder of that path was
    // still the one held: an absolute link's text that begins with it, or
    // with `named`, leads back into the folder.
    std::string real;
    // The links that lead out, told once each.
    std::mutex toldLock;
    std::set<std::string> told;
};

// Why a place could not be reached: a place refused when it was made
// (`refusal`), the folder that cannot be held, the system's error (ENOENT:
// a folder on the way is missing), or EXDEV for a link that leads out of
// the held folder (or nowhere), named in `link` with where it leads.
struct SysReachFailure {
    int code = 0;
    std::string refusal;
    std::string link;
    std::string target;
    bool LeadsOut() const { return !link.empty(); }
    // "<what> <path>: <why>": the refusal, the system's reason, or the link that leads out.
    std::string Reason(const std::string& what, const std::string& path) const;
};

// Either kind of path, for the steps that take both.
class SysWhere {
public:
    SysWhere(const SysPlace& place) : m_place(&place) {}
    SysWhere(const SysUserPath& user) : m_user(&user) {}
    bool IsPlace() const { return m_place != nullptr; }
    const SysPlace& Place() const { return *m_place; }
    // The user's path with "\" made "/".
    std::string UserPath() const;
    // For messages.
    std::string Path() const;

private:
    const SysPlace* m_place = nullptr;
    const SysUserPath* m_user = nullptr;
};

// Where a step acts: a folder's handle and a name in it (a place, reached
// beneath its held folder), or, for a user's path, the process's folder
// and the whole path.
struct SysReached {
    std::shared_ptr<const SysHandle> parent;  // null: a user's path
    std::string name;                         // the name in `parent`, or the whole path
    std::shared_ptr<SysHeldRoot> root;        // the held folder it lies beneath
    std::string path;                         // for messages
    bool Beneath() const { return parent != nullptr; }
    int Folder() const { return parent ? parent->Descriptor() : AT_FDCWD; }
    const char* Name() const { return name.c_str(); }
};

// Handles of folders already reached: a writer of many files into few
// folders (a batch of copies) reaches each folder once.
using SysFolderCache = std::unordered_map<std::string, std::shared_ptr<const SysHandle>>;

// Reaches the folder that holds `where`. A link on the way that leads out
// is refused and told once to the hook (SysSetLinkLeadsOutHook). False,
// errno and `failure` saying why, when it cannot be reached; a refused
// place, and the held folder itself, have no folder to reach.
bool SysReachParent(const SysWhere& where, SysReached& reached, SysReachFailure& failure,
                    SysFolderCache* cache = nullptr);

// What a write does with a symbolic link at the name it writes.
enum class SysLeafLink {
    Follow,  // one that stays beneath the held folder is written through; one that leads out, or nowhere, gives way
    Name,    // the name itself is written: any link there gives way
};
// Where a write of `where` lands: the name reached by SysReachParent, or,
// for a link at the name that leads to a file beneath the held folder
// (SysLeafLink::Follow), that file. A user's path follows its link as it
// stands. `replacedLink` gets where a link that gives way to the new file
// led, when it led out (empty otherwise).
bool SysReachTarget(const SysWhere& where, SysLeafLink leaf, SysReached& reached, std::string& replacedLink,
                    SysReachFailure& failure, SysFolderCache* cache = nullptr);

// Opens `where` itself with `flags`, once: a place beneath its held
// folder, a link at its name followed (when `follow`, and only while it
// stays inside) or not (O_NOFOLLOW: an O_PATH open gives the link itself);
// a user's path as it stands. -1 with errno (and `failure`, when given)
// otherwise.
int SysOpenWhere(const SysWhere& where, int flags, bool follow, SysReachFailure* failure = nullptr);
// Opens `path` for reading: through the door when it lies below a held
// folder by its name (a link on the way that leads out is not followed),
// as it stands otherwise (a member may lie anywhere).
int SysOpenForReading(const std::string& path, int flags, SysReachFailure* failure = nullptr);

// The held folder `root`, held now when it was not yet (a new project's
// folder is held once it is there): its handle, or null with `failure`
// saying why it cannot be held.
std::shared_ptr<const SysHandle> SysHoldRoot(SysHeldRoot& root, SysReachFailure& failure);

// Whether the held folder `root` was removed from the disk while it was held.
bool SysHeldFolderRemoved(SysHeldRoot& root);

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

// Flushes the folder that holds `reached` (best effort: the step it
// follows has happened already).
void SysSyncFolderOf(const SysReached& reached);

// The text of the symbolic link `name` in the open folder `folder` ("" for
// the link `folder` itself, opened with O_PATH | O_NOFOLLOW); false when it
// is none.
bool SysReadLinkAt(int folder, const std::string& name, std::string& text);

// While one lives, this thread's steps tell the hook of no link that leads
// out (a sweep of temporaries, a look for a message): what such a step
// does not follow is its own affair.
class SysQuietDoor {
public:
    SysQuietDoor();
    ~SysQuietDoor();
    SysQuietDoor(const SysQuietDoor&) = delete;
    SysQuietDoor& operator=(const SysQuietDoor&) = delete;

private:
    bool m_outer;
};

// SysRenameNew for either kind of path.
int SysRenameNewWhere(const SysWhere& from, const SysWhere& to);

// Tests only: resolve every place by the walk that opens one name at a
// time, as on a kernel without openat2.
void SysDoorUseWalkOnly(bool walkOnly);
