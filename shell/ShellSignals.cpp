#include "ShellSignals.h"

#include "imodel/names/ImodelMessages.h"

#include <foundation/Mdb.h>
#include <foundation/SysInterrupts.h>

#include <mutex>

namespace {

// What a Ctrl-C typed again while the shell ends may do.
enum class Rescue {
    Awaited,  // nothing but the shell's memory holds the work yet
    Holds,    // the rescue file written before the save holds it
    Gone      // the save is done, or no rescue file comes: nothing to cut short
};

// What the listener's thread reaches, under the lock: the shell's thread
// may be done with Tcl by the time a signal is heard.
struct Listened {
    std::mutex mutex;
    Tcl_Interp* interp = nullptr;
    Tcl_ThreadId thread = nullptr;
    void (*ctrlC)() = nullptr;
    bool stopped = false;  // the script was stopped: once is enough
    bool done = false;     // the shell is past Tcl
    Rescue rescue = Rescue::Awaited;
    IcmdRescueFile rescued;
    bool cutShortAsked = false;  // a Ctrl-C typed again waits for the rescue file
    bool toldWaiting = false;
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

// Ends the shell now, under the lock, the rescue file holding the work: the
// save under way is cut short (the project file stays the old or the new,
// never half).
[[noreturn]] void CutShort(Listened& listened)
{
    const IcmdRescueFile& rescue = listened.rescued;
    ImodelDisplayEXIT_SAVE_CUT_SHORT_MSG(rescue.project.c_str(), rescue.path.c_str(), rescue.projectFile.c_str());
    MdbFlush();
    listened.done = true;
    SysSignal ending = SysSignal::Interrupt;
    SysEndingSignal(ending);
    SysEndBySignal(ending);
}

// A Ctrl-C typed at the terminal while the shell ends, under the lock.
void CtrlCAgain(Listened& listened)
{
    if (listened.done || listened.rescue == Rescue::Gone) return;
    if (listened.rescue == Rescue::Holds) CutShort(listened);
    listened.cutShortAsked = true;
    if (listened.toldWaiting) return;
    listened.toldWaiting = true;
    ImodelDisplayEXIT_NOT_CUT_SHORT_YET_MSG();
    MdbFlush();
}

// On the listener's thread.
void Heard(SysSignal signal, bool again)
{
    Listened& listened = TheListened();
    const std::lock_guard<std::mutex> lock(listened.mutex);
    SysSignal ending;
    if (again) {
        CtrlCAgain(listened);
    } else if (SysEndingSignal(ending)) {
        StopScript(listened, ending);
    } else if (signal == SysSignal::Interrupt && listened.ctrlC != nullptr && !listened.done) {
        listened.ctrlC();
    }
}

}  // namespace

void ShellHearSignals(bool atPrompt)
{
    // The thread's event queue is made by its own thread, before the
    // listener may queue a wake-up into it: Tcl makes a queue's lock when it
    // is first taken, and two threads would race to make it.
    Tcl_ServiceEvent(TCL_ALL_EVENTS);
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

void ShellRescueHolds(const IcmdRescueFile& rescue)
{
    Listened& listened = TheListened();
    const std::lock_guard<std::mutex> lock(listened.mutex);
    listened.rescue = Rescue::Holds;
    listened.rescued = rescue;
    if (listened.cutShortAsked) CutShort(listened);
}

void ShellRescueGoes()
{
    Listened& listened = TheListened();
    const std::lock_guard<std::mutex> lock(listened.mutex);
    listened.rescue = Rescue::Gone;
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
