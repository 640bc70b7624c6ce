// What the system deletes and removes on its own account: a place, by the
// handle of the folder the door reached, never by a path.
#include "SysCommon.h"
#include "SysDoor.h"
#include "foundation/Sys.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<SysLinkReplacedHook> g_linkReplaced{nullptr};

// The folder that holds `place`, reached beneath its held folder: false,
// with what became of the place, when it is not (refused, a link on the way
// leads out, a folder on the way is missing).
bool ReachFolderOf(const SysPlace& place, SysReached& reached, SysRemoval& removal)
{
    SysReachFailure failure;
    if (SysReachParent(place, reached, failure)) return true;
    removal = !failure.refusal.empty() || failure.LeadsOut()      ? SysRemoval::Outside
              : failure.code == ENOENT || failure.code == ENOTDIR ? SysRemoval::Missing
                                                                  : SysRemoval::Failed;
    errno = failure.code;
    return false;
}

}  // namespace

void SysNoteLinkReplaced(const std::string& link, const std::string& target)
{
    if (const SysLinkReplacedHook hook = g_linkReplaced.load()) hook(link, target);
}

void SysSetLinkReplacedHook(SysLinkReplacedHook hook) { g_linkReplaced.store(hook); }

SysRemoval SysDelete(const SysPlace& place)
{
    SysReached reached;
    SysRemoval removal = SysRemoval::Missing;
    if (!ReachFolderOf(place, reached, removal)) return removal;
    struct stat st;
    if (::fstatat(reached.Folder(), reached.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return SysRemoval::Missing;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return SysRemoval::Failed;
    }
    // The name goes from the folder reached: a link goes itself.
    if (::unlinkat(reached.Folder(), reached.Name(), 0) == 0) return SysRemoval::Removed;
    return errno == ENOENT ? SysRemoval::Missing : SysRemoval::Failed;
}

SysRemoval SysRemoveFolder(const SysPlace& place)
{
    SysReached reached;
    SysRemoval removal = SysRemoval::Missing;
    if (!ReachFolderOf(place, reached, removal)) return removal;
    struct stat st;
    if (::fstatat(reached.Folder(), reached.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return SysRemoval::Missing;
    if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode)) {
        errno = ENOTDIR;
        return SysRemoval::Failed;
    }
    // Links below it, or at its name, are removed themselves, never followed.
    return SysRemoveTreeAt(reached.Folder(), reached.name) == 0 ? SysRemoval::Removed : SysRemoval::Failed;
}
