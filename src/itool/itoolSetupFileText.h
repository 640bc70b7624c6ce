// What the writers of the outside tools' set-up files share: a set-up file
// as a list of lines, read whole (LF or CRLF) and written whole through a
// temporary file renamed over the old one, so that a failed write leaves the
// old file as it was and nothing beside it.
#pragma once

#include <string>
#include <vector>

using itoolLines = std::vector<std::string>;

// Whether a set-up file is there to be brought up to date. A symbolic link
// at its name is there only while the door reaches its file beneath the
// project's folder (SysReaches): one that leads out of the folder is not,
// its file is never read, and the project writes its own file in the
// link's place.
bool itoolSetupFileIsThere(const std::string& path);
// The lines of a text file, without their line ends (carriage returns at
// the end of a line included); false when the file cannot be read. `bytes`,
// when given, receives the file as it was read.
bool itoolReadLines(const std::string& path, itoolLines& lines, std::string* bytes = nullptr);
// How a writer tells that a set-up file was not written: the message, of
// the same severity as the other, that gives the system's reason ("Cannot
// write <path>: No space left on device"), or, when the system gave none,
// the one that names the file.
struct itoolNotWritten {
    int (*file)(const char* fileName);
    int (*reason)(const char* reason);
};
// Writes every line followed by a newline. False when the file could not be
// written (the old file is then untouched), told as `say` tells it. A file
// that holds these bytes already is left as it is; `held`, when given, is
// what the caller has just read of it, so that it is not read again to tell.
bool itoolWriteLines(const std::string& path, const itoolLines& lines, const itoolNotWritten& say,
                     const std::string* held = nullptr);
// A set-up file the project keeps up to date could not be written: a
// warning (SETUP_FILE_NOT_WRITTEN). One the schematic editor needs to
// open: an error (NO_WRITE_ACCESS).
extern const itoolNotWritten kItoolSetupFileNotWritten;
extern const itoolNotWritten kItoolNoWriteAccess;

// The line is a section header: it begins with "[".
bool itoolIsHeader(const std::string& line);
