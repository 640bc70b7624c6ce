#include "src/icmd/project/IcmdProjectFileGuard.h"

#include "imodel/names/ImodelFileName.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"

#include <foundation/Sys.h>
#include <foundation/SysNames.h>

#include <optional>
#include <string_view>
#include <utility>

namespace {

// The commands run on one thread: no lock.
struct KnownFile {
    ImodelFileName path;
    SysFileStamp stamp;
    std::string keepAs;
    bool ownRelease = false;  // the file to keep was written by this release
    // What the open's own save would have written, when it could not.
    std::optional<std::string> unwrittenRewrite;
};

KnownFile& Known()
{
    static KnownFile known;
    return known;
}

struct Hooks {
    int lockWaitMs = 10000;
    std::function<void()> beforeReplace;
    std::function<void()> afterReplace;
};

Hooks& TheHooks()
{
    static Hooks hooks;
    return hooks;
}

bool IsKnown(const std::string& path)
{
    const KnownFile& known = Known();
    return !known.path.empty() && known.path == ImodelFileName(path);
}

// Whether `now`, the file found at the known path, is another than the one
// remembered.
bool IsAnotherFile(const std::string& path, bool exists, const SysFileStamp& now)
{
    return IsKnown(path) && exists && now.regular && now != Known().stamp;
}

void Remember(const std::string& path, const SysFileStamp& stamp)
{
    KnownFile& known = Known();
    if (!IsKnown(path)) known.keepAs.clear();
    known.path = ImodelFileName(path);
    known.stamp = stamp;
    known.unwrittenRewrite.reset();
}

// Whether a kept copy, a regular file of its own, stands at `name` (a link
// or a folder there is none: the keep replaces the one, and is refused by
// the other).
bool KeptCopyAt(const std::string& name)
{
    SysStatInfo info;
    SysNameStatus status;
    return SysPathStat(name, &info) == 0 && SysIsRegularFile(info) && SysGetNameStatus(name, status) &&
           !status.symbolic;
}

// Where the file as it is now is kept, under the lock, before it is
// replaced: the name the open gave, unless an earlier open's copy stands
// there (see IcmdKeepProjectFileBeforeChange); empty when it is not kept.
std::string WhereToKeep(const KnownFile& known, const std::string& path)
{
    if (!KeptCopyAt(known.keepAs)) return known.keepAs;
    if (known.ownRelease) {
        ImodelDisplayOPEN_BACKUP_KEPT_MSG(known.keepAs.c_str(), path.c_str());
        return std::string();
    }
    const std::string_view suffix = ".bak";
    const std::string stem =
        known.keepAs.ends_with(suffix) ? known.keepAs.substr(0, known.keepAs.size() - suffix.size()) : known.keepAs;
    return ImodelFreeBackupName(stem);
}

// Whether the file found at `path` (`exists`, stamped `now`) holds `text`:
// then it is remembered as this shell's, and no copy is owed any more.
bool HoldsAlready(const std::string& path, const std::string& text, bool exists, const SysFileStamp& now)
{
    if (!exists || !now.regular || !SysFileHolds(path, text)) return false;
    Remember(path, now);
    Known().keepAs.clear();
    return true;
}

}  // namespace

void IcmdProjectFileRead(const std::string& path, const SysFileStamp& stamp)
{
    Known() = KnownFile{ImodelFileName(path), stamp, std::string(), false, std::nullopt};
}

void IcmdKeepProjectFileBeforeChange(const std::string& name, bool writtenByThisRelease)
{
    Known().keepAs = name;
    Known().ownRelease = writtenByThisRelease;
}

void IcmdForgetProjectFile() { Known() = KnownFile(); }

void IcmdOpenRewriteNotWritten(std::string text) { Known().unwrittenRewrite = std::move(text); }

bool IcmdIsOnlyOpenRewriteUnsaved(std::vector<std::string>* openedFiles)
{
    if (!Known().unwrittenRewrite) return false;
    std::string text;
    return IcmdProjectFileTextNow(text, openedFiles) && text == *Known().unwrittenRewrite;
}

bool IcmdProjectFileChangedElsewhere(const std::string& path)
{
    SysFileStamp now;
    const bool exists = IsKnown(path) && SysGetFileStamp(path, now);
    return IsAnotherFile(path, exists, now);
}

void IcmdSetProjectFileLockWait(int milliseconds) { TheHooks().lockWaitMs = milliseconds; }

void IcmdSetProjectFileWriteHooks(std::function<void()> beforeReplace, std::function<void()> afterReplace)
{
    TheHooks().beforeReplace = std::move(beforeReplace);
    TheHooks().afterReplace = std::move(afterReplace);
}

IcmdProjectFileWrite IcmdWriteProjectFile(const std::string& path, const std::string& text, std::string& error,
                                          bool* lockHeld)
{
    // A project that stands on disk as it would be written is left as it
    // is: an open saves at once, and a large project's file would be
    // replaced and synced to the disk with the same bytes. Whoever wrote
    // it, nothing of it is lost, and no lock is needed to leave it: a save
    // that replaces it after is another file than the one remembered.
    SysFileStamp now;
    bool exists = SysGetFileStamp(path, now);
    if (HoldsAlready(path, text, exists, now)) return IcmdProjectFileWrite::Unchanged;
    // Another shell saving the same project, on this machine or another,
    // compares and replaces after this one is done, and finds the file this
    // one wrote. One that holds the lock past the wait is not saved over:
    // the save fails and says who holds it. A folder that takes no new file
    // takes no lock either, nor a new project file.
    const SysPlace place = SysPlaceOf(path);
    SysLockFile lock(SysLockFileName(place), TheHooks().lockWaitMs);
    if (lock.Busy()) {
        error = lock.Reason();
        if (lockHeld) *lockHeld = true;
        return IcmdProjectFileWrite::Failed;
    }
    exists = SysGetFileStamp(path, now);
    if (HoldsAlready(path, text, exists, now)) return IcmdProjectFileWrite::Unchanged;
    if (IsAnotherFile(path, exists, now)) return IcmdProjectFileWrite::ChangedElsewhere;
    KnownFile& known = Known();
    if (exists && now.regular && !known.keepAs.empty() && IsKnown(path)) {
        // Without the copy the save does not go ahead: the old bytes would be gone.
        if (const std::string keepAs = WhereToKeep(known, path); !keepAs.empty()) {
            if (!SysKeepFileAs(place, SysPlaceOf(keepAs), &error)) return IcmdProjectFileWrite::Failed;
            ImodelDisplayCREATED_BACKUP_MSG(keepAs.c_str());
        }
        known.keepAs.clear();
    }
    // The file is compared again once the new one is written and synced,
    // right before the rename: another program's save meanwhile is not
    // replaced. What is remembered is the file written, as its descriptor
    // tells: not whatever stands at the name once it is renamed.
    bool changedMeanwhile = false;
    SysFileStamp written;
    bool stamped = false;
    const auto beforeReplace = [&](int fd, std::string& reason) {
        if (TheHooks().beforeReplace) TheHooks().beforeReplace();
        if (lock.Held() && !lock.StillHeld()) {
            reason = "Cannot replace " + path + ": another writer took its lock '" + lock.Path() + "' meanwhile";
            return false;
        }
        SysFileStamp again;
        const bool stillThere = SysGetFileStamp(path, again);
        if (stillThere != exists || (exists && again != now)) {
            changedMeanwhile = true;
            reason = "Cannot replace " + path + ": another program changed it meanwhile";
            return false;
        }
        stamped = SysGetDescriptorStamp(fd, written);
        return true;
    };
    if (!SysWriteFileAtomically(place, text, &error, beforeReplace))
        return changedMeanwhile ? IcmdProjectFileWrite::ChangedElsewhere : IcmdProjectFileWrite::Failed;
    if (TheHooks().afterReplace) TheHooks().afterReplace();
    // A device or a named pipe takes the text as it comes: no file of this
    // shell's stands there.
    if (!stamped && !SysGetFileStamp(path, written)) written = SysFileStamp();
    Remember(path, written);
    Known().keepAs.clear();
    return IcmdProjectFileWrite::Written;
}
