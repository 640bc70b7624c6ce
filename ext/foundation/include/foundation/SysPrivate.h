// Files and folders of the user's own, which no other user may read: what
// the system keeps of the user's work where others may look (a rescue file
// in the temporary folder).
#pragma once

#include <string>

#include "foundation/SysPlace.h"

// A folder of the user's own in a folder that other users may write too
// (the temporary folder): `<parent>/<stem>-<user id>`, made with mode 0700
// when it is not there. One that is there is taken only when it is a
// folder of the user's (no symbolic link, no other user's), and it is made
// 0700 when it is not. The parent is the user's path, taken as it stands;
// it keeps others from replacing what is the user's in it, as a shared
// temporary folder does (its sticky bit). The folder's path; "" when it
// cannot be had, `error` (when given) naming it and saying why.
std::string SysOwnFolder(const std::string& parent, const std::string& stem, std::string* error = nullptr);

// SysWriteNewFile (foundation/Sys.h) for a file only its owner may read and
// write: mode 0600, given before any of its bytes is written.
bool SysWritePrivateNewFile(const SysPlace& place, const std::string& content, std::string* error = nullptr);
bool SysWritePrivateNewFile(const SysUserPath& path, const std::string& content, std::string* error = nullptr);
