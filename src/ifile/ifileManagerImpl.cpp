// The file manager: listeners, queries, lookups, the name list and the
// project file's file-list block. The operations that change the set of
// files are in ifileManagerChange.cpp.
#include "src/ifile/ifileManagerImpl.h"

#include "ievent/IeventClasses.h"
#include "ifile/IfileManagerFilterParent.h"
#include "ifile/IfileManagerFunctions.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/names/ImodelChunkedText.h"
#include "imodel/names/ImodelProjectFileStructure.h"
#include "imodel/names/ImodelSplitWork.h"
#include "imodel/names/ImodelVisitAhead.h"
#include "imodel/views/ImodelRevisionManager.h"
#include "src/ifile/IfileFileListLines.h"
#include "src/ifile/IfileObjectModel.h"
#include "src/ifile/ifileManagerFilters.h"

#include <foundation/UtlAscii.h>

#include <boost/make_shared.hpp>
#include <boost/range/iterator_range.hpp>

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Entry = IfileManager::Entry;
using FileListMap = ifileManagerImpl::FileListMap;

using FilterListParent = ifileManagerImpl::FilterListParent;

// The two EntryOf overloads let Select and FirstPassing walk either the map itself, whose elements
// are key-value pairs, or a Bucket or vector of map iterators, with the same body.
const Entry& EntryOf(const FileListMap::Map::value_type& element) { return element.second.entry; }
const Entry& EntryOf(FileListMap::const_iterator element) { return element->second.entry; }

// The vector overload keeps the shared entry. The deque overload stores a copy of the file object,
// so later changes to the registered entry do not reach the caller's list.
void Append(std::vector<Entry>& out, const Entry& file) { out.push_back(file); }
void Append(std::deque<IfileObjectEx>& out, const Entry& file) { out.push_back(*file); }

// out := the files of `range` (map elements in key order) that pass.
template <class Range, class Out>
void Select(const Range& range, const FilterListParent& passes, Out& out)
{
    // Out is emptied first, so a reused list never keeps old files. An empty range, or one where
    // no file passes, leaves it empty.
    out.clear();
    for (const auto& element : range)
        if (passes(EntryOf(element))) Append(out, EntryOf(element));
}

// The walk stops at the first passing file. An empty Entry means none passed, which the Has…
// queries test against nullptr.
template <class Range>
Entry FirstPassing(const Range& range, const FilterListParent& passes)
{
    for (const auto& element : range)
        if (passes(EntryOf(element))) return EntryOf(element);
    return Entry();
}

// Without a revision manager, revision 0 is used.
int CurrentRevisionNumber()
{
    ImodelRevisionManager* revisions = Imodel::GetInstance().GetRevisionManager();
    return revisions ? revisions->GetCurrentRevisionNumber() : 0;
}

}  // namespace

// --- listeners --------------------------------------------------------------------------------

void ifileManagerImpl::AddListener(IfileListener* listener)
{
    // Null and already-registered listeners are ignored, yet the counter still grows. That only
    // makes a running TellListeners recheck membership, which is harmless.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
    ++m_listenersChanged;
}

// Only one match needs erasing, because AddListener never stores a listener twice.
void ifileManagerImpl::RemoveListener(IfileListener* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end()) m_listeners.erase(found);
    ++m_listenersChanged;
}

bool ifileManagerImpl::IsListening(IfileListener* listener) const
{
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void ifileManagerImpl::AnnounceFileChange(const IfileObject& file)
{
    // Nothing is announced while m_removing is set, nor for a file the map does not hold under its
    // internal name.
    if (m_removing) return;
    const auto element = m_files.Find(file.GetInternalFileName());
    if (element == m_files.Elements().end()) return;
    // A copy of the shared entry, taken before anyone is told: it stays valid for the lambda even
    // if a listener changes the map and invalidates the element.
    const Entry entry = element->second.entry;
    // A change may have given the file new parents.
    m_files.FileParents(element);
    // Listeners are told first, then the views get one event for the same entry.
    TellListeners([&entry](IfileListener& listener) { listener.UpdateFile(entry, false); });
    Imodel::GetInstance().SendEvent(boost::make_shared<IeventFileAddedOrModified>(entry, false), true);
}

// The announced files are those in one list more often than in the other, matched by
// ifileSameFileKey. For example, first {A, A, B} and second {A, C} leave A with 1 left over, plus
// B and C. Each of these is announced once, in the unordered map's order, not in list order.
void ifileManagerImpl::AddFiles(const std::deque<IfileObject>& first, const std::deque<IfileObject>& second)
{
    // A copy of the first list, counted by key of equality: each file of
    // the second list takes an equal one out of it, or comes in when there
    // is none.
    std::unordered_map<std::string, std::pair<const IfileObject*, int>> left;
    for (const IfileObject& file : first) ++left.try_emplace(ifileSameFileKey(file), &file, 0).first->second.second;
    for (const IfileObject& file : second) {
        // try_emplace inserts with count 0 only for a new key. An existing key keeps the first
        // list's file and its count.
        auto& [value, count] = left.try_emplace(ifileSameFileKey(file), &file, 0).first->second;
        if (count > 0) {
            --count;
        } else {
            // This covers a key that is new or whose copies in the first list are used up. For
            // example, first {A} and second {A, A}: the second A finds count 0, so that A stands
            // for the key with count 1 and is announced.
            value = &file;
            count = 1;
        }
    }
    // A key left with any positive count goes in once, however large the count.
    std::deque<IfileObject> inOneList;
    for (const auto& [key, file] : left)
        if (file.second > 0) inOneList.push_back(*file.first);
    NotifyNamedFiles(inOneList);
}

// --- lookups and queries -------------------------------------------------------------------------

bool ifileManagerImpl::RenameFileKey(const Entry& entry, const IfileObject& oldName)
{
    // A failed Rekey changes nothing, and neither parents nor children are touched.
    if (!m_files.Rekey(entry, oldName)) return false;
    // After a successful Rekey the element is filed under the entry's new name, so this Find
    // succeeds. Its parents are filed again under that name.
    m_files.FileParents(m_files.Find(entry->GetInternalFileName()));
    ParentRenamed(oldName, entry);
    return true;
}

void ifileManagerImpl::ParentRenamed(const IfileObject& oldName, const Entry& entry)
{
    // A null entry has no name for the children to take, so nothing is done.
    if (!entry) return;
    // The files linked to it name it as it is named now, and are filed
    // under that name: the old one would be saved with their links, and a
    // link to a name the project no longer holds is lost at the next open.
    std::vector<FileListMap::const_iterator> children;
    // The children are collected first and changed afterwards. FileParents rewrites the parent
    // index that AnyChildOf is walking. The visitor answers false so the walk covers every child.
    m_files.AnyChildOf(oldName, [&children](FileListMap::const_iterator child) {
        children.push_back(child);
        return false;
    });
    for (FileListMap::const_iterator child : children) {
        // Each child renames the parent in its own list, then is filed under its new parent names.
        child->second.entry->RenameParent(oldName, *entry, entry);
        m_files.FileParents(child);
    }
}

bool ifileManagerImpl::ContainsFile(const IfileObject& file)
{
    // This matches the name only. Unlike IsRegistered, any entry filed under that name counts.
    return m_files.Find(file.GetInternalFileName()) != m_files.Elements().end();
}

IfileManager::Entry ifileManagerImpl::GetFile(const IfileObject& file)
{
    // Every GetFile call is counted, including those made by UpdateErrorFiles. The 32-bit counter
    // wraps.
    ++m_lookupCount;
    const auto element = m_files.Find(file.GetInternalFileName());
    return element == m_files.Elements().end() ? Entry() : element->second.entry;
}

bool ifileManagerImpl::IsRegistered(const Entry& file) const
{
    if (!file) return false;
    const auto element = m_files.Find(file->GetInternalFileName());
    // This checks the very object, not just the name: another entry that took the same name gives
    // false.
    return element != m_files.Elements().end() && element->second.entry == file;
}

IfileManager::Entry ifileManagerImpl::GetFileFor(const IfileObject::IsSameFileName& matcher, int revisionScope)
{
    return FirstNamed(matcher.GetName().GetString(), matcher.GetForm(), revisionScope);
}

void ifileManagerImpl::GetFileFolders(std::vector<Folder>& out)
{
    // The space reserved is an upper bound. A folder none of whose elements still holds an entry
    // is skipped.
    out.clear();
    out.reserve(m_files.Folders().size());
    for (const auto& [folder, elements] : m_files.Folders()) {
        // An entry moved out of a map being emptied leaves its element
        // filed: the first one that still holds an entry stands for the
        // folder.
        for (const FileListMap::const_iterator element : elements) {
            if (!element->second.entry) continue;
            // The count is elements.size(), so it includes elements whose entry was moved out.
            out.push_back(Folder{folder, element->second.entry, elements.size()});
            break;
        }
    }
}

void ifileManagerImpl::GetFilesOfFolder(const std::string& folder, std::vector<Entry>& out)
{
    out.clear();
    // An unknown folder leaves out empty.
    const auto found = m_files.Folders().find(folder);
    if (found == m_files.Folders().end()) return;
    for (const FileListMap::const_iterator element : found->second)
        if (element->second.entry) out.push_back(element->second.entry);
}

void ifileManagerImpl::GetFilesOfFolderTitled(const std::string& folder, const std::string& title,
                                              std::vector<Entry>& out)
{
    out.clear();
    // An unknown folder returns early, before the name index is asked.
    if (m_files.Folders().find(folder) == m_files.Folders().end()) return;
    // Every element is filed under its stored name, whose key ignores the
    // letter case: the folder's files of that title are among the files of
    // that name.
    m_files.AnyNamed(folder + title, [&](FileListMap::const_iterator element) {
        const std::string_view key = element->first.GetString();
        const std::string_view own = FileListMap::FolderOf(key);
        if (element->second.entry && own == folder && UtlIsSameNoCase(key.substr(own.size()), title))
            out.push_back(element->second.entry);
        // The visitor answers false so every candidate is checked; hash collisions are filtered
        // here.
        return false;
    });
}

IfileManager::Entry ifileManagerImpl::FirstNamed(const std::string& name, ImodelFMStringFileType form,
                                                 int revisionScope)
{
    // The matcher and scope filter are built once. AnyNamed hands over candidates in key order,
    // and the first that passes, collisions included, ends the walk.
    const IfileObject::IsSameFileName matcher(name.c_str(), form);
    const FilterSameFile inScope(revisionScope, nullptr, &matcher);
    Entry found;
    m_files.AnyNamed(name, [&](FileListMap::const_iterator element) {
        const Entry& file = element->second.entry;
        if (!inScope(file)) return false;
        found = file;
        return true;
    });
    return found;
}

IfileManager::Entry ifileManagerImpl::GetFileOfSpecificType(const IfileObject& file, int specificType,
                                                            int revisionScope, const IfileManagerFilterParent* extra)
{
    const auto element = m_files.Find(file.GetInternalFileName());
    // The file's internal name must be filed, otherwise the result is empty.
    if (element == m_files.Elements().end()) return Entry();
    // The type the element is filed under decides, as it decides which
    // bucket GetFilesOfSpecificType walks.
    const Entry& entry = element->second.entry;
    // The type compared is the one stored when the element was filed, not the entry's current
    // type. The filter then applies the scope and `extra`.
    if (element->second.type != specificType || !FilterSameSpecificType(revisionScope, extra, specificType)(entry))
        return Entry();
    return entry;
}

IfileManager::Entry ifileManagerImpl::GetFileOfGlobalType(const IfileObject& file, int globalType, int revisionScope,
                                                          const IfileManagerFilterParent* extra)
{
    const auto element = m_files.Find(file.GetInternalFileName());
    if (element == m_files.Elements().end()) return Entry();
    // As GetFilesOfGlobalType, the group of the type the element is filed
    // under decides which buckets are walked.
    const Entry& entry = element->second.entry;
    // The global type is derived from the filed specific type through ImodelGetGlobalType.
    if (ImodelGetGlobalType(element->second.type) != globalType ||
        !FilterSameGlobalType(revisionScope, extra, globalType)(entry))
        return Entry();
    return entry;
}

bool ifileManagerImpl::HasFileNamed(const std::string& name, ImodelFMStringFileType form, int revisionScope)
{
    // The test passes when FirstNamed returned a non-empty entry.
    return FirstNamed(name, form, revisionScope) != nullptr;
}

bool ifileManagerImpl::HasFileOfSpecificType(int specificType, int revisionScope, const IfileManagerFilterParent* extra)
{
    // Only the type's bucket is walked, and the walk stops at the first file that passes.
    return FirstPassing(m_files.OfSpecificType(specificType),
                        FilterSameSpecificType(revisionScope, extra, specificType)) != nullptr;
}

bool ifileManagerImpl::HasFileOfGlobalType(int globalType, int revisionScope)
{
    return FirstPassing(m_files.OfGlobalType(globalType), FilterSameGlobalType(revisionScope, nullptr, globalType)) !=
           nullptr;
}

void ifileManagerImpl::GetFiles(std::vector<Entry>& out, int revisionScope, const IfileManagerFilterParent* extra)
{
    // This walks every element in key order, with no index to narrow it.
    Select(m_files.Elements(), FilterListParent(revisionScope, extra), out);
}

void ifileManagerImpl::GetFiles(std::deque<IfileObjectEx>& out, int revisionScope,
                                const IfileManagerFilterParent* extra)
{
    Select(m_files.Elements(), FilterListParent(revisionScope, extra), out);
}

void ifileManagerImpl::GetFilesOfSpecificType(int specificType, std::vector<Entry>& out, int revisionScope,
                                              const IfileManagerFilterParent* extra)
{
    // Only the bucket of that type is walked, in key order.
    Select(m_files.OfSpecificType(specificType), FilterSameSpecificType(revisionScope, extra, specificType), out);
}

void ifileManagerImpl::GetFilesOfSpecificType(int specificType, std::deque<IfileObjectEx>& out, int revisionScope,
                                              const IfileManagerFilterParent* extra)
{
    Select(m_files.OfSpecificType(specificType), FilterSameSpecificType(revisionScope, extra, specificType), out);
}

void ifileManagerImpl::GetFilesOfGlobalType(int globalType, std::vector<Entry>& out, int revisionScope,
                                            const IfileManagerFilterParent* extra)
{
    Select(m_files.OfGlobalType(globalType), FilterSameGlobalType(revisionScope, extra, globalType), out);
}

void ifileManagerImpl::GetFilesOfGlobalType(int globalType, std::deque<IfileObjectEx>& out, int revisionScope,
                                            const IfileManagerFilterParent* extra)
{
    Select(m_files.OfGlobalType(globalType), FilterSameGlobalType(revisionScope, extra, globalType), out);
}

void ifileManagerImpl::GetFilesOfCurrentRevision(std::deque<IfileObjectEx>& out)
{
    GetFilesOfRevision(CurrentRevisionNumber(), out);
}

void ifileManagerImpl::GetFilesOfRevision(int revision, std::deque<IfileObjectEx>& out)
{
    // The view index keeps the walk to elements filed under that view. The filter still tests each
    // entry.
    Select(m_files.OfRevision(revision), FilterSameRev(0, nullptr, revision), out);
}

void ifileManagerImpl::GetFilesWith(std::vector<Entry>& out)
{
    // Asked once per unit whose simulation files are collected: the HDL
    // files of a large project are walked only when they may have changed.
    PackageFiles& found = m_packageFiles;
    // The cached elements stay valid while the map's change count and the package definer count
    // are unchanged. A TakeEntry also bumps the map count, forcing a rebuild.
    const std::uint64_t definerChanges = IfileObjectEx::PackageDefinerChanges();
    if (!found.known || found.mapChanges != m_files.Changes() || found.definerChanges != definerChanges) {
        found.elements.clear();
        const FileListMap::Bucket& hdl = m_files.OfSpecificType(zorpaFT_HDL);
        // Map iterators are cached. They remain valid because any insertion, re-keying or erasure
        // changes Changes() and sends the next call through this rebuild.
        for (auto element = hdl.begin(); element != hdl.end(); ++element)
            if (EntryOf(*element)->HasPackage()) found.elements.push_back(*element);
        found.known = true;
        found.mapChanges = m_files.Changes();
        found.definerChanges = definerChanges;
    }
    // HasPackage is tested again, so a cached file that has since lost its packages is left out.
    const IfileManagerFilterTestFile definesPackages(&IfileObjectEx::HasPackage);
    Select(found.elements, FilterSameSpecificType(0, &definesPackages, zorpaFT_HDL), out);
}

// The work runs on copies of the view's files, taken before any update changes the map. A file
// with no name in `to` is skipped and does not count as a failure. The result is false if any
// AddOrUpdateFile returned an empty entry.
bool ifileManagerImpl::RetargetFiles(int from, int to)
{
    std::deque<IfileObjectEx> files;
    GetFilesOfRevision(from, files);
    bool allRegistered = true;
    for (IfileObjectEx& copy : files) {
        ImodelFileName name;
        if (!IfileGetFileNameInRev(copy, to, name, ImodelFMInternal)) continue;
        copy.SetFileName(name, ImodelFMInternal, true);
        if (!AddOrUpdateFile(copy, true)) allRegistered = false;
    }
    return allRegistered;
}

// The map size is narrowed to int for the interface.
int ifileManagerImpl::GetFileCount() { return static_cast<int>(m_files.Size()); }

unsigned int ifileManagerImpl::GetLookupCount() { return m_lookupCount; }

// --- error groups -------------------------------------------------------------------------------

IfileManager::ErrorGroupRange ifileManagerImpl::GetErrorFileGroups()
{
    // The range stays valid until the error groups change.
    return {m_errorGroups.cbegin(), m_errorGroups.cend()};
}

const IfileManager::ErrorFiles* ifileManagerImpl::FindErrorFileGroup(const std::string& text)
{
    const auto group = m_errorGroups.find(text);
    // Null means no group has that text. The pointer is invalidated when its group leaves
    // m_errorGroups.
    return group == m_errorGroups.end() ? nullptr : group->second.get();
}

void ifileManagerImpl::UpdateErrorFiles()
{
    // A member's error is cleared only if its entry is alive and is still the one registered under
    // its name. Then all groups are dropped, whatever their members were.
    for (const auto& [text, group] : m_errorGroups) {
        for (const IfileErrorFile& member : *group) {
            const Entry file = member.file.lock();
            if (file && GetFile(*file) == file) file->SetErrorFile(ImodelNoError, "");
        }
    }
    m_errorGroups.clear();
}

// --- the name list ----------------------------------------------------------------------------------

bool ifileManagerImpl::AddName(const std::string& name, int list)
{
    // Only list 0 exists, and any other list answers false. Adding a name already present still
    // answers true without storing it twice.
    if (list != 0) return false;
    if (!HasName(name, list)) m_names.emplace_back(name);
    return true;
}

bool ifileManagerImpl::RemoveName(const std::string& name, int list)
{
    if (list != 0) return false;
    // The name is wrapped in an ImodelFileName so it is compared as the stored names are. A
    // missing name is not an error.
    const auto found = std::find(m_names.begin(), m_names.end(), ImodelFileName(name));
    if (found != m_names.end()) m_names.erase(found);
    return true;
}

bool ifileManagerImpl::ClearNames(int list)
{
    if (list != 0) return false;
    m_names.clear();
    return true;
}

// This answers false for any list other than 0.
bool ifileManagerImpl::HasName(const std::string& name, int list)
{
    return list == 0 && std::find(m_names.begin(), m_names.end(), ImodelFileName(name)) != m_names.end();
}

bool ifileManagerImpl::GetNames(std::vector<ImodelFileName>& out, int list)
{
    if (list != 0) return false;
    // The caller gets a copy, so later changes to the names do not reach it.
    out = m_names;
    return true;
}

// --- the file-list block ---------------------------------------------------------------------------

bool ifileManagerImpl::WriteFileList(std::ostream* stream)
{
    // A null stream fails with nothing written.
    if (!stream) return false;
    // Whether stamps are saved is read once for the whole block.
    const bool withStamps = ImodelSaveFileTimeStampInProjectFile();
    using Element = FileListMap::Map::value_type;
    // Each file is a few cache misses (its node, the file, its name and
    // parents): prefetched some files ahead.
    const auto ahead = [](const Element* element, int stage) {
        const IfileObjectEx* file = element->second.entry.get();
        if (stage == 0) {
            ImodelPrefetch(file, sizeof(IfileObjectEx));
            return;
        }
        const std::string& name = file->GetInternalFileName().GetString();
        ImodelPrefetch(name.data(), name.size());
        if (!file->GetParentFileList().empty()) ImodelPrefetch(file->GetParentFileList().data());
    };
    // Many files are formatted in slices, each on a thread of its own into
    // a text of its own, written in order once all are done. A file that
    // cannot be stored is found again by the plain walk below, which traces
    // it.
    constexpr std::size_t kFilesPerSlice = 4096;
    // This is used only to size each slice's text ahead.
    constexpr std::size_t kBytesPerFile = 112;
    const std::size_t slices = ImodelSlicesFor(m_files.Size(), kFilesPerSlice);
    if (slices > 1) {
        // Each slice walks its own part of the map: the walk goes node to
        // node, each a wait for memory, and the parts' walks overlap. The
        // parts are cut at elements taken from the exact-name index.
        constexpr std::size_t kMarksPerSlice = 32;
        // Cut points come from the hash index, not a walk. With, say, 3 slices and 96 marks, the
        // cuts are marks[32] and marks[64]. With fewer marks than slices, only begin and end
        // remain, so there is one part.
        const std::vector<FileListMap::const_iterator> marks = m_files.Spread(slices * kMarksPerSlice);
        std::vector<FileListMap::const_iterator> bounds{m_files.Elements().begin()};
        if (marks.size() >= slices)
            for (std::size_t slice = 1; slice < slices; ++slice) bounds.push_back(marks[slice * marks.size() / slices]);
        bounds.push_back(m_files.Elements().end());
        // Parts is 1 or slices.
        const std::size_t parts = bounds.size() - 1;
        std::vector<std::string> texts(parts);
        // Chars rather than vector<bool>: each thread writes its own byte. Packed bits would make
        // neighbouring slices write the same word.
        std::vector<char> failed(parts, 0);
        // Each slice writes only its own text and failure flag, so the slices need no lock.
        ImodelSplitWork(parts, parts, [&](std::size_t slice, std::size_t, std::size_t) {
            std::string& text = texts[slice];
            // This estimates the slice's share of files times kBytesPerFile.
            text.reserve(m_files.Size() / parts * kBytesPerFile);
            const auto part = boost::make_iterator_range(bounds[slice], bounds[slice + 1]);
            ImodelVisitAhead(part, ahead, [&](const Element* element) {
                // The quiet variant reports no trace. After a failure the slice formats nothing
                // more, and the serial walk below repeats everything.
                if (!failed[slice] && !element->second.entry->AppendFileManagerFileQuietly(text, withStamps))
                    failed[slice] = 1;
            });
        });
        // If any slice failed, nothing has been written yet, so the fall-through writes the whole
        // block again.
        if (std::find(failed.begin(), failed.end(), 1) == failed.end()) {
            *stream << "LIST FileManager\n";
            for (const std::string& text : texts) stream->write(text.data(), static_cast<std::streamsize>(text.size()));
            *stream << "ENDLIST\n";
            // The result is the stream's state after all the writes.
            return !stream->fail();
        }
    }
    // A file that cannot be stored fails the stream, so that the save writes
    // nothing.
    ImodelChunkedText block(*stream);
    // Files are appended to the block's text. Step follows each stored file, and Flush follows the
    // closing line.
    std::string& text = block.Text();
    text.append("LIST ").append("FileManager").append("\n");
    bool stored = true;
    ImodelVisitAhead(m_files.Elements(), ahead, [&](const FileListMap::Map::value_type* element) {
        // After the first failure the remaining files are skipped.
        if (!stored) return;
        stored = element->second.entry->AppendFileManagerFile(text, withStamps);
        if (stored) block.Step();
    });
    if (!stored) {
        // This returns before ENDLIST and Flush.
        stream->setstate(std::ios::failbit);
        return false;
    }
    text.append("ENDLIST").append("\n");
    block.Flush();
    return !stream->fail();
}

bool ifileManagerImpl::RegisterPresentFiles(int revision, ImodelProjectFileStructure& project,
                                            const std::vector<Iconvert*>& converters)
{
    // Without a revision manager nothing is registered and the result is false.
    ImodelRevisionManager* revisions = Imodel::GetInstance().GetRevisionManager();
    if (!revisions) return false;
    ImodelFileTypeList listed;
    // The listed files are registered whatever the read returns. The result only reports whether
    // the view description was read.
    const bool read = revisions->ReadViewDescription(listed, revision);
    // This is computed once; each file is marked as belonging to a view other than the current
    // one.
    const bool otherView = revision != revisions->GetCurrentRevisionNumber();
    for (const auto& [name, type] : listed) {
        ImodelFileName full;
        // Each name is turned into a full path as resolved for that revision.
        ImodelGetFullPathForFile(name, type, full, ImodelGetFullPathParam(revision));
        project.AddFilePresent(full, type, false, converters, otherView);
    }
    return read;
}

bool ifileManagerImpl::ReadFileList(ImodelProjectFileStructure& project, int& count)
{
    count = 0;
    // Without the block the result is false and count stays 0.
    const ImodelFileObject_LIST* block = project.PeekLIST("FileManager");
    if (!block) return false;
    std::size_t ends = 0;
    // Count is the number of lines that are the end-of-file block word, one per stored file,
    // clamped to INT_MAX.
    for (std::size_t i = 0; i < block->GetLineCount(); ++i) ends += ifileIsBlockWord(block->GetLine(i), ifileEndFile);
    count = static_cast<int>(std::min<std::size_t>(ends, INT_MAX));
    return true;
}

// --- lifecycle ------------------------------------------------------------------------------------------

ifileManagerImpl::~ifileManagerImpl()
{
    while (!m_files.Empty()) EraseFile(m_files.Elements().begin(), false);
}

// The manager is created through the IfileManager interface, and the caller owns it.
std::unique_ptr<IfileManager> IfileCreateManager() { return std::make_unique<ifileManagerImpl>(); }
