// A path the user typed (an argument of a command, the journal on the
// command line), read as every command reads it, and refused where the
// kernel would read the same words as another place.
#pragma once

#include <string>

// A path the user typed, read against `folder` (the folder the command
// runs in; the process's folder when empty) as AcmdGetFullPath reads it:
// "\" separates, "." and ".." are resolved by the text. That reading is
// `path` only where it names what the kernel reaches from the same words:
// where a name on disk holds "\", or a ".." follows a link (the kernel
// steps back from where the link leads), the path is read two ways and
// refused: `path` is empty and `doubt` says why, naming the spot.
struct SysTypedPath {
    std::string path;
    std::string doubt;
};
SysTypedPath SysReadTypedPath(const std::string& text, const std::string& folder);

// The path `text` typed for the option `name`, made absolute into `full`
// against `folder`, else the command manager's folder (SysReadTypedPath).
// False, told when `report` asks, when its text and the kernel name
// different places.
bool AcmdReadTypedPath(const std::string& text, const std::string& name, std::string& full, bool report = true,
                       const std::string& folder = std::string());
