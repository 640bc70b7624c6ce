// Reading the options files, and what writing the user's file needs.
#pragma once

#include <cstdint>
#include <string>

enum class DefReadResult {
    Read,
    Missing,
    Failed
};

// The most an options file may hold: far above any real one, which holds
// a few hundred lines.
inline constexpr std::int64_t kDefMaxFileBytes = std::int64_t{16} << 20;

// Reads the whole file into `content`: only a regular file of at most
// kDefMaxFileBytes, read without blocking (a named pipe or a device at its
// name is refused, not waited on). On failure `error` says why.
DefReadResult DefFileRead(const std::string& path, std::string& content, std::string& error);

// Makes the folder that the file is to go into when it is missing; false,
// with `error` saying why, when it cannot be made. The file itself is
// written with the system layer's atomic write (SysWriteFileAtomically).
bool DefFileMakeFolderFor(const std::string& path, std::string& error);
