// Messages of the command framework (catalogue "Acmd"). Every message text is
// a fixed format; parameter names, values and command names only ever go in
// as arguments.
//
// While a command is being parsed or run, its name is put in front of every
// framework message ("open_project: ..."), so an error always names the
// command it belongs to.
#pragma once

#include <string>
#include <vector>

enum class AcmdMsg {
    ArgInvalid,   // a keyword that matches no choice
    ArgNotFound,  // a text that names no object
    FolderDoesNotExist,
    FileDoesNotExist,
    InvalidList,  // a list value that is not a well-formed Tcl list
    UnknownOption,
    MissingValue,
    UnexpectedArgument,  // a bare word where an option was expected
    DuplicateOption,
    MissingRequired,
    InvalidValue,  // a value that fails the parameter's own check
    Deprecated,
    DeprecatedReplaced,
    InternalError,  // an exception thrown by a command's hook
    DuplicateCommand,
    JournalNotOpened,
    JournalNotWritten,
    MissingRequiredSeveral,  // every required option left out, named in one message
    OptionTurnedOff,         // an option of the command that a setting turns off
    CommandTurnedOff,        // a command of the library that a setting turns off
    PathReadTwoWays,         // a typed path whose text and the kernel name different places
};

// Outputs the message with its arguments, in the order of the format's
// placeholders.
void AcmdReport(AcmdMsg message, const std::vector<std::string>& args);

// The command whose messages are being emitted on this thread, for the time
// the scope lives. Scopes nest: the innermost names the messages. The scopes
// of a thread are chained through themselves, from a per-thread pointer that
// is never destroyed: a message emitted while the program shuts down, after
// the thread's objects went, still finds them.
class AcmdCommandScope {
public:
    explicit AcmdCommandScope(const std::string& commandName);
    ~AcmdCommandScope();
    AcmdCommandScope(const AcmdCommandScope&) = delete;
    AcmdCommandScope& operator=(const AcmdCommandScope&) = delete;

private:
    friend void AcmdReport(AcmdMsg message, const std::vector<std::string>& args);
    // The innermost scope of this thread; null outside any.
    static const AcmdCommandScope* Innermost();

    std::string m_commandName;
    AcmdCommandScope* m_outer;  // the scope this one was opened in
};

// A keyword that matches none of `allowed` ("a, b or c") was given for the
// parameter `name`, shown to the user as `displayName`.
void AcmdDisplayArgInvalidErrorMessage(const std::string& name, const std::string& text, const std::string& allowed,
                                       const std::string& displayName, void* parentWindow);
// `text` names no object of the kind `displayName`.
void AcmdDisplayArgNotFoundErrorMessage(const std::string& displayName, const std::string& text);
// The folder `path` given for the parameter `name` does not exist.
void AcmdDisplayFolderDoesNotExistErrorMessage(const std::string& name, const std::string& path, void* parentWindow);
