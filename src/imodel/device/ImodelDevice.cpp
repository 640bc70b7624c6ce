/*
 * Keeps a device as three strings, family, die and package, with die and package held by their
 * internal catalogue names and turned into external names only for display, the old project key
 * and BrnDevice. Every walk over the members follows kMembers, so a level such as the die's covers
 * the family and the die. Catalogue questions, such as validity, name conversion and the mandatory
 * level, go to the model's device manager through DeviceManager(). Projects are read from either
 * the one older key, whose external names are converted, or one key per member. They are always
 * written in the per-member form.
 */
#include "imodel/device/ImodelDevice.h"

#include "imodel/device/ImodelDeviceManager.h"
#include "imodel/model/Imodel.h"
#include "imodel/model/ImodelFeatures.h"
#include "imodel/names/ImodelLineText.h"
#include "imodel/names/ImodelMessages.h"
#include "imodel/names/ImodelProjectFileStructure.h"
#include "src/imodel/device/imodelDeviceManagerImpl.h"
#include "src/imodel/names/imodelUtlProject.h"

#include <foundation/Def.h>
#include <foundation/Sys.h>

#include <ostream>

namespace {

// The members in the order every walk over them takes.
constexpr imodelDeviceMembers kMembers[] = {imodelDeviceFamily, imodelDeviceDie, imodelDevicePackage};

// How each member reads in messages and in the project file.
struct MemberText {
    const char* word;    // the missing member's word
    const char* prefix;  // FormatDeviceString
    const char* key;     // the project-file key
};
const MemberText& MemberTextOf(imodelDeviceMembers member)
{
    static const MemberText texts[] = {
        {"family", "FAM:", "VendorTechnology_Family"},
        {"die", "DIE:", "VendorTechnology_Die"},
        {"package", "PKG:", "VendorTechnology_Package"},
    };
    // Indexed by offset from the family, so only the three members may be passed;
    // FormatDeviceString filters others out with NamesMember first.
    return texts[member - imodelDeviceFamily];
}

bool NamesMember(imodelDeviceMembers member) { return member >= imodelDeviceFamily && member <= imodelDevicePackage; }

ImodelDeviceManager& DeviceManager() { return *Imodel::GetInstance().GetDeviceManager(); }

// The single key of older projects: "Brennic <family>,<die>,<package> <word>",
// with external names.
constexpr const char* kOldDeviceKey = "VendorTechnology";
constexpr const char* kMakerPrefix = "Brennic ";

std::string KeyValue(ImodelProjectFileStructure& file, const char* name)
{
    const auto key = file.GetKEY(name, false);
    return key ? key->GetValue() : std::string();
}

// Splits the old key's value into family, die and package; false when the
// file has no such key.
bool ReadOldDeviceKey(ImodelProjectFileStructure& file, std::string (&members)[3])
{
    const auto key = file.GetKEY(kOldDeviceKey, false);
    if (!key) return false;
    std::string value = key->GetValue();
    // A starts-with test: the prefix is removed only at the very start of the value.
    if (value.rfind(kMakerPrefix, 0) == 0) value.erase(0, std::char_traits<char>::length(kMakerPrefix));
    // The last word (a speed grade) goes; a value without a blank is kept whole.
    value = UtlGetLeftString(value, value.rfind(' '));
    std::size_t start = 0;
    for (std::string& member : members) {
        // After the last piece start is one past the end, and substr beyond the end throws; with
        // "f,d" the loop fills "f" and "d" and leaves the package as the caller passed it.
        if (start > value.size()) break;
        const std::size_t comma = value.find(',', start);
        const std::size_t end = comma == std::string::npos ? value.size() : comma;
        // Pieces are trimmed of blanks and tabs, so "f, d ,p" gives "f", "d" and "p"; text after a
        // third comma is dropped.
        member = UtlTrimRightString(UtlTrimLeftString(value.substr(start, end - start), " \t"), " \t");
        start = end + 1;
    }
    return true;
}

// An all-empty device passes this check at no required level; no message is shown, and the details
// of a failure are discarded.
bool IsAcceptable(const ImodelDevice& device)
{
    std::string badValue;
    std::string validList;
    std::string member;
    return DeviceManager().IsValidDevice(badValue, validList, member, imodelDeviceNone, &device, false, nullptr);
}

}  // namespace

ImodelDevice::ImodelDevice(const std::string& family, const std::string& die, const std::string& package)
    : m_family(family), m_die(die), m_package(package)
{
}

// BrnDevice carries external die and package names; they become internal names here, the reverse
// of GetAsBrnDevice.
ImodelDevice::ImodelDevice(const BrnDevice& device)
    : m_family(device.family), m_die(device.die), m_package(device.package)
{
    ConvertExtNamesToInt();
}

const std::string* ImodelDevice::GetMember(imodelDeviceMembers member) const
{
    // Null for any value that is not one of the three members, such as imodelDeviceNone; the
    // overloads below treat null as "no member", so SetMember ignores it and IsEmptyMember counts
    // it as empty.
    switch (member) {
    case imodelDeviceFamily:
        return &m_family;
    case imodelDeviceDie:
        return &m_die;
    case imodelDevicePackage:
        return &m_package;
    default:
        return nullptr;
    }
}

std::string* ImodelDevice::GetMember(imodelDeviceMembers member)
{
    return const_cast<std::string*>(static_cast<const ImodelDevice&>(*this).GetMember(member));
}

bool ImodelDevice::GetMember(std::string& out, imodelDeviceMembers member) const
{
    const std::string* value = GetMember(member);
    if (value) out = *value;
    return value != nullptr;
}

void ImodelDevice::SetMember(const std::string& value, imodelDeviceMembers member)
{
    if (std::string* stored = GetMember(member)) *stored = value;
}

bool ImodelDevice::IsEmptyMember(imodelDeviceMembers member) const
{
    const std::string* value = GetMember(member);
    return value == nullptr || value->empty();
}

bool ImodelDevice::IsMember(imodelDeviceMembers member, const std::string& value) const
{
    const std::string* stored = GetMember(member);
    return stored != nullptr && *stored == value;
}

void ImodelDevice::GetMemberFrom(imodelDeviceMembers member, const ImodelDevice& from)
{
    // An empty value in from is copied as well and clears the member.
    if (const std::string* value = from.GetMember(member)) SetMember(*value, member);
}

std::string ImodelDevice::GetDieExternalName() const { return ImodelGetExternalDeviceName(m_die); }

std::string ImodelDevice::GetPackageExternalName() const { return ImodelGetExternalDeviceName(m_package); }

BrnDevice ImodelDevice::GetAsBrnDevice() const
{
    return BrnDevice(m_family, GetDieExternalName(), GetPackageExternalName());
}

void ImodelDevice::ConvertExtNamesToInt() { DeviceManager().ConvertExtNamesToInt(m_family, m_die, m_package); }

void ImodelDevice::GetAllDifferences(const ImodelDevice& other, std::vector<imodelDeviceMembers>& differences) const
{
    // Cleared first; the comparison is exact and case-sensitive, so devices differing only in
    // package give {imodelDevicePackage}.
    differences.clear();
    for (const imodelDeviceMembers member : kMembers) {
        if (*GetMember(member) != *other.GetMember(member)) differences.push_back(member);
    }
}

bool ImodelDevice::operator!=(const ImodelDevice& other) const
{
    if (this == &other) return false;
    std::vector<imodelDeviceMembers> differences;
    GetAllDifferences(other, differences);
    return !differences.empty();
}

// Members outside the three are skipped. Example: family "F", an empty die and unset "UNSET" give
// "FAM:F - DIE:UNSET - PKG:" followed by the package's external name; a null unset leaves nothing
// after the prefix.
std::string ImodelDevice::FormatDeviceString(const std::vector<imodelDeviceMembers>& members, const char* unset) const
{
    std::string text;
    for (const imodelDeviceMembers member : members) {
        if (!NamesMember(member)) continue;
        if (!text.empty()) text += " - ";
        text += MemberTextOf(member).prefix;
        if (IsEmptyMember(member)) {
            text += unset ? unset : "";
        } else {
            // The family has no external name of its own.
            text += member == imodelDeviceFamily ? m_family : ImodelGetExternalDeviceName(*GetMember(member));
        }
    }
    return text;
}

std::string ImodelDevice::FormatDeviceString(const char* unset) const
{
    return FormatDeviceString({std::begin(kMembers), std::end(kMembers)}, unset);
}

bool ImodelDevice::HasAllRequiredMembers(bool quiet, imodelDeviceMembers level, std::string& missing,
                                         void* parent) const
{
    // Stops with true at the first member above level, so only members up to it must be filled.
    // With level die, family set and die empty, missing becomes "die" and the result is false;
    // only that first gap is named.
    for (const imodelDeviceMembers member : kMembers) {
        if (level < member) return true;
        if (!IsEmptyMember(member)) continue;
        missing = MemberTextOf(member).word;
        if (!quiet) ImodelDisplayPROJECT_SETTING_UNSPECIFIED_QRY(parent, MdbOK, missing.c_str());
        return false;
    }
    return true;
}

void ImodelDevice::GetEmptyMembersFrom(const ImodelDevice& from, bool validate)
{
    // If a fill turns an acceptable device into an unacceptable one, that member is emptied again
    // and the later members stay unfilled. A device that was unacceptable before keeps every fill.
    for (const imodelDeviceMembers member : kMembers) {
        if (!IsEmptyMember(member)) continue;
        const bool acceptableBefore = IsAcceptable(*this);
        GetMemberFrom(member, from);
        if (acceptableBefore && !IsAcceptable(*this)) {
            SetMember(std::string(), member);
            break;
        }
    }
    if (validate) {
        bool changed = false;
        // The quiet repair to the mandatory level may still change the device; its change flag is
        // not passed on.
        DeviceManager().ValidateDevice(*this, ImodelGetMandatoryDeviceLevel(*this), changed, true);
    }
}

bool ImodelDevice::ReadFromProjectFile(ImodelProjectFileStructure& file, bool& changed)
{
    std::string members[3];
    // The old single key wins; the per-member keys are read only when it is absent.
    const bool oldKey = ReadOldDeviceKey(file, members);
    if (!oldKey) {
        for (const imodelDeviceMembers member : kMembers)
            members[member - imodelDeviceFamily] = KeyValue(file, MemberTextOf(member).key);
    }
    // References to the array's elements, so clearing them below clears the array.
    auto& [family, die, package] = members;

    changed = false;
    ImodelDeviceManager& manager = DeviceManager();
    // The family must match exactly; a missing or unknown family clears all three, and changed is
    // set only if something was actually dropped.
    if (!manager.IsValidFamily(family)) {
        changed = !family.empty() || !die.empty() || !package.empty();
        family.clear();
        die.clear();
        package.clear();
    }
    // Only the old key holds external names; the per-member keys already store internal ones.
    if (oldKey) manager.ConvertExtNamesToInt(family, die, package);
    *this = ImodelDevice(family, die, package);
    return true;
}

void ImodelDevice::WriteToProjectFile(std::ostream* stream) const
{
    // Null means nothing to write; otherwise each member gets one quoted KEY line in kMembers
    // order, unless ImodelCheckOneLine refuses its value.
    if (stream == nullptr) return;
    for (const imodelDeviceMembers member : kMembers) {
        // A value with a line break would end its key line early and make
        // the rest of it a line of its own; no catalogue name holds one.
        const char* key = MemberTextOf(member).key;
        if (ImodelCheckOneLine(*stream, *GetMember(member), key))
            *stream << "KEY " << key << " \"" << *GetMember(member) << "\"\n";
    }
}

std::string ImodelGetExternalDeviceName(const std::string& value)
{
    // A NUL would cut the name short and find another value's name.
    std::string external;
    // The value itself is returned when it is empty, holds a NUL or has no external name in the
    // options database.
    if (value.empty() || value.find('\0') != std::string::npos || DefGetExtValue(value.c_str(), 1, external) != 0)
        return value;
    return external;
}

imodelDeviceMembers ImodelGetMandatoryDeviceLevel(const ImodelDevice& device)
{
    // The switch is read with this family set as QFAM, so the answer can differ per family; a
    // family that cannot be set falls back to the family level.
    const imodelCatalogueScope scope({{"QFAM", device.GetFamily()}});
    return scope.IsSet() && ImodelIsSwitchOn("IS_DEVICE_SELECTION_MANDATORY") ? imodelDevicePackage
                                                                              : imodelDeviceFamily;
}

imodelDeviceMembers ImodelGetMandatoryDeviceLevel()
{
    return ImodelGetMandatoryDeviceLevel(DeviceManager().GetDevice());
}
