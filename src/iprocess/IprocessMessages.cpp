/*
 * Shows the component-readiness queries and the ignored-out-of-date-file message through the
 * model's emit helpers, with the caller's strings as message arguments. It also reads the tool
 * list or tool name of the host's managed profile for a function type. Each lookup returns an
 * empty string when the host, its profile manager or the profile is missing.
 */
#include "iprocess/IprocessMessages.h"

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelMessageDef.h"
#include "imodel/names/ImodelMessages.h"
#include "iprofile/IprofileManager.h"

#include <string>

MdbQuery_result IprocessDisplayCOMPONENT_NOT_READY_QRY(void* parent, MdbQuery_result defaultAnswer, const char* action)
{
    return ImodelEmitQuery(kCOMPONENT_NOT_READY_QRY, parent, defaultAnswer, {action});
}

MdbQuery_result IprocessDisplayCOMPONENT_NOT_UPTODATE_QRY(void* parent, MdbQuery_result defaultAnswer,
                                                          const char* action)
{
    return ImodelEmitQuery(kCOMPONENT_NOT_UPTODATE_QRY, parent, defaultAnswer, {action});
}

int IprocessDisplayLAYOUT_IGNORED_OOD_FILE_MSG(const char* layoutFile, const char* outOfDateFile)
{
    return ImodelEmitOutput(kLAYOUT_IGNORED_OOD_FILE_MSG, {layoutFile, outOfDateFile});
}

namespace {

// Follows the model to its host and then to the profile manager. Any missing link yields null, so
// the two string lookups below need only one check.
const IprofileManagedProfile* ManagedProfile(ImodelFunctionType kind)
{
    ImodelHost* host = Imodel::GetInstance().GetHost();
    IprofileManager* profiles = host ? host->GetProfileManager() : nullptr;
    return profiles ? profiles->GetManagedProfile(kind) : nullptr;
}

}  // namespace

std::string IprofileGetToolListStr(ImodelFunctionType kind)
{
    const IprofileManagedProfile* profile = ManagedProfile(kind);
    return profile ? profile->GetToolList() : std::string();
}

std::string IprofileGetProfileToolName(ImodelFunctionType kind)
{
    const IprofileManagedProfile* profile = ManagedProfile(kind);
    return profile ? profile->GetToolName() : std::string();
}
