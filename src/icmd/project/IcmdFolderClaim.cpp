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

// What stands below a held folder, met by `visit` with its path relative
// to the folder, its own name, its own status (a link is not followed) and
// its place, a folder before what it holds. Listed through the folder's
// handle: a name is one name, whose "\\" is a character. False when a folder
// cannot be read or `visit` answers false, which ends the walk.
using Visit = std::function<bool(const std::string& relative, const std::string& name, const SysStatInfo& own,
                                 const SysPlace& place)>;
bool WalkBelow(const SysPlace& folder, const Visit& visit)
{
    std::vector<std::pair<std::string, SysPlace>> pending{{std::string(), folder}};
    std::vector<SysPlaceEntry> entries;
    while (!pending.empty()) {
        const auto [relative, place] = std::move(pending.back());
        pending.pop_back();
        if (!SysListPlace(place, entries)) return false;
        for (const SysPlaceEntry& entry : entries) {
            const std::string below = Below(relative, entry.name);
            const SysPlace child = place.Child(entry.name);
            if (!visit(below, entry.name, entry.own, child)) return false;
            if (SysIsDirectory(entry.own)) pending.emplace_back(below, child);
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
    const SysHeldFolder held(SysUserPath(folder), SysHold::Step);
    return held.Held() && IsHalfMade(held, projectFile, writes);
}

bool IcmdFolderClaim::IsHalfMade(const SysHeldFolder& folder, const std::string& projectFile, const IcmdWrites& writes)
{
    const SysPlace lock = SysLockFileName(folder.Place(projectFile));
    if (SysLookAtLock(lock) != SysLockState::Stale) return false;
    const std::string lockName(lock.Name());
    return WalkBelow(folder.Folder(), [&](const std::string& relative, const std::string& name,
                                          const SysStatInfo& entry, const SysPlace&) {
        // A name no project could name again is nobody's write of the command's.
        if (!SysIsCarriedName(name)) return false;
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
    const int claimed = SysClaimFolder(SysUserPath(m_folder), &error);
    if (claimed < 0) {
        ImodelDisplayUNABLE_TO_CREATE_DIR_MSG(m_folder.c_str());
        ImodelDisplaySAVE_FAILED_REASON_MSG(error.c_str());
        m_above.RemoveAbove();
        return false;
    }
    m_madeFolder = claimed == 0;
    // Held before anything is looked at or made in it: whatever becomes of
    // its name, the command works in the folder it found or made.
    m_held = std::make_unique<SysHeldFolder>(SysUserPath(m_folder));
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
    m_lock = std::make_unique<SysLockFile>(SysLockFileName(m_held->Place(m_projectFile)), 0);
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
    const SysPlace lock = SysLockFileName(m_held->Place(m_projectFile));
    // The command that moves the stale lock away takes the folder over;
    // the others find it claimed.
    if (IsHalfMade(*m_held, m_projectFile, m_writes) && SysTakeStaleLock(lock, m_foundLockMoved)) {
        m_foundLock = lock;
        m_lockMoved = true;
        m_lock = std::make_unique<SysLockFile>(lock, 0);
        if (m_lock->Held() || !m_lock->Busy()) {
            // The half-written files of the stopped command go; the rest stays.
            WalkBelow(m_held->Folder(), [this](const std::string& relative, const std::string& name, const SysStatInfo&,
                                               const SysPlace& place) {
                SysTemporaryWriter writer;
                if (SysReadTemporaryName(name, &writer) && SysIsTemporaryWriterGone(writer) &&
                    SysDelete(place) == SysRemoval::Removed)
                    return true;
                m_found.insert(relative);
                return true;
            });
            m_sayTakenOver(m_folder.c_str());
            return true;
        }
        m_lock.reset();
        SysPutBackLock(m_foundLockMoved, m_foundLock);
        m_lockMoved = false;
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
    if (m_lockMoved) SysDelete(m_foundLockMoved);
    m_lockMoved = false;
}

void IcmdFolderClaim::Abandon(const std::vector<std::string>& files, const std::vector<std::string>& folders)
{
    // By the held folder's handle: a link planted on the way that leads out
    // refuses the delete, and what it leads to stays.
    if (m_held) {
        for (const std::string& file : files) SysDelete(m_held->Place(file));
        // Deepest first: a folder below another has the longer name. A link
        // carried in a folder's place goes itself.
        std::vector<std::string> below = folders;
        std::sort(below.begin(), below.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const std::string& folder : below) {
            const SysPlace place = m_held->Place(folder);
            if (!place.IsHeldFolder() && SysRemoveEmptyFolder(place) != 0 && errno == ENOTDIR) SysDelete(place);
        }
    }
    ReleaseLock();
    if (m_lockMoved) SysPutBackLock(m_foundLockMoved, m_foundLock);
    m_lockMoved = false;
    // The folder itself, made at the user's -location.
    if (m_madeFolder) SysRemoveEmptyFolder(SysUserPath(m_folder));
    m_above.RemoveAbove();
}

void IcmdFolderClaim::MadeSinceClaim(std::vector<std::string>& files, std::vector<std::string>& folders) const
{
    files.clear();
    folders.clear();
    if (!m_held) return;
    WalkBelow(m_held->Folder(),
              [&](const std::string& relative, const std::string& name, const SysStatInfo& own, const SysPlace&) {
                  // A name no project could name again is none the command wrote.
                  if (!SysIsCarriedName(name)) return true;
                  const bool folder = SysIsDirectory(own);
                  if (m_found.count(relative) == 0 && (folder || SysIsRegularFile(own)) && m_writes(relative, folder))
                      (folder ? folders : files).push_back(m_folder + '/' + relative);
                  return true;
              });
}
