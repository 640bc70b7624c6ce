/*
 * A tool-kind argument that takes one keyword per tool kind, plus static checks of which kinds
 * support organizing sources, organizing constraints and user profiles. The constructor walks
 * every kind below the constraints editor and adds as choices the keyword of each kind the filter
 * admits, plus a trimmed variant of it. Keywords match without regard to case. Parsing is left to
 * the enum parameter; this class only adds a message for the case where the filter admitted no
 * kind at all.
 */
#include "icmd/args/IcmdToolTypeArg.h"

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/imodelUtl.h"
#include "iprofile/IprofileManager.h"
#include "itool/ItoolConstraintsManager.h"

#include <foundation/Sys.h>

#include <string>
#include <string_view>

namespace {

// The tool-name table names the kinds before the constraints editor; its
// entry for that kind is not a tool's name.
constexpr int kNamedToolKinds = ideCONSTRAINTSEDITOR;

}  // namespace

IcmdToolTypeArg::IcmdToolTypeArg(AcmdBase* owner, bool required, ImodelFunctionType defaultKind, Filter filter)
    : AcmdEnumParam<ImodelFunctionType>("tool", owner, AcmdValueType::Single(), required, defaultKind, false,
                                        "tool type")
{
    for (int value = 0; value < kNamedToolKinds; ++value) {
        const auto kind = static_cast<ImodelFunctionType>(value);
        // A null filter admits every kind.
        if (filter != nullptr && !filter(kind)) continue;
        const std::string keyword = GetStringForTool(kind);
        AddChoice(kind, keyword.c_str(), "");
        // The stored name of kind 6 ends with a blank, and so does its
        // keyword; the keyword without it is taken as well.
        if (const std::string_view trimmed = UtlTrim(keyword, " "); trimmed.size() != keyword.size())
            AddChoice(kind, std::string(trimmed).c_str(), "");
    }
    SetCaseSensitive(false);
}

bool IcmdToolTypeArg::GetObjectFromString(const char* text, ImodelFunctionType& out, bool report, void* parentWindow)
{
    if (AcmdEnumParam<ImodelFunctionType>::GetObjectFromString(text, out, report, parentWindow)) return true;
    // This message is added only when no choice exists at all; a text that simply matches no
    // offered keyword keeps the base's own handling.
    if (report && GetChoices().empty())
        AcmdDisplayArgInvalidErrorMessage(GetName(), text ? text : "", "a tool kind offered here, and none is",
                                          GetDisplayName(true), parentWindow);
    return false;
}

// The keyword is the stored tool name with "ide" replaced by nothing, then lower-cased; for
// example, a stored "ideFoo" would become "foo".
std::string IcmdToolTypeArg::GetStringForTool(ImodelFunctionType kind)
{
    std::string keyword;
    ImodelWriteToolNameString(kind, keyword);
    ImodelReplaceAll(keyword, "ide", "", 0);
    ImodelMakeLower(keyword);
    return keyword;
}

bool IcmdToolTypeArg::OrganizeSourcesSupported(ImodelFunctionType kind)
{
    return kind == ideSYNTHESIS || kind == ideSIMULATION;
}

bool IcmdToolTypeArg::OrganizeConstraintsSupported(ImodelFunctionType kind)
{
    return ItoolConstraintsManager::GetTool(kind) != nullptr;
}

bool IcmdToolTypeArg::ProfilesSupported(ImodelFunctionType kind)
{
    // With no host, or a host without a profile manager, no kind supports profiles.
    ImodelHost* host = Imodel::GetInstance().GetHost();
    const IprofileManager* profiles = host ? host->GetProfileManager() : nullptr;
    return profiles && profiles->IsUserManagedProfile(kind);
}
