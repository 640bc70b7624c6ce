#include "ShellPrompt.h"

#include "ShellSignals.h"

#include <atomic>
#include <utility>

namespace {

// The text of an interrupted script's error.
constexpr const char* kInterrupted = "interrupted by Ctrl-C (a project command that had begun ran to its end)";

struct Prompt {
    Tcl_Interp* interp = nullptr;
    Tcl_Channel in = nullptr;
    Tcl_Obj* command = nullptr;  // the command typed so far, over its lines
    bool ended = false;          // the input ended
};

Prompt g_prompt;
// A typed command runs: Ctrl-C stops its script.
std::atomic<bool> g_evaluating{false};
// Ctrl-C came while the prompt waited for a line.
std::atomic<bool> g_dropLine{false};
// Ctrl-C stopped the typed command's script.
bool g_stopped = false;
// Ctrl-C cancelled the typed command's evaluation (it waited in the event
// loop).
bool g_cancelled = false;
std::atomic<bool> g_closing{false};
Tcl_AsyncHandler g_interrupt = nullptr;

// The thread of the prompt's event loop.
Tcl_ThreadId g_promptThread = nullptr;

// Does nothing: being serviced, it makes the waiting event loop return.
int Woken(Tcl_Event*, int) { return 1; }

// Tcl's own marks take locks a signal handler may not take: the shell's
// signals call this on a thread of their own, which marks the interpreter's.
// A mark alone stops a running script, but an event loop waiting for input
// at the prompt sleeps on: an event wakes it, and its next turn runs the
// mark's handler.
void OnCtrlC()
{
    if (g_closing) return;
    Tcl_AsyncMark(g_interrupt);
    auto* event = static_cast<Tcl_Event*>(ckalloc(sizeof(Tcl_Event)));
    event->proc = Woken;
    event->nextPtr = nullptr;
    Tcl_ThreadQueueEvent(g_promptThread, event, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(g_promptThread);
}

// Runs on the interpreter's thread where Tcl may stop: inside a typed
// command's script (with an interpreter) the script stops; at the prompt
// the loop drops the line.
int Interrupt(ClientData, Tcl_Interp* interp, int code)
{
    if (!g_evaluating) {
        g_dropLine = true;
        return code;
    }
    g_stopped = true;
    // The event loop of a vwait, update or after runs this without an
    // interpreter: the typed command's evaluation is cancelled instead, and
    // the wait returns with the error (a catch may hold it, as any other).
    if (interp == nullptr) {
        // Tcl_CancelEval takes the message's reference: a new object, not
        // held here.
        Tcl_CancelEval(g_prompt.interp, Tcl_NewStringObj(kInterrupted, -1), nullptr, 0);
        g_cancelled = true;
        return code;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(kInterrupted, -1));
    return TCL_ERROR;
}

void Write(Tcl_Channel channel, Tcl_Obj* text, bool newline)
{
    if (channel == nullptr) return;
    Tcl_WriteObj(channel, text);
    if (newline) Tcl_WriteChars(channel, "\n", 1);
    Tcl_Flush(channel);
}

// The prompt as tclsh shows it: the script of tcl_prompt1 (tcl_prompt2 in
// the middle of a command), else "% " (nothing in the middle).
void ShowPrompt()
{
    Tcl_Interp* interp = g_prompt.interp;
    const bool partial = Tcl_GetCharLength(g_prompt.command) > 0;
    Tcl_Obj* script = Tcl_GetVar2Ex(interp, partial ? "tcl_prompt2" : "tcl_prompt1", nullptr, TCL_GLOBAL_ONLY);
    bool shown = false;
    if (script != nullptr) {
        Tcl_IncrRefCount(script);
        shown = Tcl_EvalObjEx(interp, script, TCL_EVAL_GLOBAL) == TCL_OK;
        if (!shown) {
            Tcl_Obj* error = Tcl_ObjPrintf("%s\n    (script that generates prompt)", Tcl_GetStringResult(interp));
            Tcl_IncrRefCount(error);
            Write(Tcl_GetStdChannel(TCL_STDERR), error, true);
            Tcl_DecrRefCount(error);
        }
        Tcl_DecrRefCount(script);
    }
    Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT);
    if (!shown && !partial && out != nullptr) Tcl_WriteChars(out, "% ", 2);
    if (out != nullptr) Tcl_Flush(out);
}

void ReadLine(ClientData, int);

void Listen(bool on)
{
    if (on) {
        Tcl_CreateChannelHandler(g_prompt.in, TCL_READABLE, ReadLine, nullptr);
    } else {
        Tcl_DeleteChannelHandler(g_prompt.in, ReadLine, nullptr);
    }
}

// Runs the command typed, in the history, and shows its result as tclsh
// does: an error on stderr, any other result that is not empty on stdout.
void RunCommand()
{
    Tcl_Obj* command = g_prompt.command;
    g_prompt.command = Tcl_NewObj();
    Tcl_IncrRefCount(g_prompt.command);
    // A command that waits (vwait, update) reads no line of the prompt's.
    Listen(false);
    g_evaluating = true;
    const int code = Tcl_RecordAndEvalObj(g_prompt.interp, command, TCL_EVAL_GLOBAL);
    g_evaluating = false;
    // A cancel that came as the command ended, with nothing left to see it,
    // is not the next command's.
    if (std::exchange(g_cancelled, false)) Tcl_Canceled(g_prompt.interp, 0);
    Tcl_DecrRefCount(command);
    Tcl_Obj* result = Tcl_GetObjResult(g_prompt.interp);
    Tcl_IncrRefCount(result);
    // The terminal showed ^C where the cursor stood: the error starts a line.
    if (std::exchange(g_stopped, false)) {
        if (Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT)) Tcl_WriteChars(out, "\n", 1);
    }
    if (code != TCL_OK) {
        Write(Tcl_GetStdChannel(TCL_STDERR), result, true);
    } else if (Tcl_GetCharLength(result) > 0) {
        Write(Tcl_GetStdChannel(TCL_STDOUT), result, true);
    }
    Tcl_DecrRefCount(result);
    Listen(true);
}

void ReadLine(ClientData, int)
{
    Tcl_Obj* line = Tcl_NewObj();
    Tcl_IncrRefCount(line);
    const int length = Tcl_GetsObj(g_prompt.in, line);
    if (length < 0) {
        Tcl_DecrRefCount(line);
        if (Tcl_InputBlocked(g_prompt.in)) return;
        g_prompt.ended = true;
        Listen(false);
        return;
    }
    Tcl_AppendObjToObj(g_prompt.command, line);
    Tcl_AppendToObj(g_prompt.command, "\n", 1);
    Tcl_DecrRefCount(line);
    if (Tcl_CommandComplete(Tcl_GetString(g_prompt.command))) RunCommand();
    if (!g_prompt.ended && !ShellIsEnding()) ShowPrompt();
}

// Ctrl-C while the prompt waited: the terminal dropped the line being
// typed; the lines of the command typed before it go too.
void DropLine()
{
    Tcl_SetObjLength(g_prompt.command, 0);
    if (Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT)) Tcl_WriteChars(out, "\n", 1);
    ShowPrompt();
}

void HearCtrlC()
{
    g_promptThread = Tcl_GetCurrentThread();
    g_interrupt = Tcl_AsyncCreate(Interrupt, nullptr);
    ShellOnCtrlC(OnCtrlC);
}

}  // namespace

void ShellPromptRun(Tcl_Interp* interp)
{
    g_prompt.interp = interp;
    g_prompt.in = Tcl_GetStdChannel(TCL_STDIN);
    g_prompt.command = Tcl_NewObj();
    Tcl_IncrRefCount(g_prompt.command);
    if (g_prompt.in == nullptr) return;
    HearCtrlC();
    Listen(true);
    ShowPrompt();
    // A signal that ends the shell ends the prompt as the end of its input.
    while (!g_prompt.ended && !ShellIsEnding()) {
        Tcl_DoOneEvent(TCL_ALL_EVENTS);
        if (g_dropLine.exchange(false)) DropLine();
    }
}

void ShellPromptClosing() { g_closing = true; }
