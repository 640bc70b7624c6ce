/*
 * Implements the device manager: it keeps the current device and answers catalogue questions by
 * setting query variables with imodelCatalogueScope and reading the options database while the
 * scope lives. IsValidDevice finds the first bad member and can report it. ValidateDevice repairs
 * through RepairDevice, RepairDie and RepairPackage: members up to the level get the catalogue's
 * first choice, and unlisted ones above it are dropped. ChangeDevice joins the check, the
 * family-change and block-design rules, completion from the current device and a question to the
 * user.
 */
#include "src/imodel/device/imodelDeviceManagerImpl.h"

#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelHost.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/imodelUtl.h"
#include "itool/ItoolVeyrun.h"
#include "src/imodel/names/imodelUtlProject.h"

#include <foundation/Sys.h>
#include <foundation/UtlAscii.h>
#include <ktwkspace/IIDEObject.h>

#include <algorithm>
#include <iterator>
#include <optional>

imodelCatalogueScope::imodelCatalogueScope(std::initializer_list<std::pair<const char*, std::string>> values)
{
    // The options database refuses line breaks; a NUL would cut the value short.
    const auto settable = [](const auto& entry) {
        // An explicit length puts the NUL among the characters searched; a plain literal would end
        // before it.
        return entry.second.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
    };
    // All or nothing: if any value cannot be set, none is. An empty list sets nothing and still
    // counts as set, which the unqueried family read relies on.
    m_set = std::all_of(values.begin(), values.end(), settable);
    if (!m_set) return;
    for (const auto& [name, value] : values) m_guards.emplace_back(name, value);
}

namespace {

// Matches a catalogue entry by name, letter case ignored.
class IsSameDevice {
public:
    // Lowered once here; each candidate arrives by value, so lowering it leaves the caller's
    // string alone.
    explicit IsSameDevice(std::string name) : m_name(std::move(name)) { ImodelMakeLower(m_name); }
    bool operator()(std::string candidate) const
    {
        ImodelMakeLower(candidate);
        return candidate == m_name;
    }

private:
    std::string m_name;
};

bool ContainsNoCase(const std::vector<std::string>& names, const std::string& name)
{
    return std::any_of(names.begin(), names.end(), IsSameDevice(name));
}

// A catalogue list with the query variables set as given: the internal
// names, and their external names in the same order when asked for. False
// when the catalogue has no list there.
bool ReadCatalogueList(const char* variable, std::initializer_list<std::pair<const char*, std::string>> query,
                       std::vector<std::string>& internal, std::vector<std::string>* external)
{
    // Both lists are cleared first, so a failed read leaves them empty.
    internal.clear();
    if (external) external->clear();
    const imodelCatalogueScope scope(query);
    if (!scope.IsSet() || DefGetAllVisList(variable, internal) != 0) return false;
    // The external names are looked up while the query variables are still set, so each sits at
    // the same index as its internal name.
    if (external)
        std::transform(internal.begin(), internal.end(), std::back_inserter(*external), ImodelGetExternalDeviceName);
    return true;
}

// The list as one text, as the options database writes it.
std::string VisibleListText(const char* variable, const std::vector<std::string>& words)
{
    // Room for quoting every character of every word.
    std::size_t size = 1;
    // Each word may take twice its length plus two quotes and a separator, and one byte ends the
    // text: words "ab" and "c" give 1 + 7 + 5 = 13.
    for (const std::string& word : words) size += 2 * word.size() + 3;
    // Zero-filled so the result ends even if nothing is written; the text is read again from the
    // database, not built from words.
    std::vector<char> buffer(size, '\0');
    DefGetAllVisList(variable, buffer.data(), buffer.size());
    return buffer.data();
}

// "'A' 'B' 'C'", upper-cased: the values a message offers.
std::string QuotedList(const std::vector<std::string>& names)
{
    std::string text;
    // {"a", "b"} gives "'A' 'B'"; upper-casing applies to the whole text.
    for (const std::string& name : names) text += (text.empty() ? "'" : " '") + name + "'";
    ImodelMakeUpper(text);
    return text;
}

// "A, B or C".
std::string JoinAlternatives(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three names give "A, B or C", two give "A or B", one gives just "A".
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

std::string Capitalized(std::string word)
{
    if (!word.empty()) word[0] = UtlToUpper(word[0]);
    return word;
}

const char* MemberWord(imodelDeviceMembers member)
{
    return member == imodelDeviceFamily ? "family" : member == imodelDeviceDie ? "die" : "package";
}

void ReportInvalidDevice(const std::string& badValue, const std::string& validList, const std::string& member,
                         void* parent)
{
    const std::string word = Capitalized(member);
    // An empty bad value means the member was not given, which has its own message; a parent
    // window selects the query box instead of a plain message.
    if (badValue.empty()) {
        if (parent)
            ImodelDisplayMISSING_DEVICE_VALUE_QRY(parent, MdbOK, word.c_str());
        else
            ImodelDisplayMISSING_DEVICE_VALUE_MSG(word.c_str());
    } else if (parent) {
        ImodelDisplayWRONG_DEVICE_VALUE_QRY(parent, MdbOK, word.c_str(), badValue.c_str(), word.c_str(),
                                            validList.c_str());
    } else {
        ImodelDisplayWRONG_DEVICE_VALUE_MSG(word.c_str(), badValue.c_str(), word.c_str(), validList.c_str());
    }
}

// The window of the core libraries' boxes; none without a host.
void* CoreLibraryParentWindow()
{
    ImodelHost* host = Imodel::GetInstance().GetHost();
    IIDEObject* object = host ? host->GetIIDEObject() : nullptr;
    return object ? object->GetParentWindow() : nullptr;
}

}  // namespace

imodelDeviceManagerImpl::imodelDeviceManagerImpl() { ResetDevice(); }

void imodelDeviceManagerImpl::ResetDevice() { SetDevice(ImodelDevice()); }

// --- the catalogue lists ---------------------------------------------------------------

void imodelDeviceManagerImpl::GetFamilies(std::vector<std::string>& families, std::string* rawList) const
{
    // A catalogue without families leaves nothing to choose from; every
    // device is then refused, which the caller reports.
    if (!ReadCatalogueList("FAM", {}, families, nullptr) && ImodelUtlIsDebugMsg())
        SysDebugPrintf("Error: the device catalogue has no families (\"FAM\" has no choices)\n");
    // The raw text is read again from "FAM", in a buffer sized from the family list just read.
    if (rawList) *rawList = VisibleListText("FAM", families);
}

void imodelDeviceManagerImpl::GetDies(const std::string& family, std::vector<std::string>& dies,
                                      std::vector<std::string>* externalDies) const
{
    // A failed read, such as an unknown family, gives empty lists.
    ReadCatalogueList("DIE", {{"QFAM", family}}, dies, externalDies);
}

void imodelDeviceManagerImpl::GetPackages(const std::string& family, const std::string& die,
                                          std::vector<std::string>& packages,
                                          std::vector<std::string>* externalPackages) const
{
    ReadCatalogueList("PACKAGE", {{"QFAM", family}, {"QDIE", die}}, packages, externalPackages);
}

void imodelDeviceManagerImpl::GetChoices(imodelDeviceMembers member, const ImodelDevice& device,
                                         std::vector<std::string>& internal, std::vector<std::string>* external) const
{
    // Any member other than the die reads packages, using the device's current die.
    if (member == imodelDeviceDie)
        GetDies(device.GetFamily(), internal, external);
    else
        GetPackages(device.GetFamily(), device.GetDieInternalName(), internal, external);
}

bool imodelDeviceManagerImpl::IsValidFamily(const std::string& family, std::string* rawList) const
{
    std::vector<std::string> families;
    GetFamilies(families, rawList);
    // Exact, case-sensitive match, unlike dies and packages.
    return std::find(families.begin(), families.end(), family) != families.end();
}

void imodelDeviceManagerImpl::ConvertExtNamesToInt(const std::string& family, std::string& die,
                                                   std::string& package) const
{
    // Matching ignores case: a name equal to external[2] becomes internal[2]. A name found in
    // neither list stays as it is.
    const auto convert = [](std::string& name, const std::vector<std::string>& internal,
                            const std::vector<std::string>& external) {
        const auto found = std::find_if(external.begin(), external.end(), IsSameDevice(name));
        const auto index = static_cast<std::size_t>(found - external.begin());
        if (found != external.end() && index < internal.size()) {
            name = internal[index];
            return;
        }
        // An internal name typed in other letter case passes every check
        // (they ignore case) but would be kept and written as typed: the
        // tools compare the device exactly and the display name is not
        // found. It takes the catalogue's spelling.
        const auto same = std::find_if(internal.begin(), internal.end(), IsSameDevice(name));
        if (same != internal.end()) name = *same;
    };
    std::vector<std::string> internal;
    std::vector<std::string> external;
    // The die is converted first, so the package list is read with the die's internal name; empty
    // members are skipped.
    if (!die.empty()) {
        GetDies(family, internal, &external);
        convert(die, internal, external);
    }
    if (!package.empty()) {
        GetPackages(family, die, internal, &external);
        convert(package, internal, external);
    }
}

// --- checking and repairing a device ---------------------------------------------------

bool imodelDeviceManagerImpl::IsValidDevice(std::string& badValue, std::string& validList, std::string& member,
                                            imodelDeviceMembers level, const ImodelDevice* device, bool report,
                                            void* parent) const
{
    // Cleared so a passing device leaves all three empty; a null device fails with them empty and
    // no report.
    badValue.clear();
    validList.clear();
    member.clear();
    if (device == nullptr) return false;
    // Records the first failure, reports it when asked, and returns false so each check can return
    // it directly.
    const auto invalid = [&](const std::string& value, const std::vector<std::string>& choices,
                             imodelDeviceMembers which) {
        badValue = value;
        validList = QuotedList(choices);
        member = MemberWord(which);
        if (report) ReportInvalidDevice(badValue, validList, member, parent);
        return false;
    };

    const bool noDieNorPackage = device->IsEmptyMember(imodelDeviceDie) && device->IsEmptyMember(imodelDevicePackage);
    if (level <= imodelDeviceNone && device->IsEmptyMember(imodelDeviceFamily) && noDieNorPackage) return true;
    std::vector<std::string> families;
    GetFamilies(families, nullptr);
    // An empty family fails here with an empty bad value, which is reported as missing.
    if (std::find(families.begin(), families.end(), device->GetFamily()) == families.end())
        return invalid(device->GetFamily(), families, imodelDeviceFamily);
    if (level <= imodelDeviceFamily && noDieNorPackage) return true;

    for (const imodelDeviceMembers which : {imodelDeviceDie, imodelDevicePackage}) {
        const std::string& value = *device->GetMember(which);
        // With level family, die "d" and an empty package, the die is checked and the package
        // skipped. At the package level an empty package is checked, fails with an empty bad value
        // and is reported as missing.
        if (value.empty() && level < which) continue;
        // A package is one of a die's: without the die there is no list to
        // offer, and the die is what the user has to give.
        if (which == imodelDevicePackage && device->IsEmptyMember(imodelDeviceDie))
            return invalid(std::string(), {}, imodelDeviceDie);
        std::vector<std::string> internal;
        std::vector<std::string> external;
        GetChoices(which, *device, internal, &external);
        // The bad value and the offered list are shown by external names.
        if (!ContainsNoCase(internal, value)) return invalid(ImodelGetExternalDeviceName(value), external, which);
    }
    return true;
}

bool imodelDeviceManagerImpl::IsCurrentDeviceValid(std::string& badValue, std::string& validList, std::string& member,
                                                   imodelDeviceMembers level) const
{
    return IsValidDevice(badValue, validList, member, level, &m_device, false, nullptr);
}

bool imodelDeviceManagerImpl::ValidateDevice(ImodelDevice& device, imodelDeviceMembers level, bool& changed,
                                             bool quiet) const
{
    // The flag tells whether the device changed, and whether the die step
    // below the die's level found no die of the family (RepairDie).
    const ImodelDevice before = device;
    // RepairDie may set the flag; the comparison with before adds every actual change.
    changed = false;
    const bool valid = RepairDevice(device, level, quiet, changed);
    changed = changed || device != before;
    return valid;
}

bool imodelDeviceManagerImpl::RepairDevice(ImodelDevice& device, imodelDeviceMembers level, bool quiet,
                                           bool& changed) const
{
    const std::string family = device.GetFamily();
    // At level none or below, a missing or unknown family empties the device. Above it, the first
    // catalogue family replaces the device with die and package cleared, and with no families the
    // repair fails.
    if (family.empty() || !IsValidFamily(family, nullptr)) {
        if (level <= imodelDeviceNone) {
            // Dropping a family the user chose is always told.
            if (!family.empty()) ImodelDisplayVALUE_IGNORED_MSG("Family");
            device = ImodelDevice();
            return true;
        }
        std::vector<std::string> families;
        GetFamilies(families, nullptr);
        if (families.empty()) return false;
        device = ImodelDevice(families.front(), std::string(), std::string());
        if (!quiet) ImodelDisplayVALUE_SET_MSG("Family", families.front().c_str());
    }
    // The package is repaired only after the die step succeeds, since its list depends on the die.
    return RepairDie(device, level, quiet, changed) && RepairPackage(device, level, quiet);
}

// The die, then the package: each answers false when the catalogue's first
// value, needed to fill the member in, is empty.
bool imodelDeviceManagerImpl::RepairDie(ImodelDevice& device, imodelDeviceMembers level, bool quiet,
                                        bool& changed) const
{
    std::vector<std::string> dies;
    GetDies(device.GetFamily(), dies, nullptr);
    const std::string& die = device.GetDieInternalName();
    // With no dies for the family nothing is checked; a die found ignoring case is kept.
    if ((!die.empty() && ContainsNoCase(dies, die)) || dies.empty()) return true;
    if (level >= imodelDeviceDie) {
        device.SetMember(dies.front(), imodelDeviceDie);
        // The old package belonged to another die, so it is cleared along with the change.
        device.SetMember(std::string(), imodelDevicePackage);
        if (dies.front().empty()) return false;
        if (!quiet) ImodelDisplayVALUE_SET_MSG("Die", device.GetDieExternalName().c_str());
        return true;
    }
    // die refers into the device, so it is tested before the die is cleared.
    if (!die.empty()) {
        if (!quiet) ImodelDisplayVALUE_IGNORED_MSG("Die");
        device.SetMember(std::string(), imodelDeviceDie);
    }
    // Below the die's level a family with dies, and none of them named, is
    // left without die and package; that counts as a change even when both
    // were empty already.
    device.SetMember(std::string(), imodelDevicePackage);
    changed = true;
    return true;
}

bool imodelDeviceManagerImpl::RepairPackage(ImodelDevice& device, imodelDeviceMembers level, bool quiet) const
{
    std::vector<std::string> packages;
    // Read with the die RepairDie may just have set; there is no change flag here, as
    // ValidateDevice finds package changes by comparison.
    GetPackages(device.GetFamily(), device.GetDieInternalName(), packages, nullptr);
    const std::string& package = device.GetPackageInternalName();
    if ((!package.empty() && ContainsNoCase(packages, package)) || packages.empty()) return true;
    // At the package's level an empty or unlisted package becomes the first one; below it an
    // unlisted package is dropped.
    if (level >= imodelDevicePackage) {
        device.SetMember(packages.front(), imodelDevicePackage);
        if (packages.front().empty()) return false;
        if (!quiet) ImodelDisplayVALUE_SET_MSG("Package", device.GetPackageExternalName().c_str());
    } else if (!package.empty()) {
        if (!quiet) ImodelDisplayVALUE_IGNORED_MSG("Package");
        device.SetMember(std::string(), imodelDevicePackage);
    }
    return true;
}

// --- family display names and family changes -------------------------------------------

std::string imodelDeviceManagerImpl::GetFamilyDisplayName(const std::string& family) const
{
    const std::optional<std::string> name = family.empty() ? std::nullopt : DefGetFL(family.c_str());
    // Falls back to the family itself when it is empty or has no non-empty display name.
    return name && !name->empty() ? *name : family;
}

std::string imodelDeviceManagerImpl::GetFamilyByDisplayName(const std::string& displayName) const
{
    std::vector<std::string> families;
    GetFamilies(families, nullptr);
    const auto found = std::find_if(families.begin(), families.end(), [&](const std::string& family) {
        // The first family whose display name matches exactly; with no match the text comes back
        // as given, so an internal name passes through.
        return GetFamilyDisplayName(family) == displayName;
    });
    return found != families.end() ? *found : displayName;
}

bool imodelDeviceManagerImpl::CanChangeFamily(const std::string& from, const std::string& to, void* parent,
                                              std::string* allowedFamilies) const
{
    if (allowedFamilies) allowedFamilies->clear();
    // Setting a first family, or keeping the same one, is always allowed.
    if (from.empty() || from == to) return true;
    Imodel& model = Imodel::GetInstance();
    const bool changeAllowed = model.CanChangeFamily();
    // The model decides first: a ban refuses without a message, and a general permission allows
    // every change; only in between is the catalogue asked.
    if (changeAllowed && model.CanChangeAllFamilies()) return true;
    if (!changeAllowed) return false;

    std::vector<std::string> allowed;
    {
        // The allowed changes depend on the family the project has now.
        const imodelCatalogueScope scope({{"FAM", from}});
        std::string text;
        // A list that cannot be read or parsed leaves allowed empty, so every target is refused
        // with the "not allowed" message.
        if (scope.IsSet() && DefGetStrFL("FAMILY_CHANGE_ALLOWED", text) == 0) ArgsParse(text, allowed);
    }
    if (ContainsNoCase(allowed, to)) return true;

    // Display names serve only the message; the check above used catalogue names.
    std::transform(allowed.begin(), allowed.end(), allowed.begin(),
                   [this](const std::string& family) { return GetFamilyDisplayName(family); });
    const std::string text = JoinAlternatives(allowed);
    if (parent) {
        if (text.empty())
            ImodelDisplayFAM_CHANGE_NOT_ALLOWED_QRY(parent, MdbOK, from.c_str());
        else
            ImodelDisplayFAM_CHANGE_CAN_ONLY_BE_QRY(parent, MdbOK, from.c_str(), text.c_str());
    }
    // Filled whether or not a box was shown.
    if (allowedFamilies) *allowedFamilies = text;
    return false;
}

bool imodelDeviceManagerImpl::IsCompatibleWithBlockDesigns(const ImodelDevice& device, void* parent,
                                                           VyIfaces::IComponent::VyModuleType* skip) const
{
    if (!CanChangeFamily(m_device.GetFamily(), device.GetFamily(), parent, nullptr)) return false;
    // The block-design check runs only when its tool instance exists.
    return ItoolVeyrun::GetInstance() == nullptr || ItoolVeyrun::IsNewDeviceCompatible(device, parent, skip);
}

// --- the device a core needs -----------------------------------------------------------

bool imodelDeviceManagerImpl::ChangeDevice(ImodelDevice& device, const std::string& core,
                                           VyIfaces::IComponent::VyModuleType* kind, bool& declined) const
{
    declined = false;
    std::string badValue;
    std::string validList;
    std::string member;
    // Reports go to the core libraries' window; the compatibility check below shows no message.
    if (!IsValidDevice(badValue, validList, member, imodelDeviceNone, &device, true, CoreLibraryParentWindow()))
        return false;
    if (!IsCompatibleWithBlockDesigns(device, nullptr, kind)) return false;

    // The core may name only part of a device: the rest comes from the
    // current one where that keeps the device valid.
    ImodelDevice completed = device;
    completed.GetEmptyMembersFrom(m_device, true);
    // Completion also repairs quietly, and is kept only if the result still passes both checks;
    // device keeps it even when the user then declines.
    if (completed != device &&
        IsValidDevice(badValue, validList, member, imodelDeviceNone, &completed, false, nullptr) &&
        IsCompatibleWithBlockDesigns(completed, nullptr, kind))
        device = completed;

    ImodelHost* host = Imodel::GetInstance().GetHost();
    const MdbQuery_result answer = ImodelDisplayUPGRADED_DEVICE_FOR_CORE_QRY(
        host ? host->GetParentWindow() : nullptr, MdbYES, m_device.FormatDeviceString("UNSET").c_str(),
        device.FormatDeviceString("UNSET").c_str(), core.c_str());
    // Yes is the default; declined is set only for any other answer.
    if (answer == MdbYES) return true;
    declined = true;
    return false;
}

bool imodelDeviceManagerImpl::IsDieSupportedByTool(const std::string& tool, std::string& text) const
{
    text.clear();
    const imodelCatalogueScope scope({{"QTOOL", tool}});
    // True exactly when the catalogue, with QTOOL set to the tool, yields an IDE_DIE_NOSUPPORT
    // text, which comes back in text.
    return scope.IsSet() && DefGetStrFL("IDE_DIE_NOSUPPORT", text) == 0;
}
