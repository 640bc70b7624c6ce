// Parent files and per-tool use of project member files, and the free
// functions over parent lists.
#include "ifile/IfileObjectEx.h"

#include "ifile/IfileFunctions.h"
#include "ifile/IfileManager.h"
#include "imodel/names/imodelUtl.h"
#include "itool/ItoolVeyrun.h"
#include "src/ifile/IfileObjectModel.h"

#include <ktwkspace/Workspace.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;

// Files already reached by a walk up the parents, by their file-name key.
class VisitedFiles {
public:
    explicit VisitedFiles(const IfileObject& start) { m_keys.insert(ImodelFileNameKey(start.GetInternalFileName())); }
    // True the first time a file is seen.
    bool Enter(const IfileObject& file) { return m_keys.insert(ImodelFileNameKey(file.GetInternalFileName())).second; }

private:
    std::unordered_set<std::string> m_keys;
};

// Profiles are stored joined by ",": a profile may hold neither "," nor a
// line break.
bool CheckProfiles(const IfileObjectEx::type_Filter& filter)
{
    // Both the used and the skipped sets are checked. The first profile holding "," or a line
    // break ends the check with what IfileRefuseName returns.
    for (const std::set<std::string>* profiles : {&filter.usedProfiles, &filter.skippedProfiles})
        for (const std::string& profile : *profiles)
            if (profile.find_first_of(",\r\n") != std::string::npos) return IfileRefuseName(profile, "tool profile");
    return true;
}

std::string JoinedProfiles(const std::set<std::string>& profiles)
{
    std::string text;
    // Items are joined with ", " in the set's sorted order: {"a","b"} gives "a, b", and an empty
    // set gives "".
    for (auto profile = profiles.begin(); profile != profiles.end(); ++profile)
        text += (profile == profiles.begin() ? "" : ", ") + *profile;
    return text;
}

}  // namespace

// --- parents ----------------------------------------------------------------------------------

IfileObjectEx::ParentFiles::const_iterator IfileObjectEx::FindParent(const IfileObject& file) const
{
    const ParentFiles& parents = Rare().parents;
    // A parent matches by being the very same object or by having an equal internal file name.
    // parents.end() means no parent matched.
    return std::find_if(parents.begin(), parents.end(), [&](const ParentFile& parent) {
        return &parent.first == &file || parent.first.GetInternalFileName() == file.GetInternalFileName();
    });
}

void IfileObjectEx::AddParentFile(const ParentFile& parent)
{
    // A parent equal to this file, or one already listed, is dropped with no announcement, so the
    // list never holds duplicates.
    if (IsSelf(parent.first) || FindParent(parent.first) != Rare().parents.end()) return;
    UseRare().parents.push_back(parent);
    AnnounceChangeInProject();
}

// The parent is stored with an empty weak link; IfileGetAndUpdateFileObject fills it in the first
// time the entry is looked up.
void IfileObjectEx::AddParentFile(const IfileObject& parent) { AddParentFile(ParentFile(parent, Entry())); }

void IfileObjectEx::AddParentFilesFrom(const IfileObjectEx& other)
{
    // A copy: the other entry may be this one.
    const ParentFiles parents = other.Rare().parents;
    // Each parent goes through the single-parent overload. Parents already present, or equal to
    // this file, are skipped, and a change is announced once for each parent added.
    for (const ParentFile& parent : parents) AddParentFile(parent);
}

void IfileObjectEx::SetSingleParentFile(const IfileObject& parent)
{
    // A copy: `parent` may be one of the parents cleared here.
    const IfileObject kept = parent;
    // After clearing, the kept copy goes through AddParentFile. The list ends with that one
    // parent, or with none when it equals this file.
    TakeOutOfRare([](RareFields& rare) { rare.parents.clear(); });
    AddParentFile(kept);
}

void IfileObjectEx::SetNoParent()
{
    TakeOutOfRare([](RareFields& rare) { rare.parents.clear(); });
    // A change is announced even when the list was already empty.
    AnnounceChangeInProject();
}

bool IfileObjectEx::RemoveParentFile(const IfileObject& parent)
{
    const auto found = FindParent(parent);
    // An unknown parent returns false with no announcement. Only the first matching parent, as
    // found by FindParent, is erased.
    if (found == Rare().parents.end()) return false;
    TakeOutOfRare([found](RareFields& rare) { rare.parents.erase(found); });
    AnnounceChangeInProject();
    return true;
}

std::deque<IfileObject> IfileObjectEx::GetParentFiles() const
{
    std::deque<IfileObject> files;
    // Only the file values are returned, in list order; the weak links to entries are not.
    IfileGetSimpleObjectsFromWeak(Rare().parents, files);
    return files;
}

IfileObjectEx::ParentFiles IfileObjectEx::GetParentFilesOfType(zorpaFileManagerTypes type) const
{
    ParentFiles parents;
    // Types are compared with GetFileType, and the list order is kept.
    std::copy_if(Rare().parents.begin(), Rare().parents.end(), std::back_inserter(parents),
                 [type](const ParentFile& parent) { return parent.first.GetFileType() == type; });
    return parents;
}

void IfileObjectEx::UpdateParentFilePtr(const IfileObject& file, const boost::shared_ptr<IfileObjectEx>& entry)
{
    // Nothing is made for a file without parents.
    for (ParentFile& parent : Rare().parents)
        if (&parent.first == &file || parent.first.GetInternalFileName() == file.GetInternalFileName())
            parent.second = entry;
}

void IfileObjectEx::RenameParent(const IfileObject& from, const IfileObject& to,
                                 const boost::shared_ptr<IfileObjectEx>& entry)
{
    // An empty list returns before UseRare is reached.
    if (Rare().parents.empty()) return;
    const std::string key = ImodelFileNameKey(from.GetInternalFileName().GetString());
    for (ParentFile& parent : UseRare().parents) {
        // Every parent whose key equals `from`'s key is renamed. The weak link is replaced only
        // when `entry` is non-null; otherwise the old link stays.
        if (ImodelFileNameKey(parent.first.GetInternalFileName().GetString()) != key) continue;
        parent.first.SetFileName(to.GetInternalFileName(), ImodelFMInternal, false);
        if (entry) parent.second = entry;
    }
}

// All parents of the current entry are tested before any is descended into, and pending entries
// are taken last-in first-out. Example: this has parents B and C, and B has parent D; the walk
// tests B and C, queues [B, C], then walks C, then B, which tests D. Without `recursive`, nothing
// is queued, so only direct parents are tested. Every parent is tested against `match`, even one
// already visited; only the descent is skipped for visited files.
bool IfileObjectEx::AnyAncestor(bool recursive, const std::function<bool(const IfileObject&)>& match) const
{
    VisitedFiles visited(*this);
    // The entries still to walk; a standalone entry lives only here.
    std::vector<Entry> pending;
    Entry held;
    const IfileObjectEx* current = this;
    for (;;) {
        for (ParentFile& parent : current->Rare().parents) {
            if (match(parent.first)) return true;
            if (recursive && visited.Enter(parent.first)) pending.push_back(IfileGetAndUpdateFileObject(parent));
        }
        if (pending.empty()) return false;
        // `held` keeps the popped entry alive while `current` points into it. This matters because
        // an entry built by IfileGetAndUpdateFileObject may have no other owner.
        held = std::move(pending.back());
        pending.pop_back();
        current = held.get();
    }
}

bool IfileObjectEx::IsChildOfFile(const IfileObject& file, bool recursive) const
{
    // Uses the same identity-or-equal-name rule as FindParent.
    return AnyAncestor(recursive, [&](const IfileObject& parent) {
        return &parent == &file || parent.GetInternalFileName() == file.GetInternalFileName();
    });
}

bool IfileObjectEx::HasParentFileOfType(zorpaFileManagerTypes type, bool recursive) const
{
    return AnyAncestor(recursive, [type](const IfileObject& parent) { return parent.GetFileType() == type; });
}

// The walk follows the chain while a level has exactly one parent of `type`. It returns true at
// the first level with two or more such parents, and false at a level with none or when a file
// repeats. Example: this has one parent P of the type, and P has two parents of the type, which
// gives true. Parents of other types are neither counted nor followed.
bool IfileObjectEx::HasMultipleParentsRec(zorpaFileManagerTypes type) const
{
    VisitedFiles visited(*this);
    Entry held;
    const IfileObjectEx* current = this;
    for (;;) {
        ParentFile* single = nullptr;
        int count = 0;
        for (ParentFile& parent : current->Rare().parents)
            if (parent.first.GetFileType() == type && ++count == 1) single = &parent;
        if (count != 1) return count > 1;
        if (!visited.Enter(single->first)) return false;
        held = IfileGetAndUpdateFileObject(*single);
        current = held.get();
    }
}

// The result is null unless this entry has exactly one parent. The climb then goes up while each
// entry has exactly one parent not yet seen. Example: this→P→Q, where Q has two parents, returns
// Q. An entry with no parent, several parents, or a single parent already seen ends the climb and
// is returned itself.
boost::shared_ptr<IfileObjectEx> IfileObjectEx::GetSingleTopLevelParentFileObject() const
{
    ParentFiles& parents = Rare().parents;
    if (parents.size() != 1) return Entry();
    VisitedFiles visited(*this);
    // The first parent is marked before the climb, so a chain looping back to it stops there.
    visited.Enter(parents.front().first);
    Entry top = IfileGetAndUpdateFileObject(parents.front());
    while (top->Rare().parents.size() == 1 && visited.Enter(top->Rare().parents.front().first))
        top = IfileGetAndUpdateFileObject(top->Rare().parents.front());
    return top;
}

VyIfaces::IComponent* IfileObjectEx::GetTopParentComponent() const
{
    const Entry top = GetSingleTopLevelParentFileObject();
    // Null when there is no single top parent or that parent defines no component.
    return top ? ifileComponentDefinedBy(*top) : nullptr;
}

bool IfileObjectEx::IsCommonCoreFile(zorpaFileManagerTypes type) const
{
    // Several parents of `type` at some level of the chain settle the question at once. Otherwise
    // this entry needs exactly one direct parent of the type to go on to the folder test.
    if (HasMultipleParentsRec(type)) return true;
    if (GetParentFilesOfType(type).size() != 1) return false;
    const Entry top = GetSingleTopLevelParentFileObject();
    ImodelFileName folder;
    ImodelFileName topFolder;
    if (top && top->GetFileType() == type && GetRelativeFolder(folder) && top->GetRelativeFolder(topFolder)) {
        const std::string& mine = folder;
        const std::string& theirs = topFolder;
        const bool insideTop =
            mine.size() >= theirs.size() && ImodelIsSameFileName(mine.substr(0, theirs.size()), theirs);
        const std::size_t separator = mine.find('/');
        // Outside the top parent's folder, under the same top-level folder.
        if (!insideTop && separator == theirs.find('/') &&
            ImodelIsSameFileName(mine.substr(0, separator), theirs.substr(0, separator)))
            return true;
    }
    // Reached when the folder test does not return true, including when there is no top, its type
    // differs, or either folder cannot be read.
    return IsDremmetCommonFile();
}

// --- component attributes -------------------------------------------------------------------------

namespace {

// Whether the file defines a block-design component whose description the
// parse on open can read: a description that is not on disk is not parsed,
// and its files keep what the project stored for them.
bool DefinesReadableComponent(const IfileObject& file)
{
    // Both tests must hold: the workspace knows a component for the file, and the file's full name
    // exists on disk.
    return ifileComponentDefinedBy(file) != nullptr && UtlDoesFileExist(file.GetFullFileName().GetString());
}

// The workspace's components by the file-name key of their definition
// files: the first in the collection's order, and how many share the key.
struct DefinedComponents {
    // workspace, stamp and folder are what the index was built for. byKey maps each
    // definition-file key to its first component and to the number of components sharing that key.
    const Ktwkspace::Workspace* workspace = nullptr;
    std::uint64_t stamp = 0;
    std::string folder;
    struct Defined {
        VyIfaces::IComponent* first;
        std::size_t count;
    };
    std::unordered_map<std::string, Defined> byKey;
};

}  // namespace

VyIfaces::IComponent* ifileComponentDefinedBy(const IfileObject& file)
{
    const Ktwkspace::Workspace* workspace = ifileCurrentWorkspace();
    if (workspace == nullptr) return nullptr;
    // Each thread keeps its own index. It is rebuilt when the workspace pointer, its components
    // stamp or the project folder differs from what it was built for.
    thread_local DefinedComponents index;
    const std::string& folder = ifileProjectFolder().GetString();
    if (index.workspace != workspace || index.stamp != workspace->GetComponentsStamp() || index.folder != folder) {
        index.workspace = workspace;
        index.stamp = workspace->GetComponentsStamp();
        index.folder = folder;
        index.byKey.clear();
        for (const auto& [id, component] : workspace->GetComponentCollection()) {
            if (component == nullptr) continue;
            // try_emplace keeps the first component for a key. The count is raised for every
            // component, the first included, so a key defined once has count 1. Null components
            // are skipped.
            const auto [at, added] =
                index.byKey.try_emplace(ImodelFileNameKey(component->GetDefinitionFileName(), folder),
                                        DefinedComponents::Defined{component, 0});
            ++at->second.count;
        }
    }
    const auto found = index.byKey.find(ImodelFileNameKey(file.GetFullFileName().GetString(), folder));
    if (found == index.byKey.end()) return nullptr;
    // Several definitions of one file: the tool's own answer, which says so.
    return found->second.count == 1 ? found->second.first : ItoolVeyrun::FindSingleComponentFromDefFile(file);
}

// Asks each description directly, with no caching across files.
bool IfileObjectEx::WillBeParsedOnOpen() const { return WillBeParsedOnOpen(DefinesReadableComponent); }

bool IfileObjectEx::WillBeParsedOnOpen(const std::function<bool(const IfileObject&)>& definesReadableComponent) const
{
    // Nothing is parsed while the model's switch is off. A description file itself counts when it
    // defines a readable component.
    if (!ifileParseCxfOnOpen()) return false;
    if (GetFileSpecificType() == zorpaFT_OMBRIX_CXF) return definesReadableComponent(*this);
    const ParentFiles& parents = Rare().parents;
    const bool ofADescription = std::any_of(parents.begin(), parents.end(), [](const ParentFile& parent) {
        return parent.first.GetFileSpecificType() == zorpaFT_OMBRIX_CXF;
    });
    // Another file counts only when some parent is a description and some parent answers the
    // predicate; the predicate is asked of each parent in turn until one answers true.
    return ofADescription && std::any_of(parents.begin(), parents.end(), [&](const ParentFile& parent) {
               return definesReadableComponent(parent.first);
           });
}

void IfileObjectEx::ResetCXFAttributes()
{
    // Parents, constraints, compile setting and stimulus are dropped. The flags are then set back
    // to used by all tools, not included and not encrypted. Unlike the parent setters, this
    // announces no change.
    TakeOutOfRare([](RareFields& rare) {
        rare.parents.clear();
        rare.constraints.clear();
        rare.compileSetting.clear();
        rare.stimulus.reset();
    });
    m_fields.usedByAllTools = true;
    m_fields.included = false;
    m_fields.encrypted = false;
}

void IfileObjectEx::UpdateCFXAttrs()
{
    if (WillBeParsedOnOpen()) ResetCXFAttributes();
}

void IfileIgnoreCXFAttrs(std::deque<IfileObjectEx>& files)
{
    // With the switch off, the list is left untouched.
    if (!ifileParseCxfOnOpen()) return;
    // The files of a core share its description: each description is asked
    // once, not once per file.
    std::unordered_map<std::string, bool> defines;
    // Answers are memoized by ifileSameFileKey, so each distinct description is checked once
    // however many files name it.
    const auto definesReadableComponent = [&defines](const IfileObject& file) {
        const auto [at, first] = defines.try_emplace(ifileSameFileKey(file), false);
        if (first) at->second = DefinesReadableComponent(file);
        return at->second;
    };
    for (IfileObjectEx& file : files)
        if (file.WillBeParsedOnOpen(definesReadableComponent)) file.ResetCXFAttributes();
}

// --- per-tool use ---------------------------------------------------------------------------------

bool IfileObjectEx::SetUseForTool(const type_Filter& filter)
{
    // A refused profile rejects the whole filter. Its profiles are merged into every constraint of
    // the same tool kind, and the filter is appended only when none exists. Example: {K, used {a}}
    // plus {K, used {b}} gives {K, used {a, b}}.
    if (!CheckProfiles(filter)) return false;
    bool merged = false;
    std::vector<type_Filter>& constraints = UseRare().constraints;
    for (type_Filter& constraint : constraints) {
        if (constraint.toolKind != filter.toolKind) continue;
        constraint.usedProfiles.insert(filter.usedProfiles.begin(), filter.usedProfiles.end());
        constraint.skippedProfiles.insert(filter.skippedProfiles.begin(), filter.skippedProfiles.end());
        merged = true;
    }
    if (!merged) constraints.push_back(filter);
    return true;
}

bool IfileObjectEx::SetUseForTool(const std::vector<type_Filter>& filters)
{
    // All or nothing: a refused profile leaves the constraints as they were.
    if (!std::all_of(filters.begin(), filters.end(), CheckProfiles)) return false;
    // Every filter already passed the check above, so each call succeeds and its result needs no
    // test.
    for (const type_Filter& filter : filters) SetUseForTool(filter);
    return true;
}

bool IfileObjectEx::AddConstraintsFrom(const IfileObjectEx& other)
{
    // The flag is only ever cleared here, never set: if the other entry is not used by all tools,
    // this one stops being so too.
    if (!other.m_fields.usedByAllTools) m_fields.usedByAllTools = false;
    // A copy: the other entry may be this one.
    const std::vector<type_Filter> constraints = other.Rare().constraints;
    return SetUseForTool(constraints);
}

void IfileObjectEx::ResetUseForToolList()
{
    TakeOutOfRare([](RareFields& rare) { rare.constraints.clear(); });
}

void IfileObjectEx::ResetUseForToolList(ImodelFunctionType kind)
{
    TakeOutOfRare([kind](RareFields& rare) {
        // Removes every constraint of that kind and keeps the others in order.
        std::erase_if(rare.constraints, [kind](const type_Filter& constraint) { return constraint.toolKind == kind; });
    });
}

bool IfileObjectEx::IsUsedForTool(ImodelFunctionType kind, const std::string& profile, bool checkProfile) const
{
    // Used by all tools wins outright. Without a profile check, any constraint of the kind is
    // enough.
    if (m_fields.usedByAllTools) return true;
    const std::vector<type_Filter>& constraints = Rare().constraints;
    return std::any_of(constraints.begin(), constraints.end(), [&](const type_Filter& constraint) {
        if (constraint.toolKind != kind) return false;
        if (!checkProfile) return true;
        const auto& used = constraint.usedProfiles;
        const auto& skipped = constraint.skippedProfiles;
        // A profile matches when both sets are empty, when it is in the used set, or when the
        // skipped set is non-empty and lacks it. Example: used {a}, skipped {b}: profile a gives
        // true, c gives true, b gives false.
        return (used.empty() && skipped.empty()) || used.count(profile) != 0 ||
               (!skipped.empty() && skipped.count(profile) == 0);
    });
}

std::string IfileObjectEx::GetUseForToolDebugStr(char separator) const
{
    if (m_fields.usedByAllTools) return "Used by all tools";
    std::string text;
    for (const type_Filter& constraint : Rare().constraints) {
        // Constraints are joined by `separator`, e.g. "Used for X if profile [a, b] if not profile
        // [c]".
        if (!text.empty()) text += separator;
        std::string keyword;
        ImodelWriteToolNameString(constraint.toolKind, keyword);
        text += "Used for " + keyword;
        if (!constraint.usedProfiles.empty()) text += " if profile [" + JoinedProfiles(constraint.usedProfiles) + "]";
        if (!constraint.skippedProfiles.empty())
            text += " if not profile [" + JoinedProfiles(constraint.skippedProfiles) + "]";
    }
    return text.empty() ? "Not used by any tool" : text;
}

// --- free functions over parent lists -------------------------------------------------------------

boost::shared_ptr<IfileObjectEx> IfileGetAndUpdateFileObject(IfileObjectEx::ParentFile& parent)
{
    // A live weak link is returned first. Next, the file manager's registered entry is stored in
    // the link and returned. Failing both, a new entry is made but not stored, so the caller owns
    // it alone and the next call makes another.
    if (Entry live = parent.second.lock()) return live;
    if (IfileManager* files = ifileFileManager()) {
        if (Entry registered = files->GetFile(parent.first)) {
            parent.second = registered;
            return registered;
        }
    }
    return boost::make_shared<IfileObjectEx>(parent.first, false);
}

void IfileGetRealObjectsFromWeak(IfileObjectEx::ParentFiles& parents,
                                 std::vector<boost::shared_ptr<IfileObjectEx>>& out)
{
    out.clear();
    // Gives one entry per parent, in order; as a side effect it refreshes the weak links of
    // `parents`.
    for (IfileObjectEx::ParentFile& parent : parents) out.push_back(IfileGetAndUpdateFileObject(parent));
}

void IfileGetWeakObjectsFromReal(const std::vector<boost::shared_ptr<IfileObjectEx>>& entries,
                                 IfileObjectEx::ParentFiles& out)
{
    out.clear();
    // Each entry is dereferenced, so none may be null.
    for (const Entry& entry : entries) out.emplace_back(*entry, entry);
}

void IfileGetWeakObjectsFromSimple(const std::deque<IfileObject>& files, IfileObjectEx::ParentFiles& out)
{
    out.clear();
    for (const IfileObject& file : files) out.emplace_back(file, Entry());
}

void IfileGetSimpleObjectsFromWeak(const IfileObjectEx::ParentFiles& parents, std::deque<IfileObject>& out)
{
    out.clear();
    for (const IfileObjectEx::ParentFile& parent : parents) out.push_back(parent.first);
}

void IfileAddUniqueObject(std::deque<boost::shared_ptr<IfileObjectEx>>& entries,
                          const boost::shared_ptr<IfileObjectEx>& entry)
{
    // Presence is tested with IfileObjectEx equality rather than pointer identity, so every entry
    // must be non-null.
    const bool present =
        std::any_of(entries.begin(), entries.end(), [&](const Entry& other) { return *other == *entry; });
    if (!present) entries.push_back(entry);
}

bool IfileIsSameList(const std::vector<boost::shared_ptr<IfileObjectEx>>& first,
                     const std::vector<boost::shared_ptr<IfileObjectEx>>& second)
{
    // The four-iterator std::equal returns false when the lengths differ; elements are compared in
    // order with IfileObjectEx equality.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const Entry& a, const Entry& b) { return *a == *b; });
}
