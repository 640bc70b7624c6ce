// Project member files: construction, state, disk stamp, flags and the
// predicates over them.
#include "ifile/IfileObjectEx.h"

#include "ifile/IfileKnownStatuses.h"
#include "ifile/IfileReadAhead.h"

#include "ifile/IfileFunctions.h"
#include "ifile/IfileManager.h"
#include "ifile/IfilePredecessorObject.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/imodelUtl.h"
#include "src/ifile/IfileObjectModel.h"

#include <foundation/Sys.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <atomic>

namespace {

// The include lists that hold something, of every file value.
std::atomic<std::size_t>& IncludeLists()
{
    // Counter shared by all file values, changed only through IncludeListCount::Made and Gone;
    // AnyFileIncludesFiles reads it as a nonzero test. As a function-local static it is created on
    // first use.
    static std::atomic<std::size_t> lists{0};
    return lists;
}

// The times a file value came to define packages.
std::atomic<std::uint64_t>& PackageDefiners()
{
    // Only ever incremented here: the copy assignment, the move assignment and SetDefinedPackages
    // add one when a file that defined no package gains some. Two readings of
    // PackageDefinerChanges therefore show whether any file came to define packages between them.
    static std::atomic<std::uint64_t> changes{0};
    return changes;
}

// The file values marked encrypted.
std::atomic<std::size_t>& EncryptedValues()
{
    // EncryptedMark::Flip moves this by one on each toggle, up when a mark is set and down when
    // cleared; AnyFileIsEncrypted tests it for nonzero.
    static std::atomic<std::size_t> values{0};
    return values;
}

// A value that may go into the line format: no line break.
bool CheckValue(const std::string& value, const char* what)
{
    // A value with no CR or LF passes at once; one holding a line break passes only if
    // IfileRefuseName, told which field it is through what, returns true. SetCompileSetting and
    // SetStimulusOptions return false and change nothing when this is false.
    return value.find_first_of("\r\n") == std::string::npos || IfileRefuseName(value, what);
}

// Both texts of the options; two empty texts for none.
IfileObjectEx::StimulusOptions OptionsOrEmpty(const boost::shared_ptr<const IfileObjectEx::StimulusOptions>& options)
{
    // Absent options compare equal to options whose two texts are both empty, which is how
    // IsIdentical uses this.
    return options ? *options : IfileObjectEx::StimulusOptions(std::string(), std::string());
}

// Only the first member of each parent pair is kept, then sorted, so two parent lists in different
// orders compare equal; duplicates stay in.
std::vector<IfileObject> SortedParentValues(const IfileObjectEx::ParentFiles& parents)
{
    std::vector<IfileObject> values;
    values.reserve(parents.size());
    for (const IfileObjectEx::ParentFile& parent : parents) values.push_back(parent.first);
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace

// --- stimulus options and tool constraints -----------------------------------------------

bool IfileObjectEx::StimulusOptions::operator==(const StimulusOptions& other) const
{
    // Equal when both the module under test and the simulation time match.
    return this == &other ||
           (m_moduleUnderTest == other.m_moduleUnderTest && m_simulationTime == other.m_simulationTime);
}

// An empty profile adds nothing, leaving usedProfiles empty.
IfileObjectEx::type_Filter::type_Filter(ImodelFunctionType kind, const std::string& profile) : toolKind(kind)
{
    if (!profile.empty()) usedProfiles.insert(profile);
}

// --- construction -------------------------------------------------------------------------

IfileObjectEx::IfileObjectEx(const IfileObject& file, bool copyExisting) : IfileObject(file)
{
    // Without copyExisting only the base file part is taken. With it, and when a manager holds
    // this file, all its values are copied through CopyValues, including the predecessor clone and
    // the clause notice.
    if (!copyExisting) return;
    if (IfileManager* files = ifileFileManager())
        if (const boost::shared_ptr<IfileObjectEx> existing = files->GetFile(file)) CopyValues(*existing);
}

// The predecessor record is cloned for this owner rather than shared, and the module hears of
// copied clauses only when the new file names used packages.
IfileObjectEx::IfileObjectEx(const IfileObjectEx& other) : IfileObject(other), m_fields(other.m_fields)
{
    SetPredecessorObject(other.m_predecessor.get());
    if (!GetUsedPackageList().empty()) ImodelModule::UseClausesCopied(*this, other);
}

IfileObjectEx::IfileObjectEx(IfileObjectEx&& other) : IfileObject(std::move(other)), m_fields(std::move(other.m_fields))
{
    // The record knows its owner: the new owner gets a clone of its own.
    SetPredecessorObject(other.m_predecessor.get());
    // The other is left without clauses.
    if (!GetUsedPackageList().empty()) {
        // The module first learns that this file took the clauses, then that the other's changed.
        ImodelModule::UseClausesCopied(*this, other);
        ImodelModule::UseClausesChanged(other);
    }
}

void IfileObjectEx::CopyValues(const IfileObjectEx& other)
{
    // Must run before the assignment, because it compares this file's old structural flag and
    // specific type with the other's.
    TellHierarchyIfStructureChanges(other);
    // Taken before copying; afterwards the two lists would always match.
    const bool clausesChange = GetUsedPackageList() != other.GetUsedPackageList();
    IfileObject::operator=(other);
    m_fields = other.m_fields;
    SetPredecessorObject(other.m_predecessor.get());
    // Copying the same clause list again costs the module no work.
    if (clausesChange) ImodelModule::UseClausesCopied(*this, other);
}

IfileObjectEx& IfileObjectEx::operator=(const IfileObjectEx& other)
{
    if (this == &other) return *this;
    // A member file may be given packages this way.
    const bool definesAnew = !HasPackage() && other.HasPackage();
    CopyValues(other);
    if (definesAnew) ++PackageDefiners();
    return *this;
}

IfileObjectEx& IfileObjectEx::operator=(IfileObjectEx&& other)
{
    if (this == &other) return *this;
    // The structural flag and type must be compared while the other still holds them.
    TellHierarchyIfStructureChanges(other);
    const bool definesAnew = !HasPackage() && other.HasPackage();
    // Both files' clauses change: the other is left without.
    const bool clausesChange = GetUsedPackageList() != other.GetUsedPackageList();
    // Captured before the move, since the other's fields are moved from afterwards.
    const bool othersClausesGo = !other.m_fields.usedPackages.IsEmpty();
    IfileObject::operator=(std::move(other));
    m_fields = std::move(other.m_fields);
    if (definesAnew) ++PackageDefiners();
    // m_predecessor is not part of m_fields, so the other's record is still there to clone.
    SetPredecessorObject(other.m_predecessor.get());
    if (clausesChange) ImodelModule::UseClausesCopied(*this, other);
    // The other's clauses are gone after the move, and the module is told so.
    if (othersClausesGo) ImodelModule::UseClausesChanged(other);
    return *this;
}

IfileObjectEx::~IfileObjectEx()
{
    // A file entered in the module's package index is taken out of it on destruction.
    if (m_packageIndexed) ImodelModule::FileLeavesPackageIndex(*this);
}

// --- virtual predicates -------------------------------------------------------------------

bool IfileObjectEx::IsDisplayedInDesignHierarchy() const
{
    // Shown for the CXF type or any file IsASourceFile accepts.
    return GetFileType() == zorpaFT_OMBRIX_CXF || IsASourceFile();
}

bool IfileObjectEx::IsASourceFile() const
{
    // Only SCH and HDL files can be sources.
    if (!HasSourceFileType()) return false;
    ImodelHost* host = Imodel::GetInstance().GetHost();
    // SCH files, and HDL files when there is no host, are always sources.
    if (GetFileType() != zorpaFT_HDL || !host) return true;
    std::string profile;
    // An HDL file under a host is a source only if used for synthesis with the profile read from
    // this host option.
    host->GetToolProfileOption(profile, ideSYNTHESIS, "SYNPLIFY7_EXT");
    return IsUsedForTool(ideSYNTHESIS, profile, true);
}

bool IfileObjectEx::HasSourceFileType() const { return GetFileType() == zorpaFT_SCH || GetFileType() == zorpaFT_HDL; }

// A link is broken when the file lies outside the project folder and the last status read did not
// find it.
bool IfileObjectEx::IsBrokenLink() const { return !IsLocalFile() && !m_fields.foundOnDisk; }

// --- state ----------------------------------------------------------------------------------

bool IfileObjectEx::GetStrState(std::string& out) const
{
    // Any state but up to date or out of date, absent included, gives "absent"; the call always
    // returns true.
    switch (m_fields.state) {
    case imodelFileUpToDate:
        out = "utd";
        break;
    case imodelFileOutOfDate:
        out = "ood";
        break;
    default:
        out = "absent";
        break;
    }
    return true;
}

void IfileObjectEx::SetFileState(imodelFileState state)
{
    // Absent cannot be set this way: the state stays as it was and a debug message is printed.
    if (state == imodelFileAbsent) {
        SysDebugPrintf("Error: in IfileObject::SetFileState() for '%s'.\n", GetInternalFileName().c_str());
        return;
    }
    // Setting the same state marks nothing for saving and announces nothing.
    if (state == m_fields.state) return;
    m_fields.state = state;
    Imodel& model = Imodel::GetInstance();
    if (ImodelDesignManager* design = model.GetDesignManager()) design->SetNeedSave(true);
    if (model.IsDebugState())
        SysPrintf("File %s is now %s\n", GetInternalFileName().c_str(), state == imodelFileUpToDate ? "UTD" : "OOD");
    AnnounceChange();
}

void IfileObjectEx::SetErrorFile(ImodelErrorFileType kind, const std::string& text)
{
    m_fields.errorKind = kind;
    // An empty text removes the error text from the rare block, through SetRareText.
    SetRareText(&RareFields::errorText, text);
}

void IfileObjectEx::MoveHeapTextsOut(std::vector<std::string>& out)
{
    IfileObject::MoveHeapTextsOut(out);
    // Rare texts are handed over only when the rare block has been made.
    if (m_fields.rare.Made()) {
        MoveHeapText(UseRare().compileSetting, out);
        MoveHeapText(UseRare().errorText, out);
    }
    MoveHeapText(m_fields.library, out);
}

void IfileObjectEx::UpdateFileDisplay() const { AnnounceChangeInProject(); }

void IfileObjectEx::AnnounceChangeInProject() const
{
    // Files outside the project are not announced.
    if (IsFileInProject()) AnnounceChange();
}

void IfileObjectEx::AnnounceChange() const
{
    // The manager tells its listeners and the views about a file it holds,
    // and ignores any other.
    if (IfileManager* files = ifileFileManager()) files->AnnounceFileChange(*this);
}

// --- disk stamp --------------------------------------------------------------------------------

bool IfileObjectEx::IsSameDiskTime(std::int64_t stored, std::int64_t onDisk)
{
    // A stamp on a whole second came from a project file that kept seconds
    // only: compare to the second, or every file of an older project would
    // count as changed when it is first opened.
    if (stored % kNanosecondsPerSecond != 0) return stored == onDisk;
    // Floor division to whole seconds, so negative times round down: -1 ns gives -1 s, not 0.
    // Example: stored 5 s exactly and on disk 5.4 s both give 5 and match; a stored 5 s plus 1 ns
    // is compared exactly instead.
    const auto seconds = [](std::int64_t time) {
        return time / kNanosecondsPerSecond - (time % kNanosecondsPerSecond < 0 ? 1 : 0);
    };
    return seconds(stored) == seconds(onDisk);
}

void IfileObjectEx::StoreStatInfo(const SysStatInfo* info)
{
    // A null status leaves both the stamp and the found flag as they were.
    if (info) StoreStatInfo(info->size, info->time);
}

void IfileObjectEx::StoreStatInfo(std::int64_t size, std::int64_t time)
{
    SysStatInfo stamp;
    stamp.size = size;
    stamp.time = time;
    m_fields.stat = stamp;
    // Storing any stamp marks the file found, without looking at the disk.
    m_fields.foundOnDisk = true;
}

void IfileObjectEx::StoreStatInfo(bool& changed, bool clearPending, bool reportReappearance)
{
    // Clearing pending also clears backOnDisk before the read.
    if (clearPending) m_fields.changePending = m_fields.backOnDisk = false;
    const bool foundBefore = m_fields.foundOnDisk;
    changed = false;
    // Reset first: if no status is read, the file counts as missing and its old stamp is kept.
    m_fields.foundOnDisk = false;
    SysStatInfo read;
    // A walk over the folders may have found the file a moment ago.
    const SysStatInfo* known = IfileKnownStatuses::Current(*this);
    // A known status is used in place of a stat call; the short-circuit below then skips
    // IfileStatPath.
    if (known) read = *known;
    // Only a regular file is found: a folder, a device or a named pipe at
    // its name is no file to read, and the member waits as a missing one.
    // (A status of no known kind is taken as a file's.)
    if ((known || IfileStatPath(GetFullFileName(), &read) == 0) && (read.mode == 0 || SysIsRegularFile(read))) {
        m_fields.foundOnDisk = true;
        // Any difference is a change: a file replaced by an older copy of
        // the same size has changed too.
        if (m_fields.stat)
            changed = !IsSameDiskTime(m_fields.stat->time, read.time) || m_fields.stat->size != read.size;
        m_fields.stat = read;
    }
    // Only a switch between found and missing is reported, and only while linking is enabled; a
    // disappearance never sets changed, and a reappearance does so only with reportReappearance.
    if (m_fields.foundOnDisk != foundBefore && Imodel::GetInstance().IsLinkingEnabled()) {
        if (m_fields.foundOnDisk && reportReappearance) changed = true;
        AnnounceChangeInProject();
    }
}

void IfileObjectEx::StoreStatInfo()
{
    // The change result is discarded.
    bool changed = false;
    StoreStatInfo(changed, false, false);
}

void IfileObjectEx::StoreStatInfoEx(bool& changed, bool takePending)
{
    const bool debugTimer = Imodel::GetInstance().IsDebugTimer();
    // With takePending the pending change is handed over and cleared, and the disk is not read.
    if (takePending) {
        changed = m_fields.changePending;
        m_fields.changePending = false;
        if (changed && debugTimer) SysPrintf("%s was modified...reloading", GetInternalFileName().c_str());
        return;
    }
    changed = false;
    // A change already pending blocks any new read and reports false until taken.
    if (m_fields.changePending) return;
    const bool wasAway = !m_fields.foundOnDisk && IsLocalFile();
    // The result is written straight into changePending.
    StoreStatInfo(m_fields.changePending, false, false);
    // A file of the project folder that is back on disk is read again even
    // with the stamp it had: its units may be missing (an open or a refresh
    // reads none of a file that is not there). Back as it was, it is a file
    // that came back rather than a changed one.
    if (wasAway && m_fields.foundOnDisk) {
        // Example: a project file missing, then back with its old stamp, reads as unchanged, so
        // backOnDisk becomes true and a reload is still pending; back with a new stamp, backOnDisk
        // is false.
        m_fields.backOnDisk = !m_fields.changePending;
        m_fields.changePending = true;
    }
    if (m_fields.changePending && debugTimer)
        SysPrintf("Found modified file: %s, will be reloaded", GetFileTitleAndExt().c_str());
}

void IfileObjectEx::UpdateStatInfo(bool force)
{
    const char* name = GetInternalFileName().c_str();
    if (!force) {
        const bool wasPending = m_fields.changePending;
        bool changed = false;
        // Without force the disk stamp is accepted and any pending change dropped, which is
        // logged.
        StoreStatInfo(changed, true, false);
        if (wasPending || changed) SysDebugPrintf("Skipped file change: %s", name);
        return;
    }
    if (m_fields.changePending) {
        SysDebugPrintf("mem file %s will be re-imported", name);
        return;
    }
    // Without a stamp there is nothing to force.
    if (!m_fields.stat) return;
    // Lowering both size and time by one makes the next read differ; the size alone guarantees it
    // even when the times fall in the same second. Example: 100 bytes at T becomes 99 at T-1.
    --m_fields.stat->size;
    --m_fields.stat->time;
    SysDebugPrintf("forcing mem file import: %s", name);
}

bool IfileObjectEx::IsSameStatInfo(const IfileObjectEx& other) const
{
    // A missing stamp counts as -1, so two files without stamps match.
    auto time = [](const IfileObjectEx& file) { return file.m_fields.stat ? file.m_fields.stat->time : -1; };
    auto size = [](const IfileObjectEx& file) { return file.m_fields.stat ? file.m_fields.stat->size : -1; };
    return time(*this) == time(other) && size(*this) == size(other);
}

bool IfileObjectEx::IsNewerThan(const SysStatInfo* other) const
{
    // No stamp on either side means not newer.
    if (!m_fields.stat || !other) return false;
    // Any size difference counts as newer, even if the size shrank.
    if (other->size != m_fields.stat->size) return true;
    // A stamp of an older project file holds the second only: a file
    // written within that second is not newer than it.
    return other->time < m_fields.stat->time && !IsSameDiskTime(other->time, m_fields.stat->time);
}

// --- flags and values ----------------------------------------------------------------------------

bool IfileObjectEx::SetCompileSetting(const std::string& setting)
{
    // A rejected setting leaves the old one in place.
    if (!CheckValue(setting, "compile setting")) return false;
    SetRareText(&RareFields::compileSetting, setting);
    return true;
}

bool IfileObjectEx::RareFields::IsEmpty() const
{
    // True only when every rare field is empty; DropRareIfEmpty frees the block then.
    return parents.empty() && parentNamesRead.empty() && constraints.empty() && compileSetting.empty() &&
           errorText.empty() && !stimulus;
}

void IfileObjectEx::DropRareIfEmpty()
{
    // The block is reset only when it was made and holds nothing.
    if (m_fields.rare.Made() && Rare().IsEmpty()) m_fields.rare.Reset();
}

void IfileObjectEx::SetRareText(std::string RareFields::*text, const std::string& value)
{
    // The member pointer picks which text. An empty value clears it through TakeOutOfRare; any
    // other value is stored through UseRare.
    if (value.empty()) return TakeOutOfRare([text](RareFields& rare) { (rare.*text).clear(); });
    UseRare().*text = value;
}

bool IfileObjectEx::SetLibraryName(const std::string& library)
{
    // Stored when storable, or when IfileRefuseName lets it through; otherwise the old library
    // stays.
    if (!IfileIsStorableLibraryName(library) && !IfileRefuseName(library, "library")) return false;
    m_fields.library = library;
    return true;
}

void IfileObjectEx::IncludeListCount::Made() { ++IncludeLists(); }
void IfileObjectEx::IncludeListCount::Gone() { --IncludeLists(); }
bool IfileObjectEx::AnyFileIncludesFiles() { return IncludeLists().load() != 0; }
std::uint64_t IfileObjectEx::PackageDefinerChanges() { return PackageDefiners().load(); }

void IfileObjectEx::SetUsedPackages(const std::deque<std::string>& packages)
{
    // A file read again most often names the packages it named.
    if (GetUsedPackageList() == packages) return;
    // Only an actual change reaches the module.
    m_fields.usedPackages.Assign(packages);
    ImodelModule::UseClausesChanged(*this);
}

void IfileObjectEx::SetDefinedPackages(const std::deque<std::string>& packages)
{
    // Counted only on the move from no packages to some; replacing one list with another counts
    // nothing.
    const bool definesAnew = !HasPackage() && !packages.empty();
    m_fields.definedPackages.Assign(packages);
    if (definesAnew) ++PackageDefiners();
}

void IfileObjectEx::ForgetParsedContents()
{
    // The module is told only if there were clauses; clearing defined packages changes no counter.
    const bool clausesGo = !m_fields.usedPackages.IsEmpty();
    m_fields.usedPackages.Clear();
    if (clausesGo) ImodelModule::UseClausesChanged(*this);
    m_fields.definedPackages.Clear();
    m_fields.includedFiles.Clear();
}

void IfileObjectEx::EncryptedMark::Flip() noexcept
{
    // Each flip keeps the shared count in step: set adds one, cleared takes one away.
    m_set = !m_set;
    if (m_set)
        ++EncryptedValues();
    else
        --EncryptedValues();
}

bool IfileObjectEx::AnyFileIsEncrypted() { return EncryptedValues().load() != 0; }

void IfileObjectEx::ReadIsEncrypted(const std::string& value)
{
    // The current mark is the starting value given to ReadBool, and the result is assigned back to
    // the mark.
    bool encrypted = m_fields.encrypted;
    ReadBool(value, encrypted);
    m_fields.encrypted = encrypted;
}

void IfileObjectEx::SetFileStructural(bool structural)
{
    // Only an actual change tells the hierarchy.
    if (structural == m_fields.structural) return;
    m_fields.structural = structural;
    ImodelModule::HierarchyChanged();
}

void IfileObjectEx::TellHierarchyIfStructureChanges(const IfileObjectEx& other) const
{
    // Whether the units of a hierarchy are structural follows their files.
    if (other.m_fields.structural != m_fields.structural || other.GetFileSpecificType() != GetFileSpecificType())
        ImodelModule::HierarchyChanged();
}

void IfileObjectEx::AddIncludedFile(const IfileObject& file)
{
    // Self, meaning the same object or the same internal name, and files already listed are
    // skipped, so the list holds no duplicates; the search is linear.
    if (IsSelf(file) ||
        std::find(GetIncludedFiles().begin(), GetIncludedFiles().end(), file) != GetIncludedFiles().end())
        return;
    m_fields.includedFiles.Append(file);
}

void IfileObjectEx::SetPredecessorObject(const IfilePredecessorObject* record)
{
    // Null clears the record; otherwise this file owns a clone made for it.
    m_predecessor = record ? record->Clone(this) : nullptr;
}

bool IfileObjectEx::SetStimulusOptions(const StimulusOptions& options)
{
    // Both texts are checked before anything changes; a failure keeps the existing options.
    if (!CheckValue(options.GetModuleUnderTest(), "module under test") ||
        !CheckValue(options.GetSimulationTime(), "simulation time"))
        return false;
    // Stored as a new shared copy of the given options.
    UseRare().stimulus = boost::make_shared<StimulusOptions>(options);
    return true;
}

bool IfileObjectEx::SetStimulusOptions(const boost::shared_ptr<const StimulusOptions>& options)
{
    if (options) return SetStimulusOptions(*options);
    // Null removes the options and always succeeds.
    TakeOutOfRare([](RareFields& rare) { rare.stimulus.reset(); });
    return true;
}

// --- predicates ----------------------------------------------------------------------------------

int IfileObjectEx::GetReadOnlyState() const
{
    // Bit 1 is the disk read-only attribute and bit 2 the IDE flag; 3 means both.
    return (SysHasReadOnlyAttr(GetFullFileName()) ? 1 : 0) | (m_fields.ideReadOnly ? 2 : 0);
}

bool IfileObjectEx::DisplayAsLink(Imodel& model) const
{
    // In a wizard instance the import flag decides; otherwise a link is any file outside the
    // project folder.
    return model.IsWizardInstance() ? m_fields.importAsLink : !IsLocalFile();
}

bool IfileObjectEx::IsBFMFile() const
{
    // An HDL file not used by all tools that is used for simulation with an empty profile.
    return GetFileType() == zorpaFT_HDL && !m_fields.usedByAllTools &&
           IsUsedForTool(ideSIMULATION, std::string(), true);
}

bool IfileObjectEx::IsInstrumentedByIdentify() const
{
    ImodelFileName folder;
    // No relative folder means false; the match is a case-insensitive substring search.
    if (!GetRelativeFolder(folder)) return false;
    std::string upper = folder;
    ImodelMakeUpper(upper);
    return upper.find("IDENTIFY") != std::string::npos;
}

bool IfileObjectEx::IsDremmetCommonFile() const
{
    ImodelFileName relative;
    ImodelFileName common;
    if (!GetRelativeFileName(relative) ||
        !ImodelGetRelativeFileName(ImodelFileName("common"), common, false, zorpaFT_GROUP_DREMMET))
        return false;
    // Example: common "common" and separator '/' give the prefix "common/", so "common/x.v"
    // matches and "commonx/y.v" does not; the comparison uses ImodelIsSameFileName.
    const std::string prefix = common.GetString() + SysGetDirChar();
    const std::string& name = relative;
    return name.size() >= prefix.size() && ImodelIsSameFileName(name.substr(0, prefix.size()), prefix);
}

bool IfileObjectEx::IsIdentical(const IfileObjectEx& other, bool compareStamps) const
{
    if (this == &other) return true;
    // The name is compared first; stamps only with compareStamps.
    if (GetInternalFileName() != other.GetInternalFileName()) return false;
    if (compareStamps && !IsSameStatInfo(other)) return false;
    const RareFields& mine = Rare();
    const RareFields& theirs = other.Rare();
    // Parent lists are compared as sorted first members, so order does not matter.
    return OptionsOrEmpty(mine.stimulus) == OptionsOrEmpty(theirs.stimulus) && GetFileType() == other.GetFileType() &&
           m_fields.state == other.m_fields.state && HasParentFile() == other.HasParentFile() &&
           mine.compileSetting == theirs.compileSetting && m_fields.ideReadOnly == other.m_fields.ideReadOnly &&
           m_fields.usedByAllTools == other.m_fields.usedByAllTools &&
           m_fields.structural == other.m_fields.structural && m_fields.included == other.m_fields.included &&
           bool(m_fields.encrypted) == bool(other.m_fields.encrypted) && mine.constraints == theirs.constraints &&
           m_fields.library == other.m_fields.library &&
           SortedParentValues(mine.parents) == SortedParentValues(theirs.parents);
}

zorpaFileManagerTypes IfileObjectEx::GetFileTypeAsComponent() const
{
    const ParentFiles& parents = Rare().parents;
    // A file with parents reports the type of its first parent.
    return parents.empty() ? GetFileType() : parents.front().first.GetFileType();
}

bool IfileObjectEx::IsSelf(const IfileObject& file) const
{
    // Two values with the same internal name count as one file.
    return &file == this || GetInternalFileName() == file.GetInternalFileName();
}
