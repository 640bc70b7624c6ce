// use_file: the file a flow step works on, and the flow's questions about it.
#include "icmd/files/IcmdUseFile.h"

#include "src/icmd/icmdManagers.h"

#include "icmd/IcmdDoCommand.h"
#include "ifile/IfileManager.h"
#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "ifile/IfilePredecessorObject.h"
#include "imodel/design/ImodelDesignManager.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelSetAndRestoreModelFlagObject.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/views/ImodelContextImpl.h"
#include "imodel/views/ImodelRevContextImpl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessFlow.h"
#include "iprocess/IprocessManager.h"
#include "iprocess/IprocessToolObject.h"
#include "itool/ItoolFunctions.h"

#include <foundation/Sys.h>

#include <algorithm>
#include <tuple>

namespace {

using Entry = IcmdUseFile::Entry;
using Entries = IprocessFileObject::Entries;
using Nodes = IprocessFileObject::Nodes;

// A unit of the design's libraries, not a copy that a change keeps aside.
bool InDesign(const ImodelModule& unit)
{
    // The unit's library is found by the name the unit gives, and the unit counts only if that
    // library's set holds this very object, so a copy with the same name is refused.
    const auto library = Imodel::GetInstance().GetDesignManager()->FindLibraryByName(unit.GetDefinedInLibrary());
    return library && library->GetModules() && library->GetModules()->contains(&unit);
}

// Compares file objects by value and passes over empty entries; an empty list holds nothing.
bool HoldsFile(const Entries& files, const IfileObject& file)
{
    return std::any_of(files.begin(), files.end(), [&file](const Entry& each) { return each && *each == file; });
}

}  // namespace

// The module and revision set here are what checkParams and execDo read back; the result is the
// one the command run gives.
bool IcmdDoUseFile(bool keep, const boost::shared_ptr<IfileObjectEx>& file, ImodelModule* module,
                   ImodelRevContextImpl* revision)
{
    // A follow-up of the library's own: with the feature off it would only
    // fail, and the user who did not type it needs no word about the option.
    if (!file || !ImodelUserCanSelectFlowFileToUse()) return false;
    auto command = std::make_unique<IcmdUseFile>();
    command->SetModuleAndContext(module, revision);
    command->SetFileObject(file);
    return IcmdDoCommand(std::move(command), keep);
}

// Whether linking is enabled is read once, when the command is made.
IcmdUseFile::IcmdUseFile()
    : IcmdBase(false), m_file(this, true, false, false, Imodel::GetInstance().IsLinkingEnabled()),
      m_view(this, true, true)
{
}

IcmdUseFile::~IcmdUseFile() = default;

void IcmdUseFile::SetFileObject(const IfileObject& file) { m_file.SetFileObject(file); }

// An empty pointer leaves the file set before in place.
void IcmdUseFile::SetFileObject(Entry file)
{
    if (file) m_file.SetFileObject(std::move(file));
}

void IcmdUseFile::SetModuleAndContext(ImodelModule* module, ImodelRevContextImpl* revision)
{
    m_view.SetObject(module, revision);
}

// The base check runs first, but its result only comes back when the option is on and a unit is
// set.
AcmdEnum::Result IcmdUseFile::checkParams()
{
    const AcmdEnum::Result checked = IcmdBase::checkParams();
    // Without the feature no flow step offers a choice: say so rather than fail without a word.
    if (!ImodelUserCanSelectFlowFileToUse()) {
        ImodelDisplayCOMMAND_NEEDS_OPTION_MSG(ImodelUserCanSelectFlowFileToUseOption, GetName().c_str());
        return AcmdEnum::Failure;
    }
    // No unit: a failure with no message of its own.
    if (m_view.GetModule() == nullptr) return AcmdEnum::Failure;
    return checked;
}

AcmdEnum::Result IcmdUseFile::execDo()
{
    const Entry file = m_file.GetObject();
    ImodelModule* module = m_view.GetModule();
    ImodelRevContextImpl* revision = m_view.GetObject();
    if (!file || !module || !revision) return AcmdEnum::Failure;
    // A file already in use is a success that changes nothing, and the steps after it are not
    // looked at again.
    if (revision->IsFileUsed(*file)) return AcmdEnum::Success;

    // With no flow step for the file's type, the usable list stays empty.
    IprocessFileObject* node = icmdProcesses().GetFileObject(file->GetFileSpecificType(), module);
    Entries usable;
    if (node) node->GetUsableFileList(usable, module, revision);
    // A file may skip the checks below only when absence is allowed and it is not a member of the
    // project.
    if (!m_allowAbsent || file->IsFileInProject()) {
        const std::string name = file->GetFullFileName().GetString();
        const std::string view = m_view.GetStringFromObject(revision);
        if (usable.empty()) {
            ImodelDisplayUSE_FILE_NO_USABLE_FILE_MSG(name.c_str(), module->GetName().c_str(), view.c_str());
            return AcmdEnum::Failure;
        }
        if (!HoldsFile(usable, *file)) {
            // The usable files are joined one per line, as "a.vhd\nb.vhd", for the message.
            std::string names;
            for (const Entry& each : usable) {
                if (!names.empty()) names += "\n";
                names += each->GetFullFileName().GetString();
            }
            ImodelDisplayUSE_FILE_CANNOT_USE_FILE_MSG(name.c_str(), module->GetName().c_str(), view.c_str(),
                                                      names.c_str());
            return AcmdEnum::Failure;
        }
    }
    // The file is set before the steps after it are examined, since those read the revision's used
    // files.
    revision->UseFile(*file, true);
    ExamineDownstream(node, file, module, revision);
    return AcmdEnum::Success;
}

void IcmdUseFile::ExamineDownstream(IprocessFileObject* node, const Entry& file, ImodelModule* module,
                                    ImodelRevContextImpl* revision)
{
    Nodes downstream;
    IprocessFileObject::Tools tools;
    // Nothing to do unless some step, at any depth, takes the node's file.
    if (!node || !node->GetAllFilesAndToolsUsingYouRec(&downstream, &tools) || downstream.empty()) return;
    // Set when the chosen file's own step or any step after it is an optional constraint file; the
    // tool's constraint list is then updated once, at the end.
    bool optional = false;
    if (IprocessFlow* flow = icmdProcesses().GetFlowForModule(module)) {
        if (IprocessFileObject* own = flow->GetFileObject(file->GetFileSpecificType())) {
            optional = own->IsOptionalConstraintFile();
            // The other files of the tool that made the chosen one follow it.
            if (IprocessToolObject* tool = own->GetToolGeneratingMe(module, revision)) {
                Nodes outputs;
                tool->GetOutputFiles(&outputs);
                for (IprocessFileObject* output : outputs)
                    if (output->GetFileType() != file->GetFileSpecificType() &&
                        std::find(downstream.begin(), downstream.end(), output) == downstream.end())
                        downstream.push_back(output);
            }
        }
        // Ordered by the flow, so a step whose file is chosen comes before the steps that follow
        // from it, which the handled list below counts on.
        flow->SortFilesFlowOrder(downstream);
    }
    Nodes handled;
    for (IprocessFileObject* next : downstream) {
        optional = optional || next->IsOptionalConstraintFile();
        // A used file no longer related to its chosen predecessor is dropped first, so the checks
        // below see the revision as it now stands.
        DontUseFileIfCannotBeCanBeUsedInFlow(next, module, revision);
        if (next->UserCanSelectFileToUse()) {
            Entries usable;
            next->GetUsableFileList(usable, module, revision);
            const auto used = revision->GetUsedFile(next->GetFileType());
            // A valid choice still among the usable files is kept.
            if (revision->IsValidUsedFile(used) && HoldsFile(usable, *used)) continue;
            if (!usable.empty()) {
                // The first usable file is taken by a use_file of its own, which examines its own
                // later steps; the step is marked so that steps depending on it are passed by.
                IcmdDoUseFile(false, usable.front(), module, revision);
                handled.push_back(next);
                continue;
            }
        } else {
            // A step with no choice of its own follows the step that chooses for it; if that step
            // was just handled, its file is already set.
            const IprocessFileObject* chooser = next->GetUsedPredecessorAllowingFileSelection(module, revision);
            if (chooser && std::find(handled.begin(), handled.end(), chooser) != handled.end()) continue;
        }
        // The step's default file for the chosen file's name.
        const std::optional<IfileObject> fallback =
            next->CreateDefaultIfileObject(node->GetBasisName(*file, next->GetFileType()), module, revision);
        // With no choice made, the step uses the default file made from the chosen file's name for
        // that type.
        if (fallback) revision->UseFile(*fallback, true);
    }
    if (optional) ItoolUpdateToolConstraintFileList(module, revision, true, false, true);
}

Entry IcmdUseFile::GetDefaultFile(IprocessFileObject* node, ImodelModule* module, ImodelRevContextImpl* revision)
{
    // A missing step or no default file gives an empty entry; otherwise the default is looked up
    // in the project's files.
    if (!node) return Entry();
    const std::optional<IfileObject> fallback = node->CreateDefaultIfileObject(module, revision);
    return fallback ? node->GetFileManagerObject(*fallback, true) : Entry();
}

bool IcmdUseFile::IsRelatedFileOK(Entry file, const std::vector<IprocessFileObject*>& usableNodes, int revision,
                                  ImodelModule* module, ImodelRevContextImpl* revisionContext)
{
    return IprocessIsRelatedFileOK(file, usableNodes, revision, module, revisionContext);
}

void IcmdUseFile::DontUseFileIfCannotBeCanBeUsedInFlow(IprocessFileObject* node, ImodelModule* module,
                                                       ImodelRevContextImpl* revision)
{
    if (!node || !module || !revision) return;
    const auto used = revision->GetUsedFile(node->GetFileType());
    if (!revision->IsValidUsedFile(used)) return;
    Nodes path;
    if (!node->GetFlowToUsedPredecessorAllowingFileSelection(path, module, revision)) return;
    const Entry entry = node->GetFileManagerObject(*used, true);
    // A used file stays only while it is in the project and related along the flow to the
    // predecessor that lets the user choose.
    if (!entry->IsFileInProject() || !IsRelatedFileOK(entry, path, used->GetRevNum(), module, revision))
        revision->DontUseFile(used->GetFileSpecificType(), true);
}

void IcmdUseFile::FileRemoved(Entry file)
{
    if (!file) return;
    const zorpaFileManagerTypes type = file->GetFileSpecificType();
    const IfilePredecessorObject* record = file->GetPredecessorObject();
    // A file read for a unit is handled for that unit only, and the search by name below is
    // skipped even when the unit has no step for the type.
    if (ImodelModule* module = record ? record->GetModulePtr() : nullptr) {
        if (IprocessFileObject* node = icmdProcesses().GetFileObject(type, module)) FileRemoved(file, module, node);
        return;
    }
    // A file of no unit, or one never read (missing from disk when the
    // project was opened): the units whose views chose it, found by the
    // file's name rather than by a walk over the design for each file.
    std::vector<ImodelModule*> units;
    // Units whose copies are kept aside by a change are left out.
    for (const ImodelRevContextImpl* revision : ImodelRevContextImpl::UsingFile(*file)) {
        ImodelModule* unit = revision->GetModule();
        if (unit && InDesign(*unit)) units.push_back(unit);
    }
    // Each unit once (several of its views may have chosen the file), in a set order.
    std::sort(units.begin(), units.end(), [](const ImodelModule* a, const ImodelModule* b) {
        const VyIfaces::ComponentID& x = a->GetComponentID();
        const VyIfaces::ComponentID& y = b->GetComponentID();
        // The pointer comes last so that two units with the same library and name still sort
        // apart, and a unit found twice sits next to itself for the unique below.
        return std::tie(x.library, x.name, a) < std::tie(y.library, y.name, b);
    });
    units.erase(std::unique(units.begin(), units.end()), units.end());
    for (ImodelModule* unit : units)
        if (IprocessFileObject* node = icmdProcesses().GetFileObject(type, unit)) FileRemoved(file, unit, node);
}

void IcmdUseFile::FileRemoved(const Entry& file, ImodelModule* module, IprocessFileObject* node)
{
    const ImodelContextImpl* context = module->GetContext();
    if (!context) return;
    const zorpaFileManagerTypes type = file->GetFileSpecificType();
    // Each revision of the unit is looked at on its own, since each may have chosen a different
    // file.
    for (ImodelRevContextImpl* revision : context->GetAllRevs()) {
        // Only a revision that uses the removed file has a choice to drop.
        const auto used = revision->GetUsedFile(type);
        if (!revision->IsValidUsedFile(used) || !(*used == *file)) continue;
        Entries usable;
        node->GetUsableFileList(usable, module, revision);
        bool dropped = false;
        // When the project no longer holds the used file, it is dropped only if it is the
        // revision's default file; otherwise it is dropped when it is not among the usable files.
        if (!node->GetFileManagerObject(*used, false)) {
            const std::optional<IfileObject> fallback = node->CreateDefaultIfileObject(module, revision);
            dropped = fallback && *fallback == *file;
        }
        if (!dropped) dropped = !HoldsFile(usable, *file);
        if (!dropped) continue;
        revision->DontUseFile(type, true);
        // The first usable file that is left takes its place through a use_file of its own; with
        // none, the step keeps no file.
        if (!usable.empty()) IcmdDoUseFile(false, usable.front(), module, revision);
    }
}
