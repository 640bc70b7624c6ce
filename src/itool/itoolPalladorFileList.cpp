// The place-and-route tool's file lists: reading, reconciling with the
// project's constraint files, writing only what changed, and the small
// edits (rename, removal, stimulus dumps).
#include "src/itool/itoolPalladorImpl.h"

#include "ifile/IfileExtendedInfoManager.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelHierarchyFiles.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelModuleTypes.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelCommandServices.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/views/ImodelContextImpl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessFlow.h"
#include "iprocess/IprocessManager.h"
#include "iprocess/IprocessToolObject.h"
#include "itool/ItoolFunctions.h"
#include "src/itool/itoolNames.h"

#include <foundation/Sys.h>
#include <kemlet/KemletIde_pldFileManagerIf.h>

#include <algorithm>
#include <unordered_set>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;
using Entries = std::vector<Entry>;

// Turns a database name of any form into the full name of its ADB file object. Every entry point
// below passes its argument through this before it builds a list-file manager, so a relative name
// and a full name reach the same list file.
ImodelFileName FullName(const ImodelFileName& adb) { return itoolFileOf(adb, zorpaFT_ADB).GetFullFileName(); }

// After-write hook given to each manager that ItoolPalladorListFile builds. It reloads the cached
// extended information of the named database, so later LoadDescription calls see what was written.
// A null name does nothing, as does a model without an extended-information manager.
void ReloadDescription(const char* database)
{
    if (!database) return;
    if (IfileExtendedInfoManager* cache = Imodel::GetInstance().GetExtendedInfoManager())
        cache->ReloadInfo(IfileObject(ImodelFileName(database), zorpaFT_ADB, ImodelFMFull, true, true),
                          Imodel::GetNotifyConstraintListChanged());
}

// The key under which two names in a list are the same file.
std::string SameFileKey(const std::string& name) { return ImodelFileNameKey(name, std::string()); }

bool Contains(const std::deque<IfileObject>& list, const IfileObject& file)
{
    return std::find(list.begin(), list.end(), file) != list.end();
}

// Null entries never match, so a vector holding empty pointers can be searched without checks.
bool Contains(const Entries& files, const IfileObject& file)
{
    return std::any_of(files.begin(), files.end(), [&file](const Entry& each) { return each && *each == file; });
}

// The design states whose inputs place and route reads, the most processed first.
constexpr imodelSolvatoState kInputStates[] = {Post_Phy_Synthesis, Post_Synthesis, Pre_Synthesis};

}  // namespace

// Builds the manager for the list file of a full database name, with ReloadDescription as its
// hook. The project file is set only when a design manager exists. The manager is returned by
// value, so each caller works on its own one.
KemletIde_pldFileManagerIf ItoolPalladorListFile(const ImodelFileName& fullDatabase)
{
    KemletIde_pldFileManagerIf manager(fullDatabase.GetString(), KemletWriterProjectManager, &ReloadDescription);
    if (const ImodelDesignManager* design = Imodel::GetInstance().GetDesignManager())
        manager.SetProjectFile(design->GetProjectFileName().GetString());
    return manager;
}

bool ItoolIsConstraintLinkingEnabled() { return KemletIsConstraintLinkingEnabled(); }

// Reads the list file of `adb` into `list` and reports what it found. The result is ReadListRead
// for this design's own list, ReadOtherDesign for a list that belongs to another design, and
// ReadNothing when the file is absent or cannot be read. When `content` is given, the parsed
// content is left there for the caller; GetFileListString takes the design name from it.
ItoolPallador::ReadResult itoolPalladorImpl::ReadFileList(const ImodelFileName& adb, ImodelModule* module,
                                                          ImodelRevContextImpl* revision, std::deque<IfileObject>& list,
                                                          KemletContentIf* content, bool strict)
{
    if (adb.empty()) return ReadNothing;
    const ImodelFileName name = FullName(adb);
    const KemletIde_pldFileManagerIf manager = ItoolPalladorListFile(name);
    KemletContentIf own;
    // Parsing goes into the caller's content when one is given, otherwise into a local one that is
    // dropped on return.
    KemletContentIf& read = content ? *content : own;
    const bool existed = UtlDoesDiskObjectExist(manager.GetFileName());
    ReadResult result = ReadNothing;
    bool changed = false;
    if (existed && manager.Read(&read)) {
        // Records become file objects only for this design's own content. Optional files are
        // reconciled too (withOptional is true), and that may set `changed`.
        result = read.IsContentOf(name) ? ReadListRead : ReadOtherDesign;
        if (result == ReadListRead) LoadFileList(name, read, module, revision, list, true, strict, changed);
    }
    // Written back over a list of its own, or where there was none: never
    // over another design's list, nor over one that could not be read.
    if ((changed || strict) && (result == ReadListRead || !existed)) WriteFileList(name, list, nullptr, strict, false);
    return result;
}

// Merges `list` and the optional file states into the list file's content and writes only when
// something differs. It returns true without writing when nothing changed. It returns false for an
// empty name, for a read-only file when `force` is false, and when the write fails.
bool itoolPalladorImpl::WriteFileList(const ImodelFileName& adb, const std::deque<IfileObject>& list,
                                      const ImodelOptionalFiles* optional, bool clearOptional, bool force)
{
    if (adb.empty()) return false;
    const ImodelFileName name = FullName(adb);
    const KemletIde_pldFileManagerIf manager = ItoolPalladorListFile(name);
    const std::vector<KemletFileRecord> records = ToRecords(list);
    KemletContentIf content;
    const bool exists = UtlDoesDiskObjectExist(manager.GetFileName());
    // What the tool noted of another design does not carry over to this one.
    if (exists && manager.Read(&content) && !content.IsContentOf(name)) content = KemletContentIf();
    // The records are replaced only when IsSameRecords reports a difference, so an unchanged list
    // leaves the rest of the stored content as it was.
    const bool listChanged = !content.IsSameRecords(records);
    if (listChanged) content.SetRecords(records);
    // Clearing does not count as a change by itself: with an unchanged list and no optional edits,
    // nothing is written and the cleared state is lost.
    if (clearOptional) content.ClearOptionalFiles();
    bool optionalChanged = false;
    if (optional) {
        // An optional file whose stored flag already equals the requested state is skipped. A new
        // file, or one with a different flag, is set and counts as a change.
        for (const auto& [file, state] : *optional) {
            const KemletOptionalFile* entry = content.FindOptionalFile(file);
            if (entry && entry->flag == state) continue;
            content.SetOptionalFile(file, state);
            optionalChanged = true;
        }
    }
    if (!listChanged && !optionalChanged) return true;
    // A list the user made read-only is only written when forced.
    if (exists && !force && SysHasReadOnlyAttr(manager.GetFileName())) return false;
    return manager.Write(content);
}

// Makes sure the list file exists, creating an empty one when it is absent, and returns whether it
// now exists. Only a newly created file is seeded with the tool's default inputs and their
// optional states.
bool itoolPalladorImpl::EnsureFileListFile(const ImodelFileName& adb, ImodelModule* module,
                                           ImodelRevContextImpl* revision)
{
    if (adb.empty()) return false;
    const ImodelFileName name = FullName(adb);
    const KemletIde_pldFileManagerIf manager = ItoolPalladorListFile(name);
    const std::string& file = manager.GetFileName();
    bool created = false;
    // Creation counts only when the write succeeds and the file is then found on disk; a failed
    // write leaves `created` false and skips seeding.
    if (!UtlDoesDiskObjectExist(file)) created = manager.Write(KemletContentIf()) && UtlDoesFileExist(file);
    const bool exists = UtlDoesFileExist(file);
    // The read-only attribute is cleared on every call, not only on creation, so later writes
    // through WriteFileList are not refused for it.
    if (exists) SysSetReadOnlyAttr(SysPlaceOf(file), false);
    if (created) {
        IprocessFlow* flow = Imodel::GetInstance().GetProcessManager()->GetFlowForModule(module);
        const IprocessToolObject* tool = flow ? flow->GetToolObject(idePALLADOR) : nullptr;
        const IprocessFileToToolTransition* input = nullptr;
        // The design states are tried in kInputStates order, and the loop stops at the first
        // transition found. If Post_Phy_Synthesis has none and Post_Synthesis has one,
        // Pre_Synthesis is never asked.
        for (imodelSolvatoState state : kInputStates) {
            if (!tool || input) break;
            input = tool->GetDefaultInputFileTransition(state, true, false, module, revision, -1);
        }
        std::vector<IprocessFileObject*> nodes;
        if (input) input->GetFromsOpt(nodes, true);
        // Seeding happens only when the transition has a first source node and that node is not an
        // ADB file.
        if (!nodes.empty() && nodes.front() && nodes.front()->GetFileType() != zorpaFT_ADB) {
            std::deque<IfileObject> files;
            ImodelOptionalFiles states;
            GetDefaultInputFiles(files, nodes, module, revision, true);
            // The on/off states worked out here are written as optional files, so the new list
            // starts with a flag for each input.
            ItoolCreateNewFileStatesVector(idePALLADOR, module, revision, files, states);
            WriteFileList(name, files, &states, false, false);
        }
    }
    if (!exists && Imodel::GetInstance().IsDebugMsg()) SysDebugPrintf("No ide_pld file for design %s\n", name.c_str());
    return exists;
}

// Rewrites one name in the list of `adb` and writes the result. It returns false when `renamed` is
// null, when the list is unreadable or belongs to another design, or when RenameFile reports no
// change. The name is taken from `adb` as given, without FullName.
bool itoolPalladorImpl::RenameFileInList(const IfileObject& adb, const IfileObject& file, const Entry& renamed)
{
    if (!renamed) return false;
    const ImodelFileName name = adb.GetFullFileName();
    const KemletIde_pldFileManagerIf manager = ItoolPalladorListFile(name);
    KemletContentIf content;
    if (!manager.Read(&content) || !content.IsContentOf(name)) return false;
    if (!content.RenameFile(file.GetFullFileName(), renamed->GetFullFileName())) return false;
    return manager.Write(content);
}

// Adds each VCD file known to the project's file manager that the list lacks. Each one gets the
// kind GetRecordKind gives it and the tag "vcd". It returns true only when at least one file was
// added and the write succeeded.
bool itoolPalladorImpl::AddVcdFiles(const ImodelFileName& adb)
{
    if (adb.empty()) return false;
    const ImodelFileName name = FullName(adb);
    const KemletIde_pldFileManagerIf manager = ItoolPalladorListFile(name);
    KemletContentIf content;
    if (!manager.Read(&content) || !content.IsContentOf(name)) return false;
    std::unordered_set<std::string> listed;
    // Names are compared by SameFileKey, so two spellings of one file count once. Inserting each
    // dump's key also keeps duplicates among the dumps themselves out.
    for (const std::string& each : content.GetFileList()) listed.insert(SameFileKey(each));
    Entries dumps;
    Imodel::GetInstance().GetFileManager()->GetFilesOfSpecificType(zorpaFT_VCD, dumps, 0, nullptr);
    bool changed = false;
    for (const Entry& dump : dumps) {
        const std::string full = dump->GetFullFileName().GetString();
        if (!listed.insert(SameFileKey(full)).second) continue;
        content.AddFile(full, GetRecordKind(*dump), "vcd");
        changed = true;
    }
    return changed && manager.Write(content);
}

// Reads the list file into the caller's content, even when it belongs to another design, and then
// registers links. RegisterDescriptionLinks does nothing for content of another design.
void itoolPalladorImpl::ImportLinkedFiles(const ImodelFileName& adb, KemletContentIf& content)
{
    if (adb.empty()) return;
    const ImodelFileName name = FullName(adb);
    if (!ItoolPalladorListFile(name).Read(&content)) return;
    RegisterDescriptionLinks(IfileObject(name, zorpaFT_ADB, ImodelFMFull, true, true), content);
}

// For each file the list names that is neither local nor known to the project's file manager,
// creates a link when the file exists on disk. Missing files are only reported in debug output.
void itoolPalladorImpl::RegisterDescriptionLinks(const IfileObject& database, const KemletContentIf& content)
{
    const ImodelFileName name = database.GetFullFileName();
    if (name.empty() || !content.IsContentOf(name)) return;
    // The add of a link may have the description loaded again: the walk
    // under way covers what that load would find.
    static std::unordered_set<std::string> walking;
    const std::string key = SameFileKey(name.GetString());
    // A nested call for the same database returns at once. `leave` removes the key on every exit,
    // including the early return when there is no file manager.
    if (!walking.insert(key).second) return;
    struct Leave {
        const std::string& key;
        ~Leave() { walking.erase(key); }
    } leave{key};

    std::deque<IfileObject> list;
    bool changed = false;
    // Only the raw records are wanted here (withOptional is false), so no reconciliation runs and
    // `changed` stays unused.
    LoadFileList(name, content, nullptr, nullptr, list, false, false, changed);
    IfileManager* files = Imodel::GetInstance().GetFileManager();
    if (files == nullptr) return;
    ImodelCommandServices* commands = ImodelCommandServices::Get();
    const bool debug = Imodel::GetInstance().IsDebugMsg();
    for (const IfileObject& file : list) {
        // A file of the project folder that the project lacks was taken out
        // of it by the user; a link would bring it back, marked read-only.
        if (file.IsLocalFile() || files->GetFile(file)) continue;
        const std::string title = file.GetFileTitleAndExt();
        if (!UtlDoesFileExist(file.GetFullFileName().GetString())) {
            if (debug) SysDebugPrintf("Ignoring %s: broken link used by pallador\n", title.c_str());
        } else if (commands && commands->CreateLink(file) && debug) {
            SysDebugPrintf("Added %s link used by pallador\n", title.c_str());
        }
    }
}

// Removes every entry equal to `file` from this design's own list and writes the list back only
// when at least one entry went. Lists of another design and missing lists are left alone.
void itoolPalladorImpl::RemoveFileFromList(const ImodelFileName& adb, const IfileObject& file)
{
    std::deque<IfileObject> list;
    if (ReadFileList(adb, nullptr, nullptr, list, nullptr, false) != ReadListRead) return;
    if (std::erase(list, file) != 0) WriteFileList(adb, list, nullptr, false, false);
}

// Reads only for the side effects of ReadFileList: reconciliation and, when `strict` is set or the
// list changed, the write-back. The list itself is dropped.
void itoolPalladorImpl::RefreshFileList(const ImodelFileName& adb, ImodelModule* module, ImodelRevContextImpl* revision,
                                        bool strict)
{
    std::deque<IfileObject> list;
    ReadFileList(adb, module, revision, list, nullptr, strict);
}

// Like ReadFileList, but the content comes from the cached description through LoadDescription,
// and nothing is ever written back even when reconciliation changes the list. It returns false
// when there is no description or it belongs to another design.
bool itoolPalladorImpl::GetFileListFromCache(const IfileObject& adb, ImodelModule* module,
                                             ImodelRevContextImpl* revision, std::deque<IfileObject>& list,
                                             bool withOptional, bool strict)
{
    const ImodelFileName name = adb.GetFullFileName();
    KemletContentIf content;
    if (!LoadDescription(name, content) || !content.IsContentOf(name)) return false;
    bool changed = false;
    LoadFileList(name, content, module, revision, list, withOptional, strict, changed);
    return true;
}

// Appends one entry per record to `list`, without clearing it first, each with a full name. When
// `withOptional` is set, it then reconciles the list with the tool's constraint files.
void itoolPalladorImpl::LoadFileList(const ImodelFileName& adb, const KemletContentIf& content, ImodelModule* module,
                                     ImodelRevContextImpl* revision, std::deque<IfileObject>& list, bool withOptional,
                                     bool strict, bool& changed)
{
    const std::string folder = IfileObject(adb, zorpaFT_ADB, ImodelFMFull, false, false).GetFileLocation();
    for (const KemletFileRecord& record : content.GetRecords()) {
        std::string name = record.name;
        // Separators are normalised first, so the test for a leading '/' below sees one form.
        ImodelSetValidSeparator(name, false);
        // A name the tool wrote relative to its database lies beside it.
        if (name.empty() || name[0] != '/') name = AcmdGetFullPath(name, folder);
        // The type is worked out from a copy that carries the resolved name, because ResolveByNode
        // and the extension checks look at the file's folder.
        KemletFileRecord resolved = record;
        resolved.name = name;
        list.emplace_back(name, GetRecordType(resolved), ImodelFMFull, true, true);
    }
    if (withOptional)
        UpdateConstraintFileList(adb, module, revision, list, content.GetOptionalFiles(), idePALLADOR, strict, changed);
}

// Prunes entries the tool no longer reads and adds the constraint files the list lacks. It sets
// `changed` on any edit and never clears it, so a caller can pass one flag through several steps.
void itoolPalladorImpl::UpdateConstraintFileList(const ImodelFileName& adb, ImodelModule* module,
                                                 ImodelRevContextImpl* revision, std::deque<IfileObject>& list,
                                                 const std::vector<KemletOptionalFile>& optional,
                                                 ImodelFunctionType type, bool strict, bool& changed)
{
    // Which database the revision uses, when the user chose one.
    ImodelContextImpl* context = module ? module->GetContext() : nullptr;
    ImodelRevContextImpl* own = context && revision ? context->FindRevisionEx(revision) : nullptr;
    bool usesValidDatabase = false;
    bool usesThisDatabase = false;
    if (own) {
        const auto used = own->GetUsedFile(zorpaFT_ADB);
        usesValidDatabase = own->IsValidUsedFile(used);
        usesThisDatabase = usesValidDatabase && used->GetFullFileName() == adb;
    }

    // When the revision's valid used database is `adb` itself, the constraint files are those of
    // that database; otherwise all of the tool type's files are taken.
    Entries constraints;
    if (usesThisDatabase)
        ItoolGetAllTCFForAdb(adb, module, revision, constraints, true);
    else
        ItoolGetAllTCF(type, module, revision, constraints, true, nullptr);

    std::deque<IfileObject> childConstraints;
    const bool componentConstraints = ImodelUserMustPassComponentConstraints();
    // Constraints of child units are gathered only when ImodelUserMustPassComponentConstraints
    // holds and a module is given.
    if (componentConstraints && module) {
        ImodelGetAssociatedCstrsFtor select(type, module);
        ImodelGetChildAssociatedFiles2(module, select, childConstraints, &type, nullptr, false);
    }

    const IprocessFlow* flow = module ? Imodel::GetInstance().GetProcessManager()->GetFlowForModule(module) : nullptr;
    const auto nodeOf = [flow](const IfileObject& file) {
        return flow ? flow->GetFileObject(file.GetFileSpecificType()) : nullptr;
    };

    // Pruning: what the tool no longer reads leaves the list.
    const IprocessToolObject* tool = flow ? flow->GetToolObject(type) : nullptr;
    // Pruning runs only with a revision, a valid used database and a tool in the flow; otherwise
    // nothing is removed.
    if (revision && usesValidDatabase && tool) {
        std::vector<IprocessFileObject*> inputs;
        tool->GetAllUsedInputFiles(inputs, module, revision);
        const auto dropped = std::remove_if(list.begin(), list.end(), [&](const IfileObject& entry) {
            const IprocessFileObject* node = nodeOf(entry);
            // An entry is kept when it has no flow node or is among the tool's used inputs. Any
            // other entry is dropped unless `strict` is set, it is one of `constraints`, and its
            // node is used for the tool. With `strict` false, every node-backed entry that is not
            // an input goes.
            if (!node || std::find(inputs.begin(), inputs.end(), node) != inputs.end()) return false;
            return !(strict && Contains(constraints, entry) &&
                     node->IsConstraintFileUsedForTool(module, revision, type));
        });
        if (dropped != list.end()) {
            list.erase(dropped, list.end());
            changed = true;
        }
    }

    // Adding: the tool constraint files the list lacks, sparing the
    // optional files the user turned off.
    for (const Entry& file : constraints) {
        if (Contains(list, *file)) continue;
        const std::string full = file->GetFullFileName().GetString();
        const auto record = std::find_if(optional.begin(), optional.end(), [&full](const KemletOptionalFile& each) {
            return KemletIsOptionalSameFileName(each.name, full);
        });
        const IprocessFileObject* node = nodeOf(*file);
        bool add = false;
        // With no optional record, a file is added when it has no node or its node is used by
        // default. With a record whose flag is 0, it is added unless `strict` is set and its node
        // is not used for the tool. Any other flag keeps it out.
        if (record == optional.end())
            add = !node || node->IsConstraintFileUsedByDefault(module, revision, type);
        else if (record->flag == 0)
            add = !(strict && node && !node->IsConstraintFileUsedForTool(module, revision, type));
        if (!add) continue;
        ItoolInsertInDefaultPos(*file, list, module);
        changed = true;
    }
    // Child-unit constraints are added whenever they are missing; neither optional flags nor
    // `strict` apply to them.
    for (const IfileObject& file : childConstraints) {
        if (Contains(list, file)) continue;
        ItoolInsertInDefaultPos(IfileObjectEx(file, true), list, module);
        changed = true;
    }
}

// Fills `list` with the files the tool reads by default for the given flow nodes. It returns false
// when module or revision is missing, or when `nodes` is empty or starts with null; null nodes
// later on are skipped.
bool itoolPalladorImpl::GetDefaultInputFiles(std::deque<IfileObject>& list,
                                             const std::vector<IprocessFileObject*>& nodes, ImodelModule* module,
                                             ImodelRevContextImpl* revision, bool withConstraints)
{
    if (!module || !revision || nodes.empty() || !nodes.front()) return false;
    for (const IprocessFileObject* node : nodes) {
        if (!node) continue;
        // An HDL node stands for all of the module's HDL sources, and a structural module
        // contributes none.
        if (node->GetFileType() == zorpaFT_HDL) {
            if (module->IsStructural()) continue;
            ImodelModule::FileEntries sources;
            ImodelGetHdlFileNames(sources, module, idePALLADOR, nullptr, false);
            for (const Entry& source : sources)
                if (source) list.push_back(*source);
        } else if (const Entry file = node->GetFileManagerObject(module, revision, true, false, true)) {
            list.push_back(*file);
        }
    }
    if (withConstraints) {
        std::deque<IfileObject> constraints;
        GetDefaultConstraintFiles(constraints, module, revision);
        // Constraint files go after every input, in the order GetDefaultConstraintFiles placed
        // them.
        list.insert(list.end(), constraints.begin(), constraints.end());
    }
    return true;
}

// Appends the tool's constraint files that are in the project and used by default, each placed by
// ItoolInsertInDefaultPos.
void itoolPalladorImpl::GetDefaultConstraintFiles(std::deque<IfileObject>& out, ImodelModule* module,
                                                  ImodelRevContextImpl* revision)
{
    Entries constraints;
    ItoolGetAllTCF(idePALLADOR, module, revision, constraints, true, nullptr);
    const IprocessFlow* flow = Imodel::GetInstance().GetProcessManager()->GetFlowForModule(module);
    for (const Entry& file : constraints) {
        if (!file->IsFileInProject()) continue;
        // A user's constraint file has no node of its own: it is used.
        const IprocessFileObject* node = flow ? flow->GetFileObject(file->GetFileSpecificType()) : nullptr;
        if (node && !node->IsConstraintFileUsedByDefault(module, revision, idePALLADOR)) continue;
        ItoolInsertInDefaultPos(*file, out, module);
    }
}
