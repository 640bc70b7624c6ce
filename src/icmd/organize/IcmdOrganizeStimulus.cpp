// associate_stimulus: the module's stimulus files, handed to the design
// flow.
#include "icmd/organize/IcmdOrganizeStimulus.h"

#include "src/icmd/icmdManagers.h"
#include "src/icmd/organize/icmdOrganizeLists.h"

#include "icmd/organize/IcmdOrganizeFilesVisitor.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelModule.h"

// IcmdOrganizeStimulus.cpp has no overview because its first line of code carries no number.
IcmdOrganizeStimulus::IcmdOrganizeStimulus(bool selfTest) : IcmdOrganizeFilesBase(selfTest), m_module(this, true, false)
{
}

IcmdOrganizeStimulus::~IcmdOrganizeStimulus() = default;

void IcmdOrganizeStimulus::SetParams(ImodelModule* module) { m_module.SetObject(module); }

void IcmdOrganizeStimulus::Accept(IcmdOrganizeFilesVisitor& visitor) { visitor.VisitStimulus(*this); }

ImodelModule* IcmdOrganizeStimulus::GetModule() const { return m_module.GetObject(); }

ImodelFunctionType IcmdOrganizeStimulus::GetToolType() const { return ideSTIMULUS; }

void IcmdOrganizeStimulus::GetCurrentFileList(Entries& out, bool)
{
    out.clear();
    // The current list is the module's stimulus list turned into real file objects. With no module
    // the list is left empty, and the bool argument is not used.
    if (const ImodelModule* module = GetModule()) IfileManagerGetRealObjects(module->GetStimulusList(), out, true);
}

// No default list exists for stimulus files, so the output is left as the caller passed it and
// IsUsingDefaultList answers false.
void IcmdOrganizeStimulus::GetDefaultFileList(Entries&) {}

bool IcmdOrganizeStimulus::IsUsingDefaultList() { return false; }

void IcmdOrganizeStimulus::GetAllowedFileList(Entries& out)
{
    out.clear();
    // Any project file of type zorpaFT_TB_HDL may become a stimulus file.
    icmdFiles().GetFilesOfSpecificType(zorpaFT_TB_HDL, out, 0, nullptr);
}

IcmdOrganizeStimulus::Entry IcmdOrganizeStimulus::FindAllowedFile(const Entry& file)
{
    // Looks the entry up among the files of the same zorpaFT_TB_HDL type that GetAllowedFileList
    // offers.
    return icmdFiles().GetFileOfSpecificType(*file, zorpaFT_TB_HDL, 0, nullptr);
}

bool IcmdOrganizeStimulus::ApplyNewFileList(const Entries& list, const ImodelOptionalFiles&)
{
    ImodelModule* module = GetModule();
    // Fails when no module is set. Otherwise the module receives the list as plain values, and the
    // optional files are ignored.
    return module && module->SetNewStimulusList(icmdOrganizeLists::SimpleObjects(list), nullptr);
}

// Every stimulus file may be removed, whatever the flag.
bool IcmdOrganizeStimulus::CanBeRemoved(const Entry&, bool) { return true; }

void IcmdOrganizeStimulus::GetOptionalFileList(Entries, ImodelOptionalFiles&) {}

std::string IcmdOrganizeStimulus::GetAssociateToWhat()
{
    return icmdOrganizeLists::ModuleNameOrThisModule(GetModule());
}

// The actual list is emptied whatever the new list holds.
void IcmdOrganizeStimulus::UpdateActualListForNew(Entries& current, const Entries&) { current.clear(); }

// Every new list is accepted.
bool IcmdOrganizeStimulus::IsNewFileListValid(const Entries&, void*) { return true; }
