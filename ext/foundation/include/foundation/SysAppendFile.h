// A file that lines are appended to as they come, each one written at once
// (a journal a user asked for): the one way the system adds to the end of a
// file rather than replacing it whole.
#pragma once

#include <string>
#include <string_view>

class SysAppendFile {
public:
    SysAppendFile() = default;
    ~SysAppendFile() { Close(); }
    SysAppendFile(const SysAppendFile&) = delete;
    SysAppendFile& operator=(const SysAppendFile&) = delete;

    // Opens `path` (a name the user gave, taken as it stands) for appending,
    // made when missing, never cut; closes the file open before. False, with
    // `error` giving the system's reason ("Permission denied"), when it
    // cannot be opened.
    bool Open(const std::string& path, std::string* error = nullptr);
    bool IsOpen() const { return m_fd >= 0; }
    void Close();
    // Writes `text` at the end of the file with one write, whole, even when
    // another process appends to it too. False, with `error` giving the
    // system's reason ("No space left on device"), when it could not be
    // written, or how much of it was when the system wrote only a part (a
    // full disk): the rest is not written after it, and the part is taken
    // back while nothing was appended after it, so that the file never ends
    // in half a record.
    bool Append(std::string_view text, std::string* error = nullptr);

private:
    int m_fd = -1;
};
