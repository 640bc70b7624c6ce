// Symbolic links the tests plant, and the question whether a name is one.
#pragma once

#include <filesystem>
#include <string>

// Makes the link `link` (and the folders on its way) holding `target`.
inline void Link(const std::string& target, const std::string& link)
{
    std::filesystem::create_directories(std::filesystem::path(link).parent_path());
    std::filesystem::create_symlink(target, link);
}

inline bool IsLink(const std::string& path) { return std::filesystem::is_symlink(path); }
