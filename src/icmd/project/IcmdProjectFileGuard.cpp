#include "src/icmd/project/IcmdProjectFileGuard.h"

#include "imodel/names/ImodelFileName.h"
#include "imodel/names/ImodelMessages.h"

#include <foundation/Sys.h>

namespace {

// The commands run on one thread: no lock.
struct KnownFile {
    ImodelFileName path;
    SysFileStamp stamp;
    std::string keepAs;
};

KnownFile& Known()
{
    static KnownFile known;
    return known;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind(SysGetDirChar());
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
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
}

// The stamp of the file just written. Another writer's file standing there
// already (not the size written) is remembered as nothing this shell wrote,
// so that the next save does not take it for its own.
void RememberWritten(const std::string& path, const std::string& text)
{
    SysFileStamp written;
    if (!SysGetFileStamp(path, written)) {
        Remember(path, SysFileStamp());
        return;
    }
    if (written.size != static_cast<std::int64_t>(text.size())) written.size = -1;
    Remember(path, written);
}

}  // namespace

void IcmdProjectFileRead(const std::string& path, const SysFileStamp& stamp)
{
    Known() = KnownFile{ImodelFileName(path), stamp, std::string()};
}

void IcmdKeepProjectFileBeforeChange(const std::string& name) { Known().keepAs = name; }

void IcmdForgetProjectFile() { Known() = KnownFile(); }

bool IcmdProjectFileChangedElsewhere(const std::string& path)
{
    SysFileStamp now;
    const bool exists = IsKnown(path) && SysGetFileStamp(path, now);
    return IsAnotherFile(path, exists, now);
}

IcmdProjectFileWrite IcmdWriteProjectFile(const std::string& path, const std::string& text, std::string& error)
{
    // Another shell saving the same project compares and replaces after
    // this one is done, and finds the file this one wrote.
    const SysFolderLock lock(FolderOf(path));
    SysFileStamp now;
    const bool exists = SysGetFileStamp(path, now);
    // A project that stands on disk as it would be written is left as it
    // is: an open saves at once, and a large project's file would be
    // replaced and synced to the disk with the same bytes. Whoever wrote
    // it, nothing of it is lost.
    if (exists && now.regular && SysFileHolds(path, text)) {
        Remember(path, now);
        Known().keepAs.clear();
        return IcmdProjectFileWrite::Unchanged;
    }
    if (IsAnotherFile(path, exists, now)) return IcmdProjectFileWrite::ChangedElsewhere;
    KnownFile& known = Known();
    if (exists && now.regular && !known.keepAs.empty() && IsKnown(path)) {
        // Without the copy the save does not go ahead: the old bytes would be gone.
        if (!SysKeepFileAs(path, known.keepAs, &error)) return IcmdProjectFileWrite::Failed;
        ImodelDisplayCREATED_BACKUP_MSG(known.keepAs.c_str());
        known.keepAs.clear();
    }
    if (!SysWriteFileAtomically(path, text, &error)) return IcmdProjectFileWrite::Failed;
    RememberWritten(path, text);
    Known().keepAs.clear();
    return IcmdProjectFileWrite::Written;
}
