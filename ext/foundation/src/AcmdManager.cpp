/*
 * Keeps one prototype command per name and binds each name as a Tcl command in every attached
 * interpreter. A Tcl call clones the prototype, parses its words, and runs the clone through
 * Execute, which calls the command's hooks in a fixed order and writes the exported command to the
 * journal. m_typed and m_depth together decide which runs are journaled: only the outermost run
 * made for a Tcl call. Tcl owns every binding it is given, and its delete callbacks take the
 * matching entries out of m_interps. Names turned off are answered by an unknown-command handler
 * that is installed once per interpreter.
 */
#include <foundation/AcmdManager.h>
#include <foundation/AcmdMessages.h>
#include <foundation/AcmdParam.h>
#include <foundation/Mdb.h>
#include <foundation/Sys.h>
#include <foundation/SysTypedPath.h>

#include <exception>
#include <new>
#include <set>
#include <utility>

namespace {

// Writes a command's parameters as Tcl words.
class TclWordSink : public AcmdExportSink {
public:
    // Holds a reference to the caller's vector, so the vector must outlive the sink; ExportCommand
    // keeps both on its own stack.
    explicit TclWordSink(std::vector<std::string>& words) : m_words(words) {}

    void ExportText(const char* name, std::string value) override { Add(name, std::move(value)); }
    // A path is read from the folder the command ran in: written whole, it
    // names the same file wherever the words are evaluated (a journal).
    void ExportFolderPath(const char* name, std::string value) override { Add(name, Whole(std::move(value))); }
    void ExportFilePath(const char* name, std::string value) override { Add(name, Whole(std::move(value))); }
    // A flag is the option word alone, with no value word after it.
    void ExportFlag(const char* name) override { m_words.push_back(Option(name)); }
    // Exported as the words TRUE or FALSE.
    void ExportBool(const char* name, bool value) override { Add(name, value ? "TRUE" : "FALSE"); }
    void ExportTextList(const char* name, const std::vector<std::string>& values) override
    {
        // The whole list becomes one Tcl word, so a value holding spaces stays one element.
        Add(name, AcmdMergeList(values));
    }

private:
    static std::string Option(const char* name) { return std::string("-") + name; }
    static std::string Whole(std::string path)
    {
        // An empty path stays empty. Any other path is made absolute against m_folder, or against
        // the process's folder when m_folder is empty.
        return path.empty() ? path : AcmdGetFullPath(path, AcmdManager::GetInstance().GetCurrentFolder());
    }
    void Add(const char* name, std::string value)
    {
        // Every valued option gives two words: "-name", then its value.
        m_words.push_back(Option(name));
        m_words.push_back(std::move(value));
    }

    std::vector<std::string>& m_words;
};

// Runs one hook of a command; an exception becomes an internal error and a
// failure, so nothing escapes to Tcl or to an in-process caller.
template <typename Hook>
AcmdEnum::Result Guarded(Hook&& hook)
{
    // Both kinds of catch fall through to Failure, so a hook that throws is reported once and its
    // result is never used.
    try {
        return hook();
    } catch (const std::exception& error) {
        AcmdReport(AcmdMsg::InternalError, {error.what()});
    } catch (...) {
        AcmdReport(AcmdMsg::InternalError, {"unknown exception"});
    }
    return AcmdEnum::Failure;
}

std::string JoinedTexts(const std::vector<std::string>& texts)
{
    std::string joined;
    // For example {"a", "b"} gives "a b", and an empty list gives "".
    for (const std::string& text : texts) joined += (joined.empty() ? "" : " ") + text;
    return joined;
}

// The text of a failing Tcl call: its error messages, one per line.
std::string ErrorResult(const std::vector<MdbMessage>& errors, const std::string& command)
{
    std::string text;
    for (const MdbMessage& error : errors) text += (text.empty() ? "" : "\n") + error.text;
    // When no error message was captured, the text is "<command>: command failed", so a failing
    // call never has an empty result.
    return text.empty() ? command + ": command failed" : text;
}

// Counts nesting on the given counter. The destructor undoes the count on every exit, including
// one by exception.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

}  // namespace

std::string AcmdFromTclString(Tcl_Obj* object)
{
    int length = 0;
    // The length is passed on rather than relying on a terminating NUL, so all the converted bytes
    // are kept.
    const char* bytes = Tcl_GetStringFromObj(object, &length);
    Tcl_DString native;
    // A null encoding is Tcl's system encoding: the text leaves Tcl's internal UTF-8 form.
    Tcl_UtfToExternalDString(nullptr, bytes, length, &native);
    std::string text(Tcl_DStringValue(&native), static_cast<std::size_t>(Tcl_DStringLength(&native)));
    Tcl_DStringFree(&native);
    return text;
}

Tcl_Obj* AcmdToTclString(const std::string& text)
{
    Tcl_DString internal;
    // The reverse of AcmdFromTclString: system encoding into Tcl's UTF-8.
    Tcl_ExternalToUtfDString(nullptr, text.data(), static_cast<int>(text.size()), &internal);
    Tcl_Obj* object = Tcl_NewStringObj(Tcl_DStringValue(&internal), Tcl_DStringLength(&internal));
    Tcl_DStringFree(&internal);
    return object;
}

// What a Tcl command of ours carries: owned by Tcl, freed when the command
// goes.
struct AcmdManager::TclBinding {
    AcmdManager* manager;
    Tcl_Interp* interp;
    std::string name;
};

AcmdManager& AcmdManager::GetInstance()
{
    // Never destroyed: interpreters (and with them our Tcl commands) may be
    // deleted at exit after static objects are gone.
    alignas(AcmdManager) static unsigned char storage[sizeof(AcmdManager)];
    // Placement new into static storage: the destructor never runs, so the Tcl callbacks that hold
    // `this` stay valid at any exit.
    static AcmdManager* const instance = ::new (static_cast<void*>(storage)) AcmdManager();
    return *instance;
}

// --- registry -------------------------------------------------------------------------

bool AcmdManager::RegisterCommand(std::unique_ptr<AcmdBase> prototype)
{
    if (!prototype) return false;
    const std::string name = prototype->GetName();
    // The first prototype registered under a name stays; a later one is reported and dropped.
    if (m_byName.count(name) != 0) {
        AcmdReport(AcmdMsg::DuplicateCommand, {name});
        return false;
    }
    m_byName[name] = prototype.get();
    m_prototypes.push_back(std::move(prototype));
    // Registering a name that was turned off lifts that state, so the unknown handler no longer
    // answers for it.
    m_turnedOff.erase(name);
    // Interpreters attached earlier get the new command at once.
    for (const auto& [interp, commands] : m_interps) CreateTclCommand(interp, name);
    return true;
}

const AcmdBase* AcmdManager::FindPrototype(const std::string& name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

void AcmdManager::TurnedOffCommand(const std::string& name, const std::string& setting)
{
    // A name that is already a registered command is never turned off, and an empty name is
    // ignored.
    if (name.empty() || m_byName.count(name) != 0) return;
    m_turnedOff[name] = setting;
    // Each attached interpreter gets the unknown handler; HandleUnknownCommands itself returns
    // early where one is already installed.
    for (const auto& [interp, commands] : m_interps) HandleUnknownCommands(interp);
}

std::string AcmdManager::GetTurnedOffSetting(const std::string& name) const
{
    const auto found = m_turnedOff.find(name);
    return found == m_turnedOff.end() ? std::string() : found->second;
}

std::vector<std::string> AcmdManager::GetCommandNames() const
{
    std::vector<std::string> names;
    for (const auto& prototype : m_prototypes) names.push_back(prototype->GetName());
    return names;
}

// --- Tcl ----------------------------------------------------------------------------------

void AcmdManager::AttachInterp(Tcl_Interp* interp)
{
    if (!interp) return;
    // The deletion callback is registered on the first attach only, so attaching again adds no
    // second callback.
    if (m_interps.count(interp) == 0) Tcl_CallWhenDeleted(interp, &AcmdManager::InterpDeleted, this);
    auto& commands = m_interps[interp];
    for (const auto& prototype : m_prototypes) {
        // Names already bound in this interpreter are skipped, so attaching twice does not replace
        // their commands.
        if (commands.count(prototype->GetName()) == 0) CreateTclCommand(interp, prototype->GetName());
    }
    // The handler is installed only when some name is turned off; TurnedOffCommand installs it in
    // interpreters attached before that.
    if (!m_turnedOff.empty()) HandleUnknownCommands(interp);
}

void AcmdManager::CreateTclCommand(Tcl_Interp* interp, const std::string& name)
{
    // The binding goes to Tcl through release(). The raw pointer is kept so TclCommandDeleted can
    // tell this binding from a later one of the same name.
    auto binding = std::make_unique<TclBinding>(TclBinding{this, interp, name});
    const TclBinding* raw = binding.get();
    // Replacing a command of that name deletes it first (TclCommandDeleted).
    const Tcl_Command token = Tcl_CreateObjCommand(interp, name.c_str(), &AcmdManager::TclCommandProc,
                                                   binding.release(), &AcmdManager::TclCommandDeleted);
    // The token is kept for Reset, which deletes each command through it.
    m_interps[interp][name] = TclCommandEntry{token, raw};
}

void AcmdManager::TclCommandDeleted(ClientData clientData)
{
    // Owning the pointer here frees the binding on every return path.
    const std::unique_ptr<TclBinding> binding(static_cast<TclBinding*>(clientData));
    auto interp = binding->manager->m_interps.find(binding->interp);
    // The interpreter's entries may already be gone (InterpDeleted); then there is nothing to
    // remove.
    if (interp == binding->manager->m_interps.end()) return;
    auto command = interp->second.find(binding->name);
    // The entry is erased only when it still belongs to this binding. An entry that already names
    // a newer binding of the same name stays.
    if (command != interp->second.end() && command->second.binding == binding.get()) {
        interp->second.erase(command);
    }
}

void AcmdManager::InterpDeleted(ClientData clientData, Tcl_Interp* interp)
{
    auto* manager = static_cast<AcmdManager*>(clientData);
    // Whichever callback runs first, the interpreter's own or its commands', the later ones find
    // nothing left to erase.
    manager->m_interps.erase(interp);
    manager->m_handlingUnknown.erase(interp);
}

// What the handler of names that are no command carries: the interpreter's
// handler before ours (a command prefix, held), which every name that is not
// a command turned off goes on to.
struct AcmdManager::UnknownBinding {
    AcmdManager* manager;
    Tcl_Interp* interp;
    Tcl_Obj* previous;
};

void AcmdManager::HandleUnknownCommands(Tcl_Interp* interp)
{
    // At most one handler per interpreter, tracked until TclUnknownDeleted erases the interpreter
    // again.
    if (m_handlingUnknown.count(interp) != 0) return;
    constexpr const char* kHandler = "::acmd::unknown";
    // The handler command lives in the ::acmd namespace. When the namespace can be neither found
    // nor made, nothing is installed.
    if (Tcl_FindNamespace(interp, "::acmd", nullptr, 0) == nullptr &&
        Tcl_CreateNamespace(interp, "::acmd", nullptr, nullptr) == nullptr)
        return;
    Tcl_Namespace* global = Tcl_GetGlobalNamespace(interp);
    Tcl_Obj* previous = Tcl_GetNamespaceUnknownHandler(interp, global);
    // The previous handler is held by a reference of ours, which TclUnknownDeleted gives back.
    if (previous != nullptr) Tcl_IncrRefCount(previous);
    // Tcl owns the binding from now on (TclUnknownDeleted).
    auto binding = std::make_unique<UnknownBinding>(UnknownBinding{this, interp, previous});
    Tcl_CreateObjCommand(interp, kHandler, &AcmdManager::TclUnknownProc, binding.release(),
                         &AcmdManager::TclUnknownDeleted);
    Tcl_Obj* handler = Tcl_NewStringObj(kHandler, -1);
    // The reference is taken around the set call, so the object is freed when the call keeps no
    // reference of its own.
    Tcl_IncrRefCount(handler);
    Tcl_SetNamespaceUnknownHandler(interp, global, handler);
    Tcl_DecrRefCount(handler);
    m_handlingUnknown.insert(interp);
}

void AcmdManager::TclUnknownDeleted(ClientData clientData)
{
    const std::unique_ptr<UnknownBinding> binding(static_cast<UnknownBinding*>(clientData));
    binding->manager->m_handlingUnknown.erase(binding->interp);
    // Gives back the reference taken on the previous handler when this handler was installed.
    if (binding->previous != nullptr) Tcl_DecrRefCount(binding->previous);
}

int AcmdManager::TclUnknownProc(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    const auto* binding = static_cast<const UnknownBinding*>(clientData);
    // With no command name there is nothing to look up, and the result stays empty.
    if (objc < 2) return TCL_OK;
    std::string name = Tcl_GetString(objv[1]);
    // Turned-off names are stored without a leading "::", so "::name" is looked up as "name".
    if (name.starts_with("::")) name.erase(0, 2);
    const std::string setting = binding->manager->GetTurnedOffSetting(name);
    if (!setting.empty()) {
        // The report is captured and made the Tcl result, with an error code shaped like Tcl's own
        // lookup failure.
        MdbErrorCapture capture;
        {
            AcmdCommandScope scope(name);
            AcmdReport(AcmdMsg::CommandTurnedOff, {setting});
        }
        Tcl_SetObjResult(interp, AcmdToTclString(ErrorResult(capture.Take(), name)));
        Tcl_SetErrorCode(interp, "TCL", "LOOKUP", "COMMAND", name.c_str(), nullptr);
        return TCL_ERROR;
    }
    // Any other name goes where it went before: Tcl's own handler (auto
    // loading, programs run at the prompt, "invalid command name").
    int count = 0;
    Tcl_Obj** prefix = nullptr;
    Tcl_CmdInfo info;
    // Without a usable previous handler (none, not a list, empty, or a first word that is no
    // command), Tcl's plain message is given instead.
    if (binding->previous == nullptr || Tcl_ListObjGetElements(nullptr, binding->previous, &count, &prefix) != TCL_OK ||
        count == 0 || Tcl_GetCommandInfo(interp, Tcl_GetString(prefix[0]), &info) == 0) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("invalid command name \"%s\"", Tcl_GetString(objv[1])));
        Tcl_SetErrorCode(interp, "TCL", "LOOKUP", "COMMAND", Tcl_GetString(objv[1]), nullptr);
        return TCL_ERROR;
    }
    // The previous handler's words come first, then the whole unknown call: a prefix {::unknown}
    // and the call "foo a" give "::unknown foo a".
    std::vector<Tcl_Obj*> words(prefix, prefix + count);
    words.insert(words.end(), objv + 1, objv + objc);
    // References are held across the evaluation, so no word is freed while it runs.
    for (Tcl_Obj* word : words) Tcl_IncrRefCount(word);
    const int code = Tcl_EvalObjv(interp, static_cast<int>(words.size()), words.data(), 0);
    for (Tcl_Obj* word : words) Tcl_DecrRefCount(word);
    return code;
}

int AcmdManager::TclCommandProc(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    const auto* binding = static_cast<const TclBinding*>(clientData);
    return binding->manager->InvokeFromTcl(interp, binding->name, objc, objv);
}

int AcmdManager::InvokeFromTcl(Tcl_Interp* interp, const std::string& name, int objc, Tcl_Obj* const objv[])
{
    MdbErrorCapture capture;
    AcmdEnum::Result result = AcmdEnum::Failure;
    std::string message;
    {
        // m_typed counts the Tcl calls in progress; RunOne reads it to decide whether to journal.
        const DepthGuard typed(m_typed);
        AcmdCommandScope scope(name);
        result = Guarded([&] {
            const AcmdBase* prototype = FindPrototype(name);
            // Every call runs a fresh clone, so no parameter value left by one call reaches the
            // next; the prototype itself never runs.
            std::unique_ptr<AcmdBase> command = prototype ? prototype->Clone() : nullptr;
            if (!command) {
                AcmdReport(AcmdMsg::InternalError, {"the command cannot be created"});
                return AcmdEnum::Failure;
            }
            std::vector<std::string> args;
            // objv[0] is the command's own name and is not an argument.
            for (int i = 1; i < objc; ++i) args.push_back(AcmdFromTclString(objv[i]));
            const AcmdEnum::Result run = ParseAndRun(*command, args);
            message = command->GetResultMsg();
            return run;
        });
    }
    const bool succeeded = result == AcmdEnum::Success;
    // On success the captured messages are let go and the result is the command's message; on
    // failure the captured errors become the result text.
    if (succeeded) capture.Release();
    const std::string text = succeeded ? message : ErrorResult(capture.Take(), name);
    // The command's lines are out before whatever the script prints next.
    MdbFlush();
    Tcl_SetObjResult(interp, AcmdToTclString(text));
    return succeeded ? TCL_OK : TCL_ERROR;
}

AcmdEnum::Result AcmdManager::ParseAndRun(AcmdBase& command, const std::vector<std::string>& args)
{
    // A command that cannot run now says only that, whatever its words:
    // they are not even read.
    if (!command.CanExecuteNow(true)) return AcmdEnum::Failure;
    if (command.ParseArgs(args) != AcmdEnum::Success) {
        command.ReportParseError();
        return AcmdEnum::Failure;
    }
    return RunOne(command, true);
}

// --- running ------------------------------------------------------------------------------

AcmdEnum::Result AcmdManager::Run(AcmdBase* command, bool keep)
{
    // With keep set, the history takes ownership of the command whatever the result; a null
    // command is refused inside RunAndKeep.
    if (keep) return RunAndKeep(std::unique_ptr<AcmdBase>(command));
    if (!command) return AcmdEnum::Failure;
    return RunOne(*command, false);
}

AcmdEnum::Result AcmdManager::RunOne(AcmdBase& command, bool mayRun)
{
    // Journal only the outermost run of a Tcl call. A typed command runs with m_typed 1 and
    // m_depth 0, so it is journaled; a command it runs in turn sees m_depth 1 and is not.
    const bool typed = m_depth == 0 && m_typed > 0;
    DepthGuard depth(m_depth);
    return Guarded([&] { return Execute(command, typed, mayRun); });
}

AcmdEnum::Result AcmdManager::RunAndKeep(std::unique_ptr<AcmdBase> command)
{
    if (!command) return AcmdEnum::Failure;
    // The command is run without handing it over, then kept in the history whether it succeeded or
    // not.
    const AcmdEnum::Result result = Run(command.get(), false);
    m_history.push_back(std::move(command));
    return result;
}

AcmdEnum::Result AcmdManager::Execute(AcmdBase& command, bool journal, bool mayRun)
{
    AcmdCommandScope scope(command.GetName());
    bool began = false;
    // Whether the command may run at all is asked first: one that cannot
    // run now says only that, not what it makes of its parameters.
    AcmdEnum::Result result =
        mayRun ? AcmdEnum::Success
               : Guarded([&] { return command.CanExecuteNow(true) ? AcmdEnum::Success : AcmdEnum::Failure; });
    if (result == AcmdEnum::Success) result = Guarded([&] { return Validate(command); });
    // Once the temporaries' init has been tried, their exit is always called below, even when init
    // failed.
    const bool tempObjects = result == AcmdEnum::Success;
    if (tempObjects) result = Guarded([&] { return command.initCmdTempObjects(); });
    if (result == AcmdEnum::Success) result = Guarded([&] { return command.checkParams(); });
    if (result == AcmdEnum::Success) {
        result = Guarded([&] {
            AcmdEnum::Result prolog = AcmdEnum::Success;
            command.ThreadExecutionProlog(prolog);
            return prolog;
        });
        if (result == AcmdEnum::Success) {
            began = true;
            result = Guarded([&] { return command.execDo(); });
        }
        // The epilog runs whenever checkParams passed, even after a failed prolog. It starts from
        // the result so far and may change it.
        result = Guarded([&] {
            AcmdEnum::Result epilog = result;
            command.ThreadExecutionEpilog(epilog);
            return epilog;
        });
    }
    if (tempObjects) {
        Guarded([&] {
            command.exitCmdTempObjects();
            return AcmdEnum::Success;
        });
    }
    // Written before the parameters let go of their values: some decide
    // from them whether they are exported.
    if (journal && result == AcmdEnum::Success)
        AppendJournal(ExportCommand(command));
    else if (journal && began)
        AppendJournal(AcmdMergeList({"catch", ExportCommand(command)}));
    // Runs after the journal line. A command that reached execDo but failed was journaled inside
    // "catch", so evaluating the journal does not stop at it.
    Guarded([&] {
        AcmdBase::exitAll(command.GetParams());
        return AcmdEnum::Success;
    });
    return result;
}

AcmdEnum::Result AcmdManager::Validate(AcmdBase& command)
{
    // The parameters whose own initialisation failed have reported already and get no further
    // message.
    std::set<const AcmdParam*> failed;
    for (AcmdParam* param : command.GetParams()) {
        AcmdEnum::Result own = AcmdEnum::Success;
        param->initAndValidateObject(own);
        if (own != AcmdEnum::Success) failed.insert(param);
    }
    // A parameter that failed its conversion has said why already.
    const auto unusable = [&failed](const AcmdParam* param) {
        // Unusable means required and not set and valid, among the parameters that have not failed
        // already.
        return failed.count(param) == 0 && param->IsRequired() && !param->isSetAndValid();
    };
    // Every required option left out is named in one message, where the
    // first of them stands, with the usage once.
    std::vector<const AcmdParam*> missing;
    for (const AcmdParam* param : command.GetParams()) {
        // Only parameters given no value text count as left out; one given text that would not do
        // is reported as an invalid value.
        if (unusable(param) && param->GetValueTexts().empty()) missing.push_back(param);
    }
    for (const AcmdParam* param : command.GetParams()) {
        if (!unusable(param)) continue;
        if (!param->GetValueTexts().empty()) {
            const std::string expected = param->GetTypeDescription();
            AcmdReport(AcmdMsg::InvalidValue, {JoinedTexts(param->GetValueTexts()), param->GetName(),
                                               expected.empty() ? param->GetDisplayName(true) : expected});
        } else if (param == missing.front() && missing.size() == 1) {
            AcmdReport(AcmdMsg::MissingRequired, {param->GetName(), param->GetDisplayName(true), command.GetUsage()});
        } else if (param == missing.front()) {
            std::string options;
            for (std::size_t i = 0; i < missing.size(); ++i) {
                // For missing a, b and c this gives "-a (A), -b (B) and -c (C)", reported once at
                // a.
                if (i > 0) options += i + 1 == missing.size() ? " and " : ", ";
                options += "-" + missing[i]->GetName() + " (" + missing[i]->GetDisplayName(true) + ")";
            }
            AcmdReport(AcmdMsg::MissingRequiredSeveral, {options, command.GetUsage()});
        }
        // Every unusable parameter marks the command failed, including those whose message was
        // folded into the first one's.
        failed.insert(param);
    }
    return failed.empty() ? AcmdEnum::Success : AcmdEnum::Failure;
}

// --- export and journal ------------------------------------------------------------------------

std::string AcmdManager::ExportCommand(const AcmdBase& command)
{
    std::vector<std::string> words{command.GetName()};
    TclWordSink sink(words);
    for (AcmdParam* param : command.GetParams()) {
        // Each parameter decides whether it is exported; the ones that export write their options
        // through the sink in parameter order.
        if (param->ExportParam()) param->ExportValue(sink);
    }
    return AcmdMergeList(words);
}

bool AcmdManager::SetJournalFile(const std::string& path)
{
    // The old file is closed first, so an empty path simply turns the journal file off.
    m_journalFile.Close();
    m_journalPath = path;
    if (path.empty()) return true;
    // Read as every typed path is: one that names two places is not opened.
    SysTypedPath read = SysReadTypedPath(path, CwdirGetCurrentDirectory());
    std::string reason = read.doubt;
    if (reason.empty() && m_journalFile.Open(read.path, &reason)) return true;
    AcmdReport(AcmdMsg::JournalNotOpened, {path, reason});
    // A journal file that could not be opened leaves no path, so AppendJournal keeps the line in
    // memory only.
    m_journalPath.clear();
    return false;
}

void AcmdManager::AppendJournal(const std::string& line)
{
    // Every line is kept in memory, with or without a file.
    m_journal.push_back(line);
    if (m_journalPath.empty()) return;
    std::string reason;
    if (m_journalFile.Append(line + '\n', &reason)) return;
    AcmdReport(AcmdMsg::JournalNotWritten, {m_journalPath, reason});
    // After a failed write the file is closed and the path cleared: later lines are kept in memory
    // without reporting the failure again.
    SetJournalFile(std::string());
}

// --- folder and reset --------------------------------------------------------------------------

std::string AcmdManager::GetCurrentFolder() const { return m_folder.empty() ? CwdirGetCurrentDirectory() : m_folder; }

void AcmdManager::Reset()
{
    // The tokens are gathered first, because each deletion erases its entry from m_interps while
    // the loop would still be walking it.
    std::vector<std::pair<Tcl_Interp*, Tcl_Command>> commands;
    for (const auto& [interp, byName] : m_interps) {
        for (const auto& [name, entry] : byName) commands.emplace_back(interp, entry.token);
    }
    // Each deletion takes its own entry out of m_interps.
    for (const auto& [interp, token] : commands) Tcl_DeleteCommandFromToken(interp, token);
    m_byName.clear();
    m_prototypes.clear();
    m_turnedOff.clear();
    m_history.clear();
    m_journal.clear();
    SetJournalFile(std::string());
    m_folder.clear();
    m_registry = this;
}
