/*
 * Answers tool questions for a module's process flow: whether a tool is enabled, which tool made a
 * file, where a constraint file goes in an ordered list, and which constraint files a tool takes.
 * All default positions come from one rule, ChooseDefaultPosition, applied either to a fresh scan
 * by DefaultPosition or to per-kind positions that ItoolDefaultPosList keeps up to date.
 * ItoolGetAllTCF gathers a tool's files from flow nodes and child modules, then filters them by
 * the tool's extensions. ItoolUpdateToolConstraintFileList has the Pallador tool refresh the file
 * lists of the design databases of one module and revision.
 */
#include "itool/ItoolFunctions.h"

#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfilePredecessorObject.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelHierarchyFiles.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelModuleTypes.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "imodel/views/ImodelContextImpl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessFlow.h"
#include "iprocess/IprocessManager.h"
#include "iprocess/IprocessToolObject.h"
#include "itool/ItoolConstraintsManager.h"
#include "itool/ItoolCoreTools.h"
#include "itool/ItoolPallador.h"
#include "itool/ItoolWithConstraints.h"
#include "itool/QuorlaneCoreToolManager.h"
#include "src/itool/itoolCreator.h"
#include "src/itool/itoolNames.h"
#include "src/itool/itoolProject.h"

#include <vy/IComponent.h>

#include <algorithm>

namespace {

using Entry = boost::shared_ptr<IfileObjectEx>;
using Entries = std::vector<Entry>;

IprocessToolObject* ToolNode(ImodelFunctionType tool, ImodelModule* module)
{
    IprocessFlow* flow = itoolProcesses().GetFlowForModule(module);
    // Returns null when the module has no flow or the flow has no node for the tool.
    return flow ? flow->GetToolObject(tool) : nullptr;
}

ImodelRevContextImpl* CurrentRevision(ImodelModule* module)
{
    // Returns null for a null module or one without a context.
    return module && module->GetContext() ? module->GetContext()->GetCurRevContext() : nullptr;
}

bool IsFlowConstraintLevel(int level)
{
    // Only these two levels are gathered from flow nodes by ItoolGetAllTCF.
    return level == imodelConstraintFlowSynthesis || level == imodelConstraintFlowPhysicalSynthesis;
}

// The rule of ItoolGetDefaultPosT, given where the list holds its first
// element of a higher kind and its last element of the file's kind (`end`
// for none): a file of the other kind goes to the end; else before that
// higher element; else right after the last of its kind; else to the end.
template <class Position>
Position ChooseDefaultPosition(int kind, Position firstHigher, Position lastSame, Position end)
{
    if (kind == imodelConstraintFlowOther) return end;
    if (firstHigher != end) return firstHigher;
    if (lastSame != end) return std::next(lastSame);
    return end;
}

// The position ItoolGetDefaultPosT describes, over the kinds of a list.
template <class List, class KindOf>
std::size_t DefaultPosition(int kind, const List& list, KindOf kindOf)
{
    // Other-kind files and empty lists both give the end without a scan.
    if (kind == imodelConstraintFlowOther || list.empty()) return list.size();
    std::vector<int> kinds;
    kinds.reserve(list.size());
    for (const auto& element : list) kinds.push_back(kindOf(element));
    // Inserting kind 1 into kinds [0, 1, 1, 2] finds the higher element at 3 and returns 3. Into
    // [0, 1, 0] there is none; the last 1 is at 1, so the result is 2. Into [0, 0] the result is
    // the end, 2.
    const auto higher = std::find_if(kinds.begin(), kinds.end(), [kind](int each) { return each > kind; });
    const auto same = std::find(kinds.rbegin(), kinds.rend(), kind);
    // A reverse iterator's base points one past its element, hence std::prev; `last` stays end()
    // when the kind is absent, as ChooseDefaultPosition expects.
    const auto last = same == kinds.rend() ? kinds.end() : std::prev(same.base());
    return static_cast<std::size_t>(ChooseDefaultPosition(kind, higher, last, kinds.end()) - kinds.begin());
}

// Names each node's file after the input of one design database.
class AdbFileFtor : public ItoolGetTCFFileFtor {
public:
    AdbFileFtor(const IfileObject* input, int revisionNumber) : m_input(input), m_revision(revisionNumber) {}
    Entry operator()(IprocessFileObject* node, bool flag) const override
    {
        // Without a node or an input file the functor gives an empty entry, which ItoolGetAllTCF
        // skips.
        if (!node || !m_input) return Entry();
        // The name is the input file's basis for the node's file type, at the database's revision
        // number; the boolean is passed negated, as ItoolGetAllTCF does in its own lookup.
        return node->GetFileManagerObject(node->GetBasisName(*m_input, node->GetFileType()), m_revision, !flag);
    }

private:
    const IfileObject* m_input;
    int m_revision;
};

}  // namespace

// --- tool enabling ----------------------------------------------------------------------

bool ItoolIsToolEnabled(ImodelFunctionType tool, ImodelModule* module)
{
    const IprocessToolObject* node = ToolNode(tool, module);
    // Also false when the module has no flow or the flow lacks the tool.
    return node && node->IsToolEnable(module);
}

bool ItoolIsToolEnabled(ImodelFunctionType tool)
{
    return ItoolIsToolEnabled(tool, Imodel::GetInstance().GetDesignManager()->GetRootModule());
}

bool ItoolIsToolEnabled(ImodelFunctionType tool, ImodelModule* module, zorpaFileManagerTypes fileType)
{
    if (!ItoolIsToolEnabled(tool, module)) return false;
    // Non-null here, since the same lookup made the check above pass.
    const IprocessToolObject* node = ToolNode(tool, module);
    ImodelRevContextImpl* revision = CurrentRevision(module);
    // Returns true as soon as one used input transition has a used source of `fileType`; null
    // sources are skipped.
    for (const IprocessFileToToolTransition* input : node->GetInputTransitionsFromFiles()) {
        if (!input->IsObjectUsed(module, revision)) continue;
        const std::vector<IprocessFileObject*>& sources = input->GetFromsList();
        if (std::any_of(sources.begin(), sources.end(), [&](const IprocessFileObject* source) {
                return source && source->GetFileType() == fileType && source->IsObjectUsed(module, revision);
            }))
            return true;
    }
    return false;
}

bool ItoolIsToolEnabledForScriptExecute(ImodelFunctionType tool)
{
    if (!ItoolIsToolEnabled(tool)) return false;
    // Only simulation needs more: a root module with at least one stimulus; otherwise a message
    // naming the root is shown.
    if (tool != ideSIMULATION) return true;
    ImodelModule* root = Imodel::GetInstance().GetDesignManager()->GetRootModule();
    if (!root) return false;
    if (!root->GetStimulusList().empty()) return true;
    ImodelDisplayNO_STIMULUS_ASSOCIATED_MSG(root->GetName().c_str());
    return false;
}

// --- who made a file ----------------------------------------------------------------------

std::string itoolCreatorOfNode(const IprocessFileObject& node)
{
    // Other tools give an empty string; the first tool in the node's producing-tool list that is
    // physical synthesis or synthesis decides the name.
    if (!node.IsOptionalConstraintFile()) return std::string();
    std::vector<IprocessToolObject*> tools;
    node.AddFromToolsList(tools);
    for (const IprocessToolObject* tool : tools) {
        if (tool->GetToolType() == idePHYSYNTH) return "DAVIRI";
        if (tool->GetToolType() == ideSYNTHESIS) return "Synplify";
    }
    return std::string();
}

void ItoolCreatedBy(const IfileObjectEx& file, ImodelModule* module, std::string& creator, std::string& parentName)
{
    // Both outputs are reset first. The creator is then refined in order, later steps winning: a
    // flow node's tool, then a core tool manager for a core sub-file, then a block-design
    // component; parentName falls back to the creator.
    creator = "User";
    parentName.clear();
    if (const IprocessFileObject* node = itoolProcesses().GetFileObject(file.GetFileSpecificType(), module)) {
        const std::string tool = itoolCreatorOfNode(*node);
        if (!tool.empty()) creator = tool;
    }
    zorpaFileManagerTypes coreType = zorpaFT_UNKNOWN;
    if (ItoolIsCoreSubFile(file, coreType)) {
        if (QuorlaneCoreToolManager* manager = Imodel::GetInstance().GetCoreToolManager(coreType))
            creator = manager->GetToolName();
        // A file of a block-design component belongs to that component,
        // made by the kind of component it is.
        if (VyIfaces::IComponent* component = file.GetTopParentComponent()) {
            parentName = component->GetComponentID().name;
            creator = VyIfaces::GetModuleTypeName(component->GetModuleType());
        }
    }
    if (parentName.empty()) parentName = creator;
}

// --- default positions ---------------------------------------------------------------------

int GetOrderType::operator()(const IfileObject& file) const
{
    // A plain file is wrapped (second argument true) so that both overloads compute the kind the
    // same way.
    return IfileObjectEx(file, true).GetOrderFileType(m_module);
}

int GetOrderType::operator()(const IfileObjectEx& file) const { return file.GetOrderFileType(m_module); }

std::size_t ItoolGetDefaultPosT(const IfileObjectEx& file, const std::deque<IfileObject>& list, ImodelModule* module)
{
    const GetOrderType order(module);
    return DefaultPosition(order(file), list, [&order](const IfileObject& element) { return order(element); });
}

std::size_t ItoolGetDefaultPos(const IfileObjectEx& file, const Entries& list, ImodelModule* module)
{
    const GetOrderType order(module);
    return DefaultPosition(order(file), list, [&order](const Entry& element) {
        // A null entry counts as the other kind.
        return element ? order(*element) : static_cast<int>(imodelConstraintFlowOther);
    });
}

void ItoolInsertInDefaultPos(const IfileObjectEx& file, std::deque<IfileObject>& list, ImodelModule* module)
{
    const std::size_t position = ItoolGetDefaultPosT(file, list, module);
    // The whole list is scanned on each call; ItoolDefaultPosList avoids the rescan when many
    // files are inserted.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), static_cast<const IfileObject&>(file));
}

void ItoolInsertInDefaultPos(const Entry& file, Entries& list, ImodelModule* module)
{
    // A null file is not inserted.
    if (!file) return;
    const std::size_t position = ItoolGetDefaultPos(*file, list, module);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), file);
}

ItoolDefaultPosList::ItoolDefaultPosList(const Entries& list, ImodelModule* module) : m_order(module)
{
    // end() marks a kind that has no first-higher or last-same element yet.
    m_firstHigher.fill(m_elements.end());
    m_lastSame.fill(m_elements.end());
    // The given list keeps its own order and is not re-sorted; each element is appended, and the
    // per-kind positions are updated as if it had been inserted at the end.
    for (const Entry& file : list) {
        const int kind = file ? m_order(*file) : static_cast<int>(imodelConstraintFlowOther);
        Added(m_elements.insert(m_elements.end(), Element(file, KindIndex(kind))));
    }
}

int ItoolDefaultPosList::KindIndex(int kind)
{
    // Kinds outside [0, kKinds) are treated as the other kind, so they index the per-kind arrays
    // only through that kind.
    return kind >= 0 && kind < kKinds ? kind : static_cast<int>(imodelConstraintFlowOther);
}

void ItoolDefaultPosList::Insert(const Entry& file)
{
    if (!file) return;
    const int kind = KindIndex(m_order(*file));
    // Makes the same choice as DefaultPosition, but from stored positions, without a scan.
    const Position at = ChooseDefaultPosition(kind, m_firstHigher[kind], m_lastSame[kind], m_elements.end());
    Added(m_elements.insert(at, Element(file, kind)));
}

void ItoolDefaultPosList::Added(Position added)
{
    const int kind = added->second;
    // A file goes before the first element of a higher kind, or after every
    // element of its kind and below: it becomes the first higher element of
    // a lower kind only when it stands right before that kind's former one,
    // or when the list had none.
    const Position next = std::next(added);
    // With kinds [0, 2] and a new 1, the new element goes before the 2, so firstHigher[0], which
    // was the 2, becomes the new element, while firstHigher[1] stays the 2.
    for (int lower = 0; lower < kind; ++lower)
        if (m_firstHigher[lower] == m_elements.end() || m_firstHigher[lower] == next) m_firstHigher[lower] = added;
    // lastSame is kept only while the kind has no higher element; once one exists,
    // ChooseDefaultPosition uses firstHigher and never reads lastSame.
    if (m_firstHigher[kind] == m_elements.end()) m_lastSame[kind] = added;
}

std::vector<ItoolDefaultPosList::Entry> ItoolDefaultPosList::GetList() const
{
    Entries list;
    list.reserve(m_elements.size());
    // Entries come out in list order, nulls included.
    for (const Element& element : m_elements) list.push_back(element.first);
    return list;
}

// --- tool constraint files -------------------------------------------------------------------

void ItoolGetAllTCF(ImodelFunctionType tool, ImodelModule* module, ImodelRevContextImpl* revision, Entries& out,
                    bool flag, const ItoolGetTCFFileFtor* ftor)
{
    ItoolWithConstraints* constraints = ItoolConstraintsManager::GetTool(tool);
    int highestLevel = imodelConstraintFlowOther;
    // An unregistered tool, or one that reports no file kind, leaves `out` untouched; otherwise
    // the reported kind is the highest flow level taken.
    if (!constraints || !constraints->GetToolFileKind(highestLevel)) return;
    if (module && revision) {
        if (const IprocessFlow* flow = itoolProcesses().GetFlowForModule(module)) {
            for (IprocessFileObject* node : flow->GetFileObjects()) {
                const int level = node->GetOptionalConstraintFileLevel();
                // Flow nodes are taken only at a synthesis level no higher than the tool's, and
                // only when used in this revision.
                if (!IsFlowConstraintLevel(level) || level > highestLevel || !node->IsObjectUsed(module, revision))
                    continue;
                Entry file =
                    ftor ? (*ftor)(node, flag) : node->GetFileManagerObject(module, revision, !flag, false, true);
                if (file) out.push_back(std::move(file));
            }
        }
    }
    // When users must pass component constraints, files associated with child modules are not
    // gathered.
    if (module && !ImodelUserMustPassComponentConstraints()) {
        ImodelGetAssociatedCstrsFtor select(tool, module);
        std::deque<IfileObject> associated;
        ImodelGetChildAssociatedFiles2(module, select, associated, &tool, nullptr, false);
        Entries files;
        IfileManagerGetRealObjects(associated, files, false);
        out.insert(out.end(), files.begin(), files.end());
    }
    // The filter runs over all of `out`, including entries it held before the call.
    ItoolRemoveUnsupportedCstrs(out, tool);
}

void ItoolGetAllTCFForAdb(const ImodelFileName& adb, ImodelModule* module, ImodelRevContextImpl* revision, Entries& out,
                          bool flag)
{
    ItoolPallador* pallador = Imodel::GetInstance().GetPalladorTool();
    if (!pallador) return;
    const IfileObject database = itoolFileOf(adb, zorpaFT_ADB);
    std::deque<IfileObject> listed;
    std::string designName;
    pallador->GetFileListString(database, listed, designName);
    const std::vector<zorpaFileManagerTypes> inputTypes = IfilePredecessorObjectAdb::GetAllAdbInputTypes();
    // The first listed file whose type is one of the database's input types is the input; without
    // one the functor yields nothing, so only associated files remain.
    const auto input = std::find_if(listed.begin(), listed.end(), [&](const IfileObject& file) {
        return std::find(inputTypes.begin(), inputTypes.end(), file.GetFileSpecificType()) != inputTypes.end();
    });
    const AdbFileFtor ftor(input == listed.end() ? nullptr : &*input, database.GetRevNum());
    ItoolGetAllTCF(idePALLADOR, module, revision, out, flag, &ftor);
}

void ItoolRemoveUnsupportedCstrs(Entries& files, ImodelFunctionType tool)
{
    ItoolWithConstraints* constraints = ItoolConstraintsManager::GetTool(tool);
    // Without a registered tool nothing is removed, not even null entries.
    if (!constraints) return;
    std::vector<std::string> extensions;
    constraints->GetDefaultExtensions(extensions);
    // Null entries and files whose extension matches none of the tool's defaults, compared
    // case-insensitively, are dropped; a tool listing no extensions empties the list.
    std::erase_if(files, [&extensions](const Entry& file) {
        if (!file) return true;
        const std::string extension = file->GetExt();
        return std::none_of(extensions.begin(), extensions.end(),
                            [&](const std::string& each) { return ImodelIsSameStrNoCase(each, extension); });
    });
}

void ItoolCreateNewFileStatesVector(ImodelFunctionType tool, ImodelModule* module, ImodelRevContextImpl* revision,
                                    const std::deque<IfileObject>& used, ImodelOptionalFiles& out)
{
    Entries files;
    ItoolGetAllTCF(tool, module, revision, files, true, nullptr);
    for (const Entry& file : files) {
        // Entries here are never null, because ItoolGetAllTCF either adds nothing or filters nulls
        // out; a file counts as used when it equals an entry of `used`.
        const bool isUsed = std::find(used.begin(), used.end(), *file) != used.end();
        out.emplace_back(file->GetFullFileName().GetString(), isUsed ? OptionalFileUsed : OptionalFileNotUsed);
    }
}

void ItoolUpdateToolConstraintFileList(ImodelModule* module, ImodelRevContextImpl* revision, bool, bool strict,
                                       bool thisDatabaseOnly)
{
    // The revision leaves the waiting list first, even when no Pallador tool is there to refresh
    // it; only its first occurrence is erased. The unnamed boolean is ignored.
    if (std::vector<ImodelRevContextImpl*>* waiting = ItoolPallador::GetConstraintFilesNeeded()) {
        const auto found = std::find(waiting->begin(), waiting->end(), revision);
        if (found != waiting->end()) waiting->erase(found);
    }
    Imodel& model = Imodel::GetInstance();
    ItoolPallador* pallador = model.GetPalladorTool();
    if (!pallador) return;
    ImodelFileName own;
    if (ItoolGetAdbFileName(module, revision, own, ImodelFMFull, false, true))
        pallador->RefreshFileList(own, module, revision, strict);
    // With thisDatabaseOnly set, only the revision's own database is refreshed.
    if (thisDatabaseOnly) return;
    Entries databases;
    model.GetFileManager()->GetFilesOfSpecificType(zorpaFT_ADB, databases, 0, nullptr);
    for (const Entry& database : databases) {
        ImodelModule* itsModule = nullptr;
        ImodelRevContextImpl* itsRevision = nullptr;
        // Only databases of the same module and revision are refreshed, and the own name is
        // skipped so that it is not refreshed twice.
        if (!database->GetModuleAndContext(itsModule, itsRevision) || itsModule != module || itsRevision != revision)
            continue;
        const ImodelFileName name = database->GetFullFileName();
        if (name != own) pallador->RefreshFileList(name, module, revision, strict);
    }
}

// --- design databases ----------------------------------------------------------------------

bool ItoolGetAdbFileName(ImodelModule* module, ImodelRevContext* revision, ImodelFileName& out,
                         ImodelFMStringFileType form, bool existingOnly, bool numbered)
{
    if (!module || !revision) return false;
    const IprocessFileObject* node = itoolProcesses().GetFileObject(zorpaFT_ADB, module);
    // existingOnly is passed negated; a missing module, revision or flow node gives false.
    return node && node->GetFlowFileName(out, module, revision, form, !existingOnly, numbered);
}
