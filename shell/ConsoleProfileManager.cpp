/*
 * Keeps the open project's tool profiles in a map keyed by tool kind, beside the list of
 * managed-profile entries that GetProfileList hands out. BeginProjectRead empties both and
 * switches that list to one entry per kind, built once in the constructor; EndProjectRead switches
 * back to the kinds that received a profile. AddProjectProfile is used both while a project is
 * read and by ImportProfiles. ImportProfiles parses a whole file into a local list before adding
 * anything, so a wrong line leaves the held profiles as they were.
 */
#include "ConsoleProfileManager.h"

#include "imodel/names/imodelUtl.h"

#include <foundation/Sys.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

IprofileManagedProfile UserProfileOf(ImodelFunctionType kind)
{
    std::string keyword;
    ImodelWriteToolNameString(kind, keyword);
    return IprofileManagedProfile(kind, keyword, std::string(), false);
}

// The tool kind a profile file's section names: the kind's keyword as the
// project file stores it, letter case and surrounding blanks ignored.
std::optional<ImodelFunctionType> KindNamed(std::string_view name)
{
    for (int kind = 0; kind < ImodelFunctionTypeCount; ++kind) {
        std::string keyword;
        ImodelWriteToolNameString(static_cast<ImodelFunctionType>(kind), keyword);
        // Only the keyword is trimmed here; the caller trims the section name before passing it.
        if (ImodelIsSameStrNoCase(std::string(UtlTrim(keyword)), std::string(name)))
            return static_cast<ImodelFunctionType>(kind);
    }
    return std::nullopt;
}

}  // namespace

ConsoleProfileManager::ConsoleProfileManager()
{
    // Built once, in kind order 0 to ImodelFunctionTypeCount-1; Clear never touches it, so every
    // read offers the same full list.
    for (int kind = 0; kind < ImodelFunctionTypeCount; ++kind)
        m_everyKind.push_back(UserProfileOf(static_cast<ImodelFunctionType>(kind)));
}

bool ConsoleProfileManager::GetActiveProfile(ImodelFunctionType kind, std::string& profile, std::string& info,
                                             std::string& toolKey, std::string& executable, std::string& version,
                                             bool& batch)
{
    // info, version and toolKey have no store here, so they are always cleared, even for an active
    // kind.
    const auto found = m_profiles.find(kind);
    info.clear();
    version.clear();
    toolKey.clear();
    // A kind with no entry, or whose profile names no tool, is inactive: every output is emptied
    // and batch is false.
    if (found == m_profiles.end() || found->second.tool.empty()) {
        profile.clear();
        executable.clear();
        batch = false;
        return false;
    }
    profile = found->second.profile;
    executable = found->second.location;
    toolKey = found->second.tool;
    batch = found->second.batch;
    return true;
}

void ConsoleProfileManager::BeginProjectRead()
{
    Clear();
    m_reading = true;
}

void ConsoleProfileManager::EndProjectRead() { m_reading = false; }

void ConsoleProfileManager::AddProjectProfile(ImodelFunctionType kind, const std::string& profile,
                                              const std::string& tool, const std::string& location,
                                              const std::string& parameters, bool batch)
{
    // An older project names an empty profile for each section it had.
    if (profile.empty() && tool.empty() && location.empty() && parameters.empty() && !batch) return;
    // Only a kind's first profile adds a list entry, so the list keeps arrival order; a later
    // profile of the same kind replaces the fields and keeps the single entry.
    if (!m_profiles.count(kind)) m_held.push_back(UserProfileOf(kind));
    m_profiles[kind] = Profile{profile, tool, location, parameters, batch};
}

void ConsoleProfileManager::GetProjectProfile(ImodelFunctionType kind, std::string& profile, std::string& tool,
                                              std::string& otherText, std::string& location, std::string& parameters,
                                              bool& batch)
{
    const auto found = m_profiles.find(kind);
    // An unknown kind yields empty strings and batch false, never an error.
    const Profile held = found == m_profiles.end() ? Profile() : found->second;
    profile = held.profile;
    tool = held.tool;
    otherText.clear();
    location = held.location;
    parameters = held.parameters;
    batch = held.batch;
}

const std::vector<IprofileManagedProfile>& ConsoleProfileManager::GetProfileList() const
{
    // While a project is read every kind is offered; otherwise only the kinds held.
    return m_reading ? m_everyKind : m_held;
}

bool ConsoleProfileManager::ImportProfiles(const std::string& fullName, bool)
{
    std::string text;
    if (!SysReadFile(fullName, text)) {
        SysPrintf("Error: '%s' cannot be read.\n", fullName.c_str());
        return false;
    }
    std::vector<std::pair<ImodelFunctionType, Profile>> read;
    std::size_t lineNumber = 0;
    const auto wrong = [&](const std::string& what) {
        SysPrintf("Error: '%s', line %zu: %s\n", fullName.c_str(), lineNumber, what.c_str());
        return false;
    };
    // Splits on '\n': a last line without one ends at text.size(), and start then passes the end,
    // which stops the loop.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = UtlTrim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        // Counts blank and comment lines too, so a reported number is the file's own line number.
        ++lineNumber;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // The line is not empty and starts with '[', so a lone "[" fails here; a passing line
            // has at least 2 characters, and size() - 2 cannot wrap ("[]" gives an empty name,
            // which KindNamed rejects).
            if (line.back() != ']') return wrong("a section name must end with ']'.");
            const std::string_view name = UtlTrim(line.substr(1, line.size() - 2));
            const std::optional<ImodelFunctionType> kind = KindNamed(name);
            if (!kind) return wrong("'" + std::string(name) + "' names no tool kind.");
            // Only a repeat within this file is refused; a kind the project already holds is
            // simply replaced later.
            const bool again =
                std::any_of(read.begin(), read.end(), [&](const auto& profile) { return profile.first == *kind; });
            if (again) return wrong("a second profile of '" + std::string(name) + "'.");
            read.emplace_back(*kind, Profile());
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return wrong("a line must be a [section] or a key = value.");
        const std::string key(UtlTrim(line.substr(0, equals)));
        const std::string value(UtlTrim(line.substr(equals + 1)));
        if (read.empty()) return wrong("'" + key + "' stands before the first [section].");
        Profile& profile = read.back().second;
        if (ImodelIsSameStrNoCase(key, "Profile")) {
            profile.profile = value;
        } else if (ImodelIsSameStrNoCase(key, "Tool")) {
            profile.tool = value;
        } else if (ImodelIsSameStrNoCase(key, "Location")) {
            profile.location = value;
        } else if (ImodelIsSameStrNoCase(key, "AdditionalParameter")) {
            profile.parameters = value;
        } else if (ImodelIsSameStrNoCase(key, "Batch")) {
            // Any letter case is accepted, so "TRUE" sets batch and "False" clears it.
            if (!ImodelIsSameStrNoCase(value, "true") && !ImodelIsSameStrNoCase(value, "false"))
                return wrong("Batch is true or false, not '" + value + "'.");
            profile.batch = ImodelIsSameStrNoCase(value, "true");
        } else {
            return wrong("'" + key + "' is no key of a profile (Profile, Tool, Location, AdditionalParameter, Batch).");
        }
    }
    // A file with only comments or blank lines adds nothing and fails.
    if (read.empty()) {
        SysPrintf("Error: '%s' holds no tool profile.\n", fullName.c_str());
        return false;
    }
    // Profiles are added only after the whole file parsed. A section with no keys, or only empty
    // values and Batch false, is dropped by AddProjectProfile's early return, yet it still counted
    // as a profile above.
    for (const auto& [kind, profile] : read)
        AddProjectProfile(kind, profile.profile, profile.tool, profile.location, profile.parameters, profile.batch);
    return true;
}

void ConsoleProfileManager::Clear()
{
    // Drops the held entries and the profiles together, so GetProfileList and GetActiveProfile
    // agree that nothing is held.
    m_held.clear();
    m_profiles.clear();
}
