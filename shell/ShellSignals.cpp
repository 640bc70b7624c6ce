#include "ShellSignals.h"

#include <foundation/SysInterrupts.h>

#include <mutex>

namespace {

// What the listener's thread reaches, under the lock: the shell's thread
// may be done with Tcl by the time a signal is heard.
struct Listened {
    std::mutex mutex;
    Tcl_Interp* interp = nullptr;
    Tcl_ThreadId thread = nullptr;
    void (*ctrlC)() = nullptr;
    bool stopped = false;  // the script was stopped: once is enough
    bool done = false;     // the shell is past Tcl
};

Listened& TheListened()
{
    static Listened* const listened = new Listened;  // the listener outlives every static
    return *listened;
}

// Does nothing: being serviced, it makes a waiting event loop return.
int Woken(Tcl_Event*, int) { return 1; }

// Stops the script that runs, under the lock: Tcl unwinds it to the top
// at its next command, past every catch, and a vwait, update or after of
// it returns at once.
void StopScript(Listened& listened, SysSignal signal)
{
    if (listened.stopped || listened.done) return;
    if (listened.interp != nullptr) {
        listened.stopped = true;
        Tcl_Obj* message =
            Tcl_ObjPrintf("stopped by %s (a project command that had begun ran to its end)", SysSignalName(signal));
        // The cancel takes this reference: Tcl_CancelEval drops one of its
        // message before it returns.
        Tcl_IncrRefCount(message);
        Tcl_CancelEval(listened.interp, message, nullptr, TCL_CANCEL_UNWIND);
    }
    if (listened.thread == nullptr) return;
    auto* event = static_cast<Tcl_Event*>(ckalloc(sizeof(Tcl_Event)));
    event->proc = Woken;
    event->nextPtr = nullptr;
    Tcl_ThreadQueueEvent(listened.thread, event, TCL_QUEUE_TAIL);
    Tcl_ThreadAlert(listened.thread);
}

// On the listener's thread.
void Heard(SysSignal signal)
{
    Listened& listened = TheListened();
    const std::lock_guard<std::mutex> lock(listened.mutex);
    SysSignal ending;
    if (SysEndingSignal(ending)) {
        StopScript(listened, ending);
    } else if (signal == SysSignal::Interrupt && listened.ctrlC != nullptr && !listened.done) {
        listened.ctrlC();
    }
}

}  // namespace

void ShellHearSignals(bool atPrompt)
{
    {
        Listened& listened = TheListened();
        const std::lock_guard<std::mutex> lock(listened.mutex);
        listened.thread = Tcl_GetCurrentThread();
    }
    SysHearSignals(Heard, !atPrompt);
}

void ShellStopScriptsIn(Tcl_Interp* interp)
{
    Listened& listened = TheListened();
    const std::lock_guard<std::mutex> lock(listened.mutex);
    listened.interp = interp;
    SysSignal ending;
    if (interp != nullptr && SysEndingSignal(ending)) StopScript(listened, ending);
}

void ShellOnCtrlC(void (*heard)())
{
    Listened& listened = TheListened();
    const std::lock_guard<std::mutex> lock(listened.mutex);
    listened.ctrlC = heard;
}

bool ShellIsEnding() { return ShellEndingSignalName() != nullptr; }

const char* ShellEndingSignalName()
{
    SysSignal ending;
    return SysEndingSignal(ending) ? SysSignalName(ending) : nullptr;
}

void ShellEndProcess(int code)
{
    {
        Listened& listened = TheListened();
        const std::lock_guard<std::mutex> lock(listened.mutex);
        listened.done = true;
        listened.interp = nullptr;
    }
    Tcl_SetExitProc(nullptr);
    SysSignal ending;
    if (SysEndingSignal(ending)) {
        Tcl_Finalize();
        SysEndBySignal(ending);
    }
    Tcl_Exit(code);
}
