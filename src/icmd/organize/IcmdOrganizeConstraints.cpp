// organize_constraints: the constraint files a tool with constraint lists
// receives for a module in one place-and-route view.
#include "icmd/organize/IcmdOrganizeConstraints.h"

#include "src/icmd/icmdManagers.h"
#include "src/icmd/organize/icmdOrganizeLists.h"

#include "icmd/organize/IcmdOrganizeFilesVisitor.h"
#include "ifile/IfileFunctions.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFilterParent.h"
#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelHierarchyFiles.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/design/ImodelModuleTypes.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/views/ImodelContextImpl.h"
#include "imodel/views/ImodelRevContextImpl.h"
#include "iprocess/IprocessFileObject.h"
#include "itool/ItoolConstraintsManager.h"
#include "itool/ItoolFunctions.h"
#include "itool/ItoolWithConstraints.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Appends the files of `more` that `out` lacks.
void AppendMissing(icmdOrganizeLists::Entries& out, const icmdOrganizeLists::Entries& more)
{
    // Keys already in `out` are collected first, and insert().second is true only for a key not
    // seen yet. So a file in both lists, or twice in `more`, is appended once and `out` keeps its
    // own order. Null entries are skipped.
    std::unordered_set<std::string> listed = icmdOrganizeLists::KeysOf(out);
    for (const icmdOrganizeLists::Entry& file : more)
        if (file && listed.insert(icmdOrganizeLists::KeyOf(file)).second) out.push_back(file);
}

}  // namespace

IcmdOrganizeConstraints::IcmdOrganizeConstraints(bool selfTest)
    : IcmdOrganizeFilesBase(selfTest), m_view(this, false, false),
      m_tool(this, true, ideHDLEDITOR, &IcmdToolTypeArg::OrganizeConstraintsSupported)
{
}

IcmdOrganizeConstraints::~IcmdOrganizeConstraints() = default;

void IcmdOrganizeConstraints::SetParams(ImodelFunctionType tool, ImodelModule* module, ImodelRevContextImpl* view)
{
    m_view.SetObject(module, view);
    m_tool.SetObject(tool);
}

ItoolWithConstraints* IcmdOrganizeConstraints::GetManager() const
{
    return ItoolConstraintsManager::GetTool(GetToolType());
}

ImodelModule* IcmdOrganizeConstraints::GetModule() const { return m_view.GetModule(); }

ImodelRevContextImpl* IcmdOrganizeConstraints::GetView() const { return m_view.GetObject(); }

ImodelFunctionType IcmdOrganizeConstraints::GetToolType() const { return m_tool.GetObject(); }

std::string IcmdOrganizeConstraints::GetToolKeyword() const { return IcmdToolTypeArg::GetStringForTool(GetToolType()); }

// A throwaway command, built outside self test, answers the question. It is true as soon as the
// allowed list has a file. Otherwise it falls back to the current list read for test, which for
// Pallador leaves out the module's flow-source files.
bool IcmdOrganizeConstraints::HasConstraintFiles(ImodelFunctionType tool, ImodelModule* module,
                                                 ImodelRevContextImpl* view)
{
    IcmdOrganizeConstraints command(false);
    command.SetParams(tool, module, view);
    Entries files;
    command.GetAllowedFileList(files);
    if (!files.empty()) return true;
    command.GetCurrentFileList(files, true);
    return !files.empty();
}

void IcmdOrganizeConstraints::TakeDefaultModuleAndView()
{
    // With no module, the design's root is taken and no view is set yet. The next step then gives
    // the module its context's current view. Both initCmdTempObjects and checkParams call this, so
    // each sees the same module and view.
    if (!m_view.GetModule()) m_view.SetObject(icmdDesign().GetRootModule(), nullptr);
    ImodelModule* module = m_view.GetModule();
    if (module && module->GetContext() && !m_view.GetObject())
        m_view.SetObject(module, module->GetContext()->GetCurRevContext());
}

AcmdEnum::Result IcmdOrganizeConstraints::initCmdTempObjects()
{
    // The list read here is the one the command will organize.
    TakeDefaultModuleAndView();
    // For Pallador, a current file outside the project lifts the file argument's
    // must-be-in-project rule. The nulls are already erased by GetCurrentFileList, so the
    // dereference below does not see them.
    if (GetToolType() == idePALLADOR) {
        Entries current;
        GetCurrentFileList(current, false);
        // Such files could not be named otherwise, nor taken out of the list.
        const bool outsider =
            std::any_of(current.begin(), current.end(), [](const Entry& file) { return !file->IsFileInProject(); });
        if (outsider) GetFileArg().SetMustBeInProject(false);
    }
    return IcmdOrganizeFilesBase::initCmdTempObjects();
}

AcmdEnum::Result IcmdOrganizeConstraints::checkParams()
{
    TakeDefaultModuleAndView();
    // The base check runs first so its own messages are shown. A missing constraints manager then
    // fails whatever the base result was.
    const AcmdEnum::Result result = IcmdOrganizeFilesBase::checkParams();
    if (!GetManager()) {
        ImodelDisplayNO_CONSTRAINTS_MANAGER_MSG(GetToolKeyword().c_str());
        return AcmdEnum::Failure;
    }
    return result;
}

void IcmdOrganizeConstraints::Accept(IcmdOrganizeFilesVisitor& visitor)
{
    // Only physical synthesis, synthesis and Pallador have visits of their own. Every other tool
    // type goes to VisitOtherConstraints.
    switch (GetToolType()) {
    case idePHYSYNTH:
        visitor.VisitPhySynthesisConstraints(*this);
        break;
    case ideSYNTHESIS:
        visitor.VisitSynthesisConstraints(*this);
        break;
    case idePALLADOR:
        visitor.VisitPalladorConstraints(*this);
        break;
    default:
        visitor.VisitOtherConstraints(*this);
        break;
    }
}

void IcmdOrganizeConstraints::GetCurrentFileList(Entries& out, bool forTest)
{
    out.clear();
    ItoolWithConstraints* tool = GetManager();
    if (!tool) return;
    tool->GetConstraintFiles(out, GetModule(), GetView());
    // Null entries the tool hands back are erased before any caller dereferences them.
    std::erase_if(out, [](const Entry& file) { return !file; });
    // Flow-source files are dropped only when the list is read for test and the tool is Pallador.
    // A normal read keeps them.
    if (!forTest || GetToolType() != idePALLADOR) return;
    ImodelModule* module = GetModule();
    std::erase_if(out,
                  [module](const Entry& file) { return file->GetOrderFileType(module) == imodelConstraintFlowSource; });
}

void IcmdOrganizeConstraints::GetDefaultFileList(Entries&) {}

bool IcmdOrganizeConstraints::IsUsingDefaultList() { return false; }

void IcmdOrganizeConstraints::GetAllowedFileList(Entries& out)
{
    out.clear();
    ImodelModule* module = GetModule();
    ImodelFunctionType tool = GetToolType();
    // The list is built in steps. First come the project's constraint-group files with no parent
    // or specific to the module. Next, if the user must pass them, the module's child component
    // constraints are added. Then the tool's own files are added. Last, files the constraints
    // manager does not support, or that serve neither all tools nor this one, are removed.
    const IfileManagerFilterNoParentORModuleSpecificFiles ownOrGeneral(module);
    icmdFiles().GetFilesOfGlobalType(zorpaFT_GROUP_CONSTRAINT, out, 0, &ownOrGeneral);
    if (module && ImodelUserMustPassComponentConstraints()) {
        ImodelGetAssociatedCstrsFtor select(tool, module);
        std::deque<IfileObject> associated;
        ImodelGetChildAssociatedFiles2(module, select, associated, &tool, nullptr, false);
        Entries components;
        IfileManagerGetRealObjects(associated, components, true);
        AppendMissing(out, components);
    }
    Entries toolFiles;
    ItoolGetAllTCF(tool, module, GetView(), toolFiles, true, nullptr);
    AppendMissing(out, toolFiles);
    icmdModel().GetConstraintsManager().RemoveUnsupportedCstrs(out, tool);
    std::erase_if(out, [tool](const Entry& file) {
        return !file->IsUsedByAllTools() && !file->IsUsedForTool(tool, std::string(), false);
    });
}

IcmdOrganizeConstraints::Entry IcmdOrganizeConstraints::FindAllowedFile(const Entry& file)
{
    // A constraint file of the project that the first step of the allowed
    // list takes and the last two keep is in that list as this very entry
    // (the steps between only append files missing from it). Any other
    // file is left to the whole list.
    const ImodelFunctionType tool = GetToolType();
    const IfileManagerFilterNoParentORModuleSpecificFiles ownOrGeneral(GetModule());
    // A null result means the file is not a project constraint file that passes the module filter.
    // Such a file is left to the whole allowed list.
    const Entry found = icmdFiles().GetFileOfGlobalType(*file, zorpaFT_GROUP_CONSTRAINT, 0, &ownOrGeneral);
    if (!found) return Entry();
    Entries kept{found};
    icmdModel().GetConstraintsManager().RemoveUnsupportedCstrs(kept, tool);
    // An empty `kept` means the constraints manager removed the file as unsupported for this tool.
    if (kept.empty() || (!found->IsUsedByAllTools() && !found->IsUsedForTool(tool, std::string(), false)))
        return Entry();
    return found;
}

bool IcmdOrganizeConstraints::ApplyNewFileList(const Entries& list, const ImodelOptionalFiles& optional)
{
    ItoolWithConstraints* tool = GetManager();
    if (!tool) {
        ImodelDisplayNO_CONSTRAINTS_MANAGER_MSG(GetToolKeyword().c_str());
        return false;
    }
    Entries old;
    // The old list is read before the tool stores the new one; read afterwards it would already be
    // the new list. A failed store returns false without marking the design for saving.
    GetCurrentFileList(old, false);
    if (!tool->SetConstraintFiles(list, optional, GetModule(), GetView())) return false;
    if (!IfileIsSameList(old, list)) {
        icmdDesign().SetNeedSave(true);
        // The file manager is told of both the old and the new list, so it can update the files
        // that entered or left.
        icmdFiles().AddFiles(icmdOrganizeLists::SimpleObjects(old), icmdOrganizeLists::SimpleObjects(list));
        // Not every tool tells the flow itself (place and route keeps its
        // list in a file beside its database).
        icmdOrganizeLists::ToolInputsChanged(GetToolType(), GetModule());
    }
    return true;
}

bool IcmdOrganizeConstraints::CanBeRemoved(const Entry& file, bool silent)
{
    if (icmdModel().GetConstraintsManager().ConstraintCanBeRemoved(*file, GetToolType(), GetModule())) return true;
    // The silent call asks only. The message is shown just when `silent` is false.
    if (!silent)
        ImodelDisplayFIXED_CONSTRAINT_FILE_MOVED_MSG(file->GetFullFileName().c_str(), GetToolKeyword().c_str());
    return false;
}

void IcmdOrganizeConstraints::GetOptionalFileList(Entries list, ImodelOptionalFiles& out)
{
    ItoolCreateNewFileStatesVector(GetToolType(), GetModule(), GetView(), icmdOrganizeLists::SimpleObjects(list), out);
}

std::string IcmdOrganizeConstraints::GetAssociateToWhat()
{
    const ImodelRevContextImpl* view = GetView();
    // A module with no view is named generically in messages.
    return view ? view->GetName() : "this module";
}

void IcmdOrganizeConstraints::UpdateActualListForNew(Entries& current, const Entries& requested)
{
    ImodelModule* module = GetModule();
    const std::unordered_set<std::string> named = icmdOrganizeLists::KeysOf(requested);
    std::erase_if(current, [&](const Entry& file) {
        // Flow-source files are checked first and always stay, so CanBeRemoved is never asked
        // about them and shows no message. Removable files leave, since the requested list brings
        // back the ones the user wants.
        if (file->GetOrderFileType(module) == imodelConstraintFlowSource) return false;
        if (CanBeRemoved(file, true)) return true;
        // A fixed file the user did not name stays where it is, and says so.
        if (named.count(icmdOrganizeLists::KeyOf(file)) == 0) CanBeRemoved(file, false);
        return false;
    });
}

bool IcmdOrganizeConstraints::IsNewFileListValid(const Entries&, void*) { return true; }
