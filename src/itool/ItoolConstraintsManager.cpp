/*
 * Keeps one shared list of tools that carry constraint files, and answers, per module and
 * revision, which optional constraint files of the module's flow are in use. Changes to those
 * files become per-revision refreshes through ItoolUpdateToolConstraintFileList, with the
 * constraint-list-changed notification switched off while they run. Removals go to every
 * registered tool.
 */
#include "itool/ItoolConstraintsManager.h"

#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelSetAndRestoreModelFlagObject.h"
#include "imodel/views/ImodelContextImpl.h"
#include "iprocess/IprocessFileObject.h"
#include "iprocess/IprocessFlow.h"
#include "iprocess/IprocessManager.h"
#include "itool/ItoolFunctions.h"
#include "itool/ItoolWithConstraints.h"
#include "src/itool/ItoolConstraintsManagerImpl.h"

#include <foundation/Sys.h>

#include <algorithm>
#include <unordered_set>

ItoolConstraintsManager& ItoolConstraintsManager::GetInstance()
{
    // Built on the first call; callers see it only through the base type.
    static ItoolConstraintsManagerImpl instance;
    return instance;
}

std::vector<ItoolWithConstraints*>& ItoolConstraintsManager::Registrations()
{
    // A function-local static exists from its first use, so registration works even when called
    // from other static initialisers.
    static std::vector<ItoolWithConstraints*> tools;
    return tools;
}

ItoolWithConstraints* ItoolConstraintsManager::GetTool(ImodelFunctionType type)
{
    for (ItoolWithConstraints* tool : Registrations()) {
        // The first match wins; an unknown type gives nullptr.
        if (tool->GetFunctionType() == type) return tool;
    }
    return nullptr;
}

std::vector<ItoolWithConstraints*> ItoolConstraintsManager::GetAllTools() { return Registrations(); }

// Appends to both outputs without clearing them. When the tool supplies its own list, only the
// entries it appended are mapped back to flow nodes, and files not found in the flow or not
// optional add no node, so files can gain more entries than nodes. Otherwise each optional node
// used by default adds one node and its file. Without a flow, nothing changes.
void ItoolConstraintsManagerImpl::GetOptionalFilesUsed(std::vector<IprocessFileObject*>& nodes, Entries& files,
                                                       ImodelModule* module, ImodelRevContextImpl* revision,
                                                       ImodelFunctionType type)
{
    const IprocessFlow* flow = Imodel::GetInstance().GetProcessManager()->GetFlowForModule(module);
    if (!flow) return;
    ItoolWithConstraints* tool = GetTool(type);
    // The tool's list goes to the caller whole; its optional files give the nodes.
    const std::size_t before = files.size();
    if (tool && tool->GetConstraintFileList(files, module, revision)) {
        // Starting at `before` skips what the caller passed in: with 3 entries already there and 2
        // added, only indices 3 and 4 are mapped.
        for (auto file = files.begin() + static_cast<std::ptrdiff_t>(before); file != files.end(); ++file) {
            SysAssert(*file);
            if (!*file) continue;
            IprocessFileObject* node = flow->GetFileObject((*file)->GetFileSpecificType());
            if (node && node->IsOptionalConstraintFile()) nodes.push_back(node);
        }
        return;
    }
    for (IprocessFileObject* node : flow->GetFileObjects()) {
        if (!node->IsOptionalConstraintFile() || !node->IsConstraintFileUsedByDefault(module, revision, type)) continue;
        nodes.push_back(node);
        files.push_back(node->GetFileManagerObject(module, revision, true, false, true));
    }
}

bool ItoolConstraintsManagerImpl::IsOptionalFileUsed(IprocessFileObject* node, ImodelModule* module,
                                                     ImodelRevContextImpl* revision, ImodelFunctionType type)
{
    std::vector<IprocessFileObject*> nodes;
    Entries files;
    GetOptionalFilesUsed(nodes, files, module, revision, type);
    // Nodes are compared by pointer; the files are discarded.
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

void ItoolConstraintsManagerImpl::OptionalConstraintFileChanged(const IfileObject& file, IprocessFileObject* node,
                                                                int kind, ImodelModule* module)
{
    const ImodelContextImpl* context = module ? module->GetContext() : nullptr;
    if (!context) return;
    for (ImodelRevContextImpl* revision : context->GetAllRevs()) {
        // The lists change here on purpose: nobody is to hear of it as a change of its own.
        ImodelSetAndRestoreModelFlagObject quiet(Imodel::GetNotifyConstraintListChanged(), false);
        if (kind == QuorlaneFileChanged) {
            // A null node updates every revision; otherwise revisions that do not use the node are
            // skipped.
            if (node && !node->IsObjectUsed(module, revision)) continue;
            ItoolUpdateToolConstraintFileList(module, revision, true, false, false);
        } else if (kind == QuorlaneFileRemoved) {
            for (ItoolWithConstraints* tool : GetAllTools()) tool->ConstraintFileRemoved(file, module, revision);
        }
    }
}

void ItoolConstraintsManagerImpl::UpdateAllToolConstraintFileList(const std::deque<ImodelModule*>* modules)
{
    if (!modules) return;
    // A design may instantiate itself: each unit is refreshed once.
    std::unordered_set<ImodelModule*> visited;
    // The list is reversed so that popping from the back keeps the given order, and children are
    // pushed reversed for the same reason: for [A, B] with A's children [C1, C2], the walk is A,
    // C1, C2, B.
    std::vector<ImodelModule*> pending(modules->rbegin(), modules->rend());
    while (!pending.empty()) {
        ImodelModule* module = pending.back();
        pending.pop_back();
        // insert returns false for a module already seen, which ends the walk on a cycle or a
        // shared sub-block; null modules are dropped.
        if (!module || !visited.insert(module).second) continue;
        if (const ImodelContextImpl* context = module->GetContext())
            for (ImodelRevContextImpl* revision : context->GetAllRevs())
                ItoolUpdateToolConstraintFileList(module, revision, true, false, false);
        if (const auto* children = module->GetSubBlocks())
            pending.insert(pending.end(), children->rbegin(), children->rend());
    }
}

bool ItoolConstraintsManagerImpl::ConstraintCanBeRemoved(const IfileObjectEx& file, ImodelFunctionType, ImodelModule*)
{
    // Returns false only when users must pass component constraints and the file is a group
    // constraint with a zorpaFT_OMBRIX_CXF parent; the type and module are ignored.
    return !(ImodelUserMustPassComponentConstraints() && file.GetFileGlobalType() == zorpaFT_GROUP_CONSTRAINT &&
             file.HasParentFileOfType(zorpaFT_OMBRIX_CXF, true));
}

void ItoolConstraintsManagerImpl::RemoveUnsupportedCstrs(Entries& files, ImodelFunctionType type)
{
    ItoolRemoveUnsupportedCstrs(files, type);
}
