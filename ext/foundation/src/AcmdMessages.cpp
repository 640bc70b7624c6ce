/*
 * Turns each AcmdMsg value into a diagnostic sent through Mdb. A constant table, checked at
 * compile time against the enum order, gives each message its id, severity and printf-style
 * format, and AcmdReport picks the row by the enum's value. Each thread keeps its own chain of
 * AcmdCommandScope objects naming the commands being run. While a scope is open on the calling
 * thread, the innermost scope's name is put in front of every message as "name: ". The display
 * helpers at the end only put their arguments in the order one format expects.
 */
#include <foundation/AcmdMessages.h>
#include <foundation/Mdb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

// One row of the table. The id is passed on as the message id, so rows may share one: both
// deprecation rows use DEPRECATED_OPTION and both missing-required rows use MISSING_REQUIRED, yet
// they keep distinct numbers.
struct MessageDef {
    AcmdMsg message;
    const char* id;
    int severity;
    const char* format;
};

// In the order of AcmdMsg; the message number is 0x0AC0 in the upper half and
// the position in this table, from 1, in the lower half.
constexpr std::array kMessages{
    MessageDef{AcmdMsg::ArgInvalid, "ARG_INVALID", MdbERROR, "invalid value '%s' for -%s (%s): expected %s."},
    MessageDef{AcmdMsg::ArgNotFound, "ARG_NOT_FOUND", MdbERROR, "cannot find %s '%s'."},
    MessageDef{AcmdMsg::FolderDoesNotExist, "FOLDER_DOES_NOT_EXIST", MdbERROR,
               "the folder '%s' given for -%s does not exist."},
    MessageDef{AcmdMsg::FileDoesNotExist, "FILE_DOES_NOT_EXIST", MdbERROR,
               "the file '%s' given for -%s does not exist."},
    MessageDef{AcmdMsg::InvalidList, "INVALID_LIST", MdbERROR,
               "the value of -%s is not a well-formed Tcl list (unbalanced braces or quotes): %s"},
    MessageDef{AcmdMsg::UnknownOption, "UNKNOWN_OPTION", MdbERROR, "unknown option '%s'.\nUsage: %s"},
    MessageDef{AcmdMsg::MissingValue, "MISSING_VALUE", MdbERROR, "option '%s' needs a value.\nUsage: %s"},
    MessageDef{AcmdMsg::UnexpectedArgument, "UNEXPECTED_ARGUMENT", MdbERROR,
               "unexpected argument '%s': options are given as -name value.\nUsage: %s"},
    MessageDef{AcmdMsg::DuplicateOption, "DUPLICATE_OPTION", MdbERROR,
               "option '%s' may be given only once.\nUsage: %s"},
    MessageDef{AcmdMsg::MissingRequired, "MISSING_REQUIRED", MdbERROR, "missing required option -%s (%s).\nUsage: %s"},
    MessageDef{AcmdMsg::InvalidValue, "INVALID_VALUE", MdbERROR, "invalid value '%s' for -%s: expected %s."},
    MessageDef{AcmdMsg::Deprecated, "DEPRECATED_OPTION", MdbWARNING, "option -%s is deprecated."},
    MessageDef{AcmdMsg::DeprecatedReplaced, "DEPRECATED_OPTION", MdbWARNING,
               "option -%s is deprecated; use -%s instead."},
    MessageDef{AcmdMsg::InternalError, "INTERNAL_ERROR", MdbERROR, "internal error: %s"},
    MessageDef{AcmdMsg::DuplicateCommand, "DUPLICATE_COMMAND", MdbERROR, "the command '%s' is already registered."},
    MessageDef{AcmdMsg::JournalNotOpened, "JOURNAL_NOT_OPENED", MdbERROR, "cannot open the journal file '%s': %s."},
    MessageDef{AcmdMsg::JournalNotWritten, "JOURNAL_NOT_WRITTEN", MdbWARNING,
               "cannot write the journal file '%s' (%s); the journal is no longer written to it."},
    MessageDef{AcmdMsg::MissingRequiredSeveral, "MISSING_REQUIRED", MdbERROR,
               "missing required options %s.\nUsage: %s"},
    MessageDef{AcmdMsg::OptionTurnedOff, "OPTION_TURNED_OFF", MdbERROR,
               "option '%s' is turned off by the setting %s.\nUsage: %s"},
    MessageDef{AcmdMsg::CommandTurnedOff, "COMMAND_TURNED_OFF", MdbERROR,
               "the command is turned off by the setting %s."},
    MessageDef{AcmdMsg::PathReadTwoWays, "PATH_READ_TWO_WAYS", MdbERROR,
               "the path '%s' given for -%s names two different places, and is not used: %s."},
};

// Compares each row's enum value with its position. A row added or moved out of step with AcmdMsg
// then stops the build, instead of making AcmdReport pick another message's text.
constexpr bool TableInEnumOrder()
{
    for (std::size_t i = 0; i < kMessages.size(); ++i) {
        if (static_cast<std::size_t>(kMessages[i].message) != i) return false;
    }
    return true;
}
static_assert(TableInEnumOrder(), "kMessages must follow the order of AcmdMsg");

// Upper half of every message number; InvalidList, at index 4, is reported as 0x0AC00005.
constexpr std::uint32_t kNumberBlock = 0x0AC00000u;

// Trivially destructible: it lasts as long as its thread's storage, past
// the destructors of the thread's objects.
constinit thread_local AcmdCommandScope* t_innermost = nullptr;

}  // namespace

void AcmdReport(AcmdMsg message, const std::vector<std::string>& args)
{
    const std::size_t index = static_cast<std::size_t>(message);
    // at() throws std::out_of_range for a value past the table instead of reading beyond it.
    const MessageDef& def = kMessages.at(index);
    // Both formats are fixed texts; the command name is an argument.
    std::vector<std::string> all;
    std::string format = def.format;
    // The scope's name takes the first argument, so the added "%s: " consumes it and the caller's
    // arguments still line up with def.format. For example, in scope "load", FolderDoesNotExist
    // with {path, name} is sent {"load", path, name}.
    if (const AcmdCommandScope* scope = AcmdCommandScope::Innermost()) {
        format = std::string("%s: ") + def.format;
        all.push_back(scope->m_commandName);
    }
    all.insert(all.end(), args.begin(), args.end());

    // Arguments are stored as strings by position; slot 0 holds the command name when a scope is
    // open.
    const int argSet = MdbArgSetInit(static_cast<int>(all.size()));
    for (std::size_t i = 0; i < all.size(); ++i) {
        MdbArgSetString(argSet, static_cast<int>(i), all[i].c_str());
    }
    // The position is counted from 1, so the first row is 0x0AC00001 rather than the bare block.
    MdbOutput(argSet, nullptr, "Acmd", def.id, def.severity, MdbLINE, format.c_str(),
              kNumberBlock + static_cast<std::uint32_t>(index + 1), 0);
}

// Swaps itself in as the thread's innermost scope and keeps the previous one in m_outer. Each
// thread thus holds a singly linked stack of open scopes; the destructor searches only the chain
// of the thread it runs on.
AcmdCommandScope::AcmdCommandScope(const std::string& commandName)
    : m_commandName(commandName), m_outer(std::exchange(t_innermost, this))
{
}

// Walks the chain through the address of each link. Whether this scope is innermost or has later
// scopes above it, splicing it out only rewrites the pointer that refers to it, and the later
// scopes stay linked. A scope not found leaves the chain unchanged.
AcmdCommandScope::~AcmdCommandScope()
{
    // Closed out of order, the scope leaves the chain where it stands.
    AcmdCommandScope** link = &t_innermost;
    while (*link != nullptr && *link != this) link = &(*link)->m_outer;
    if (*link == this) *link = m_outer;
}

// Null when no scope is open on the calling thread; reports then carry no command prefix.
const AcmdCommandScope* AcmdCommandScope::Innermost() { return t_innermost; }

// Arguments follow ArgInvalid's format: text, option name, display name, then the allowed values.
void AcmdDisplayArgInvalidErrorMessage(const std::string& name, const std::string& text, const std::string& allowed,
                                       const std::string& displayName, void* /*parentWindow: no dialogs here*/)
{
    AcmdReport(AcmdMsg::ArgInvalid, {text, name, displayName, allowed});
}

void AcmdDisplayArgNotFoundErrorMessage(const std::string& displayName, const std::string& text)
{
    AcmdReport(AcmdMsg::ArgNotFound, {displayName, text});
}

// Path before option name, matching "the folder '%s' given for -%s".
void AcmdDisplayFolderDoesNotExistErrorMessage(const std::string& name, const std::string& path,
                                               void* /*parentWindow: no dialogs here*/)
{
    AcmdReport(AcmdMsg::FolderDoesNotExist, {path, name});
}
