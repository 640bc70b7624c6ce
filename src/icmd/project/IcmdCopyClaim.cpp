/*
 * Claims the destination folder of a copy. The constructor records which folders above it are
 * missing. Claim creates those, then claims the folder itself: a new folder gets the project
 * file's lock, and an existing one goes to TakeOver, which succeeds only for a half copy whose
 * stale lock this command manages to move away. After a successful Claim, exactly one of Done or
 * Abandon ends the copy. Done keeps everything, while Abandon undoes what this command made and
 * puts back any lock it moved.
 */
#include "src/icmd/project/IcmdCopyClaim.h"

#include "imodel/names/ImodelMessages.h"

#include <foundation/Sys.h>
#include <foundation/SysNames.h>
#include <foundation/UtlAscii.h>

#include <algorithm>

namespace {

// The length check comes first so substr never starts before the name. Case is ignored, so
// "A.PRJ.LOCK" matches ".prj.lock".
bool NameEndsWithNoCase(const std::string& name, std::string_view suffix)
{
    return name.size() >= suffix.size() &&
           UtlIsSameNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

// The locks of project files in the folder's list of names.
std::vector<std::string> LocksIn(const std::string& folder, const std::vector<std::string>& names)
{
    std::vector<std::string> locks;
    for (const std::string& name : names)
        if (NameEndsWithNoCase(name, ".prj.lock")) locks.push_back(folder + SysGetDirChar() + name);
    return locks;
}

}  // namespace

IcmdCopyClaim::IcmdCopyClaim(std::string folder, std::string projectFile)
    : m_folder(std::move(folder)), m_projectFile(std::move(projectFile))
{
    // Climbs while the path still has a relative part and does not exist. For example, with /a/b/c
    // and only /a existing, m_madeAbove becomes [/a/b]. If /a is missing too, it becomes [/a/b,
    // /a], and the root ends the climb.
    for (std::filesystem::path above = std::filesystem::path(m_folder).parent_path();
         above.has_relative_path() && !UtlDoesDiskObjectExist(above.string()); above = above.parent_path())
        m_madeAbove.push_back(above);
}

IcmdCopyClaim::~IcmdCopyClaim() = default;

bool IcmdCopyClaim::IsHalfCopy(const std::string& folder)
{
    SysNameStatus status;
    std::vector<std::string> names;
    // A missing folder, a symbolic link, or one whose status or listing cannot be read is never a
    // half copy.
    if (!UtlDoesPathExist(folder) || !SysGetNameStatus(folder, status) || status.symbolic ||
        !SysListFolder(folder, names))
        return false;
    // A project file stands there: a whole copy, or another project.
    if (std::any_of(names.begin(), names.end(),
                    [](const std::string& name) { return NameEndsWithNoCase(name, ".prj"); }))
        return false;
    bool stale = false;
    for (const std::string& lock : LocksIn(folder, names)) {
        const SysLockState state = SysLookAtLock(lock);
        if (state == SysLockState::Held || state == SysLockState::Unknown) return false;
        stale = stale || state == SysLockState::Stale;
    }
    // True only when at least one lock is stale and none is held or unknown. A folder with no lock
    // at all is not a half copy.
    return stale;
}

bool IcmdCopyClaim::Claim()
{
    // Walks in reverse because m_madeAbove is deepest first, so each parent is created before its
    // child.
    for (auto above = m_madeAbove.rbegin(); above != m_madeAbove.rend(); ++above)
        if (!UtlValidateOrCreateFolder(above->string())) {
            ImodelDisplayUNABLE_TO_CREATE_DIR_MSG(above->string().c_str());
            // m_madeFolder is still false here, so Abandon removes only the empty folders made
            // above.
            Abandon({}, {});
            return false;
        }
    std::string error;
    // A negative result is a failure, a positive one means the folder already exists, and zero
    // means this call made it.
    const int claimed = SysClaimFolder(m_folder, &error);
    if (claimed < 0) {
        ImodelDisplayUNABLE_TO_CREATE_DIR_MSG(m_folder.c_str());
        ImodelDisplaySAVE_FAILED_REASON_MSG(error.c_str());
        Abandon({}, {});
        return false;
    }
    if (claimed > 0) return TakeOver();
    // Set before the lock is tried, so a busy lock leads Abandon to remove the new folder.
    m_madeFolder = true;
    // The folder is new: its lock is free, unless another writer that
    // does not claim folders put one there this instant.
    m_lock = std::make_unique<SysLockFile>(SysLockFileName(m_projectFile), 0);
    if (m_lock->Busy()) {
        m_lock.reset();
        ImodelDisplayFOLDER_ALREADY_EXIST_MSG(m_folder.c_str());
        Abandon({}, {});
        return false;
    }
    return true;
}

bool IcmdCopyClaim::TakeOver()
{
    std::vector<std::string> names;
    if (IsHalfCopy(m_folder) && SysListFolder(m_folder, names)) {
        // The command that moves a stale lock away takes the half copy
        // over; the others find it claimed. Further stale locks go.
        for (const std::string& lock : LocksIn(m_folder, names)) {
            std::string moved;
            // A lock that cannot be taken, because it is not stale or another command moved it
            // first, is skipped.
            if (!SysTakeStaleLock(lock, moved)) continue;
            if (m_foundLockMoved.empty()) {
                m_foundLock = lock;
                m_foundLockMoved = moved;
            } else {
                // Only the first moved lock is kept for putting back; any further stale lock is
                // deleted.
                SysDelete(moved);
            }
        }
    }
    if (!m_foundLockMoved.empty()) {
        m_lock = std::make_unique<SysLockFile>(SysLockFileName(m_projectFile), 0);
        if (!m_lock->Busy()) {
            ImodelDisplaySAVE_AS_HALF_COPY_MSG(m_folder.c_str());
            return true;
        }
        m_lock.reset();
        // Our own lock is busy, so the found lock goes back and the half copy stays open to a
        // later takeover.
        SysPutBackLock(m_foundLockMoved, m_foundLock);
        m_foundLockMoved.clear();
    }
    ImodelDisplayFOLDER_ALREADY_EXIST_MSG(m_folder.c_str());
    return false;
}

void IcmdCopyClaim::Done()
{
    // Deleting the moved lock ends the half copy's old lock for good.
    if (m_lock) m_lock->Release();
    if (!m_foundLockMoved.empty()) SysDelete(m_foundLockMoved);
    m_foundLockMoved.clear();
}

void IcmdCopyClaim::Abandon(const std::vector<std::string>& files, const std::vector<std::string>& folders)
{
    for (const std::string& file : files) SysDelete(file);
    // Deepest first: a folder below another has the longer name.
    std::vector<std::string> below = folders;
    // Longer paths sort first, so "x/y/z" is removed before "x/y".
    std::sort(below.begin(), below.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : below) SysRemoveEmptyFolder(folder);
    if (m_lock) m_lock->Release();
    // The half copy gets its stale lock back, so a later copy can take it over again.
    if (!m_foundLockMoved.empty()) SysPutBackLock(m_foundLockMoved, m_foundLock);
    m_foundLockMoved.clear();
    if (m_madeFolder) SysRemoveEmptyFolder(m_folder);
    // m_madeAbove is deepest first, so each folder is removed before its parent.
    for (const std::filesystem::path& folder : m_madeAbove) SysRemoveEmptyFolder(folder.string());
}
