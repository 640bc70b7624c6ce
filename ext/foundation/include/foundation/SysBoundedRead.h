// Reading a whole file that its reader takes only up to a limit (a core
// description, the core workspace, a catalogue), from one opening, never
// blocking, and never more than a slice of 64 KiB past the limit: a file's
// size is not trusted to end its text. A file under /proc says it holds nothing
// and may give gigabytes (/proc/self/pagemap); one that grows while it is
// read gives more than its size said.
#pragma once

#include "foundation/Sys.h"

#include <cstdint>
#include <string>

enum class SysBoundedRead {
    Read,        // `content` holds the whole file
    Missing,     // nothing is there, or it cannot be looked at
    Unreadable,  // it is there, but cannot be opened or read
    NotRegular,  // a folder, a named pipe, a socket or a device: not opened to be read
    TooLarge,    // its size says more than the limit: not a byte read
    Overflowed,  // it gave more than the limit though its size said less: read no further
};

// Reads the regular file `path` (links followed: a file the user names may
// live anywhere) of at most `maxBytes` bytes into `content`, left as it was
// unless the outcome is Read. `info` gets the status of what was opened (or,
// when it could not be, of the path); `code` the system's error of a
// Missing or Unreadable file.
SysBoundedRead SysReadFileAtMost(const std::string& path, std::int64_t maxBytes, std::string& content,
                                 SysStatInfo& info, int& code);
