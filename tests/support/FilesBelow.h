// The files below a folder as a test looks at them after a copy.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

// The files below `folder` (names relative to it), and its empty folders
// with a trailing "/"; none when it cannot be read.
inline std::set<std::string> FilesBelow(const std::string& folder)
{
    std::set<std::string> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (!entry.is_directory()) {
            entries.insert(name);
        } else if (std::filesystem::is_empty(entry.path())) {
            entries.insert(name + "/");
        }
    }
    return entries;
}
