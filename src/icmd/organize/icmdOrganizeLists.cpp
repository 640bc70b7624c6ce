/*
 * Shared list helpers for the organize commands. A file is identified by the key of its internal
 * file name, and these keys drive both the key sets and the de-duplication. Lists become plain
 * model values for the model's setters, a missing module gets a fallback name for messages, and
 * tool-input changes are passed to the design flow's state machine.
 */
#include "src/icmd/organize/icmdOrganizeLists.h"
#include "src/icmd/icmdManagers.h"

#include "ifile/IfileManagerFunctions.h"
#include "ifile/IfileObjectEx.h"
#include "imodel/design/ImodelModule.h"
#include "imodel/model/Imodel.h"
#include "imodel/names/imodelUtl.h"
#include "iprocess/QuorlaneStateMachine.h"

namespace icmdOrganizeLists {

// Dereferences the entry, so it must not be empty; KeysOf and Unique skip empty entries before
// calling it.
std::string KeyOf(const Entry& file) { return ImodelFileNameKey(file->GetInternalFileName()); }

std::unordered_set<std::string> KeysOf(const Entries& files)
{
    std::unordered_set<std::string> keys;
    keys.reserve(files.size());
    for (const Entry& file : files)
        if (file) keys.insert(KeyOf(file));
    return keys;
}

Entries Unique(const Entries& files)
{
    Entries unique;
    unique.reserve(files.size());
    std::unordered_set<std::string> seen;
    for (const Entry& file : files)
        if (file && seen.insert(KeyOf(file)).second) unique.push_back(file);
    return unique;
}

std::deque<IfileObject> SimpleObjects(const Entries& files)
{
    std::deque<IfileObject> values;
    IfileManagerGetSimpleObjects(files, values);
    return values;
}

std::string ModuleNameOrThisModule(const ImodelModule* module) { return module ? module->GetName() : "this module"; }

void ToolInputsChanged(ImodelFunctionType tool, ImodelModule* module)
{
    // With no state machine, the change is told to no one.
    if (QuorlaneStateMachine* flow = icmdModel().GetStateMachine())
        flow->FunctionTypeMessage(QuorlaneToolChangedForModule, tool, module);
}

}  // namespace icmdOrganizeLists
