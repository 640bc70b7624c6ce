#include "src/icmd/project/IcmdFolderClaim.h"

#include "imodel/names/ImodelMessages.h"

#include <foundation/SysTemporaries.h>
#include <foundation/UtlAscii.h>

#include <algorithm>
#include <cerrno>

namespace {

bool NameEndsWithNoCase(const std::string& name, std::string_view suffix)
{
    return name.size() >= suffix.size() &&
           UtlIsSameNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

std::string Below(const std::string& relative, const std::string& name)
{
    return relative.empty() ? name : relative + '/' + name;
}

// What stands below a folder, met by `visit` with its path relative to the
// folder, its own name and its own status (a link is not followed), a
// folder before what it holds. False when a folder cannot be read or
// `visit` answers false, which ends the walk.
using Visit = std::function<bool(const std::string& relative, const std::string& name, const SysStatInfo& own)>;
bool WalkBelow(const std::string& folder, const Visit& visit)
{
    std::vector<std::string> pending{std::string()};
    std::vector<std::string> names;
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        if (!SysListFolder(relative.empty() ? folder : folder + '/' + relative, names)) return false;
        for (const std::string& name : names) {
            const std::string below = Below(relative, name);
            SysStatInfo own;
            if (SysNameStat(folder + '/' + below, &own) != 0) continue;  // gone meanwhile
            if (!visit(below, name, own)) return false;
            if (SysIsDirectory(own)) pending.push_back(below);
        }
    }
    return true;
}

}  // namespace

IcmdWrites IcmdWritesCopyOf(const std::string& source)
{
    return [source](const std::string& relative, bool folder) {
        const std::string path = source + '/' + relative;
        SysStatInfo info;
        if (SysNameStat(path, &info) != 0) return false;
        return (SysPathStat(path, &info) == 0 && SysIsDirectory(info)) == folder;
    };
}

IcmdFolderClaim::IcmdFolderClaim(std::string folder, std::string projectFile, IcmdWrites writes,
                                 int (*sayTakenOver)(const char*))
    : m_folder(std::move(folder)), m_projectFile(std::move(projectFile)), m_writes(std::move(writes)),
      m_sayTakenOver(sayTakenOver), m_above(m_folder)
{
}

IcmdFolderClaim::~IcmdFolderClaim() = default;

bool IcmdFolderClaim::IsHalfMade(const std::string& folder, const std::string& projectFile, const IcmdWrites& writes)
{
    // A link is no folder of the command's own, whatever it leads to.
    SysStatInfo own;
    if (SysNameStat(folder, &own) != 0 || !SysIsDirectory(own)) return false;
    const std::string lock = SysLockFileName(projectFile);
    if (SysLookAtLock(lock) != SysLockState::Stale) return false;
    const std::string lockName = lock.substr(lock.rfind('/') + 1);
    return WalkBelow(folder, [&](const std::string& relative, const std::string& name, const SysStatInfo& entry) {
        if (SysIsDirectory(entry)) return writes(relative, true);
        if (!SysIsRegularFile(entry)) return false;  // a link, a pipe, a device
        const bool top = relative == name;
        // A project file stands there: a whole project, or another one.
        if (top && NameEndsWithNoCase(name, ".prj")) return false;
        return (top && name == lockName) || SysIsTemporaryName(name) || writes(relative, false);
    });
}

bool IcmdFolderClaim::Claim()
{
    if (!m_above.MakeAbove()) return false;
    std::string error;
    const int claimed = SysClaimFolder(m_folder, &error);
    if (claimed < 0) {
        ImodelDisplayUNABLE_TO_CREATE_DIR_MSG(m_folder.c_str());
        ImodelDisplaySAVE_FAILED_REASON_MSG(error.c_str());
        m_above.RemoveAbove();
        return false;
    }
    m_madeFolder = claimed == 0;
    // Held before anything is looked at or made in it: whatever becomes of
    // its name, the command works in the folder it found or made.
    m_held = std::make_unique<SysHeldFolder>(m_folder);
    if (!m_held->Held()) {
        ImodelDisplayFOLDER_ALREADY_EXIST_MSG(m_folder.c_str());
        Abandon({}, {});
        return false;
    }
    if (!m_madeFolder) return TakeOver();
    // The folder is new: its lock is free, unless another writer that
    // does not claim folders put one there this instant. A lock that
    // cannot be made for another reason (a name too long for it) does not
    // stop the command: the folder is its own all the same.
    m_lock = std::make_unique<SysLockFile>(SysLockFileName(m_projectFile), 0);
    if (m_lock->Busy()) {
        m_lock.reset();
        ImodelDisplayFOLDER_ALREADY_EXIST_MSG(m_folder.c_str());
        Abandon({}, {});
        return false;
    }
    return true;
}

bool IcmdFolderClaim::TakeOver()
{
    const std::string lock = SysLockFileName(m_projectFile);
    // The command that moves the stale lock away takes the folder over;
    // the others find it claimed.
    if (IsHalfMade(m_folder, m_projectFile, m_writes) && SysTakeStaleLock(lock, m_foundLockMoved)) {
        m_foundLock = lock;
        m_lock = std::make_unique<SysLockFile>(lock, 0);
        if (m_lock->Held() || !m_lock->Busy()) {
            // The half-written files of the stopped command go; the rest stays.
            WalkBelow(m_folder, [this](const std::string& relative, const std::string& name, const SysStatInfo&) {
                SysTemporaryWriter writer;
                if (SysReadTemporaryName(name, &writer) && SysIsTemporaryWriterGone(writer) &&
                    SysDelete(m_folder + '/' + relative) == 0)
                    return true;
                m_found.insert(relative);
                return true;
            });
            m_sayTakenOver(m_folder.c_str());
            return true;
        }
        m_lock.reset();
        SysPutBackLock(m_foundLockMoved, m_foundLock);
        m_foundLockMoved.clear();
    }
    ImodelDisplayFOLDER_ALREADY_EXIST_MSG(m_folder.c_str());
    m_held.reset();
    return false;
}

void IcmdFolderClaim::ReleaseLock()
{
    if (m_lock) m_lock->Release();
}

void IcmdFolderClaim::Done()
{
    ReleaseLock();
    if (!m_foundLockMoved.empty()) SysDelete(m_foundLockMoved);
    m_foundLockMoved.clear();
}

void IcmdFolderClaim::Abandon(const std::vector<std::string>& files, const std::vector<std::string>& folders)
{
    // By the held folder's handle: a link planted on the way that leads out
    // refuses the delete, and what it leads to stays.
    for (const std::string& file : files) SysDelete(file);
    // Deepest first: a folder below another has the longer name. A link
    // carried in a folder's place goes itself.
    std::vector<std::string> below = folders;
    std::sort(below.begin(), below.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : below)
        if (SysRemoveEmptyFolder(folder) != 0 && errno == ENOTDIR) SysDelete(folder);
    ReleaseLock();
    if (!m_foundLockMoved.empty()) SysPutBackLock(m_foundLockMoved, m_foundLock);
    m_foundLockMoved.clear();
    if (m_madeFolder) SysRemoveEmptyFolder(m_folder);
    m_above.RemoveAbove();
}

void IcmdFolderClaim::MadeSinceClaim(std::vector<std::string>& files, std::vector<std::string>& folders) const
{
    files.clear();
    folders.clear();
    WalkBelow(m_folder, [&](const std::string& relative, const std::string&, const SysStatInfo& own) {
        const bool folder = SysIsDirectory(own);
        if (m_found.count(relative) == 0 && (folder || SysIsRegularFile(own)) && m_writes(relative, folder))
            (folder ? folders : files).push_back(m_folder + '/' + relative);
        return true;
    });
}
