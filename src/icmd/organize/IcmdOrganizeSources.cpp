// organize_sources: the module's customized list of HDL sources for
// synthesis or simulation, stored in use or beside the computed one.
#include "icmd/organize/IcmdOrganizeSources.h"

#include "src/icmd/icmdManagers.h"
#include "src/icmd/organize/icmdOrganizeLists.h"

#include "icmd/organize/IcmdOrganizeFilesVisitor.h"
#include "ifile/IfileFunctions.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelHierarchyFiles.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/names/ImodelMessages.h"

IcmdOrganizeSources::IcmdOrganizeSources(bool selfTest)
    : IcmdOrganizeFilesBase(selfTest), m_module(this, false, false),
      m_tool(this, true, ideHDLEDITOR, &IcmdToolTypeArg::OrganizeSourcesSupported)
{
    // The use-default parameter exists only outside self test.
    if (!selfTest) CreateUseDefaultParam();
}

IcmdOrganizeSources::~IcmdOrganizeSources() = default;

void IcmdOrganizeSources::SetParams(ImodelFunctionType tool, ImodelModule* module)
{
    m_module.SetObject(module);
    m_tool.SetObject(tool);
}

AcmdEnum::Result IcmdOrganizeSources::checkParams()
{
    // The flag is reset on each check, so the dependency circles of the computed list are reported
    // once per run of the command.
    m_circlesTold = false;
    if (!m_module.GetObject()) {
        // The root module is taken only when no module was given. If the design has no root, the
        // module stays unset and the base check sees it so.
        if (ImodelModule* root = icmdDesign().GetRootModule()) m_module.SetObject(root);
    }
    const AcmdEnum::Result result = IcmdOrganizeFilesBase::checkParams();
    // The base check runs first. An unsupported tool then fails whatever its result was.
    if (!IcmdToolTypeArg::OrganizeSourcesSupported(GetToolType())) {
        ImodelDisplayNO_CUSTOM_SOURCES_MSG(IcmdToolTypeArg::GetStringForTool(GetToolType()).c_str());
        return AcmdEnum::Failure;
    }
    return result;
}

void IcmdOrganizeSources::Accept(IcmdOrganizeFilesVisitor& visitor)
{
    switch (GetToolType()) {
    case ideSYNTHESIS:
        visitor.VisitSynthesisSources(*this);
        break;
    case ideSIMULATION:
        visitor.VisitSimulationSources(*this);
        break;
    default:
        visitor.VisitOtherSources(*this);
        break;
    }
}

ImodelModule* IcmdOrganizeSources::GetModule() const { return m_module.GetObject(); }

ImodelFunctionType IcmdOrganizeSources::GetToolType() const { return m_tool.GetObject(); }

void IcmdOrganizeSources::GetCurrentFileList(Entries& out, bool)
{
    out.clear();
    ImodelModule* module = GetModule();
    if (!module) return;
    // A customized list is returned as stored, so no circles are reported for it. The computed HDL
    // list is read only when the module has none for this tool.
    if (module->GetCustomizedFileList(GetToolType(), out)) return;
    ImodelGetHdlFileNames(out, module, GetToolType(), nullptr, false);
    // The list is in its order already: this only tells of its circles.
    if (!m_circlesTold && !ReplacesCurrentList()) {
        m_circlesTold = true;
        ImodelOrderForCompiling(out, 0, true);
    }
}

void IcmdOrganizeSources::GetDefaultFileList(Entries& out)
{
    out.clear();
    ImodelModule* module = GetModule();
    if (!module) return;
    // Customized-list use is switched off only for the computation. The setting that the call
    // returned is put back after it, so the module's state is unchanged.
    const bool used = module->SetUseCustomizedFileList(GetToolType(), false);
    ImodelGetHdlFileNames(out, module, GetToolType(), nullptr, false);
    module->SetUseCustomizedFileList(GetToolType(), used);
}

void IcmdOrganizeSources::GetListInEffect(Entries& out) const
{
    out.clear();
    // The list the tool receives as things stand, whichever list the module's setting puts in use.
    if (ImodelModule* module = GetModule()) ImodelGetHdlFileNames(out, module, GetToolType(), nullptr, false);
}

bool IcmdOrganizeSources::IsUsingDefaultList()
{
    const ImodelModule* module = GetModule();
    return !module || !module->UseCustomizedFileList(GetToolType());
}

void IcmdOrganizeSources::GetAllowedFileList(Entries& out)
{
    out.clear();
    icmdFiles().GetFilesOfSpecificType(zorpaFT_HDL, out, 0, nullptr);
}

IcmdOrganizeSources::Entry IcmdOrganizeSources::FindAllowedFile(const Entry& file)
{
    return icmdFiles().GetFileOfSpecificType(*file, zorpaFT_HDL, 0, nullptr);
}

bool IcmdOrganizeSources::ApplyNewFileList(const Entries& list, const ImodelOptionalFiles&)
{
    ImodelModule* module = GetModule();
    if (!module) return false;
    const ImodelFunctionType tool = GetToolType();
    const bool useDefault = GetUseDefault();
    bool sameAsDefault = false;
    // A list equal to the computed one, given with use-default, removes the customized list
    // instead of storing a copy of it.
    if (useDefault) {
        Entries computed;
        GetDefaultFileList(computed);
        sameAsDefault = IfileIsSameList(list, computed);
    }
    const bool oldUse = module->UseCustomizedFileList(tool);
    Entries old;
    // Old list, use flag and list in effect are read before the change, for the comparisons that
    // follow it.
    GetCurrentFileList(old, true);
    Entries inEffect;
    GetListInEffect(inEffect);
    if (sameAsDefault)
        module->RemoveCustomizedFileList(tool);
    else
        module->SetCustomizedFileList(!useDefault, tool, list);
    // Saving is needed when the use flag flips or the stored list differs from the old one, even
    // if the tool's input stays the same.
    if (module->UseCustomizedFileList(tool) != oldUse || !IfileIsSameList(old, list)) icmdDesign().SetNeedSave(true);
    // The tool's results were made from the files it received.
    Entries nowInEffect;
    GetListInEffect(nowInEffect);
    // A list stored beside the computed one, with the computed list still in effect, leaves the
    // tool's inputs untouched and tells nothing.
    if (!IfileIsSameList(inEffect, nowInEffect)) icmdOrganizeLists::ToolInputsChanged(tool, module);
    return true;
}

// Any source file may leave the list; no file is fixed.
bool IcmdOrganizeSources::CanBeRemoved(const Entry&, bool) { return true; }

void IcmdOrganizeSources::GetOptionalFileList(Entries, ImodelOptionalFiles&) {}

std::string IcmdOrganizeSources::GetAssociateToWhat() { return icmdOrganizeLists::ModuleNameOrThisModule(GetModule()); }

// Nothing of the current list is carried over, so the requested list replaces it whole.
void IcmdOrganizeSources::UpdateActualListForNew(Entries& current, const Entries&) { current.clear(); }

bool IcmdOrganizeSources::IsNewFileListValid(const Entries&, void*) { return true; }
