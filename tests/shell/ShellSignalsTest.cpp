// The shell's answers to the signals that end it, each case in a process of
// its own (the handlers are the process's): a stop that came before the
// interpreter stops its first script and frees its message once; signals
// that follow the first, but a Ctrl-C typed at the terminal, wait for the
// end; that Ctrl-C ends the shell once the rescue file holds the work, and
// says where, never before and never after the file went.
#include "ShellSignals.h"
#include "TypedCtrlC.h"

#include <foundation/SysInterrupts.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits until the listener's thread has handed the main thread its wake-up
// of an ending signal: a bounded wait for Tcl's event.
bool ListenerWokeTheMainThread()
{
    for (int i = 0; i < 5000; ++i) {
        if (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Starts hearing the signals as a shell that runs a script does, and ends
// its session by SIGTERM.
void EndTheSessionBySigterm()
{
    Tcl_FindExecutable(nullptr);
    ShellHearSignals(false);
    ::raise(SIGTERM);
    if (!ListenerWokeTheMainThread()) std::_Exit(10);
}

const IcmdRescueFile kRescue{"/work/alu/alu.prj.1-2-3-4-0.rescue", "alu", "/work/alu/alu.prj"};

TEST(ShellSignals, AStopThatCameBeforeTheInterpreterStopsItsFirstScriptAndFreesItsMessageOnce)
{
    EXPECT_EXIT(
        {
            EndTheSessionBySigterm();
            Tcl_Interp* interp = Tcl_CreateInterp();
            // The stop is applied now, on this thread.
            ShellStopScriptsIn(interp);
            const int code = Tcl_Eval(interp, "set never 1");
            const std::string result = Tcl_GetStringResult(interp);
            // A message freed twice hands the same object out twice.
            Tcl_Obj* first = Tcl_NewObj();
            Tcl_IncrRefCount(first);
            Tcl_Obj* second = Tcl_NewObj();
            Tcl_IncrRefCount(second);
            if (code != TCL_ERROR) std::_Exit(11);
            if (result != "stopped by SIGTERM (a project command that had begun ran to its end)") std::_Exit(12);
            if (first == second) std::_Exit(13);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ShellSignals, SignalsThatFollowTheFirstAreIgnoredButACtrlCTypedAgainAfterTheRescueFileHoldsTheWork)
{
    EXPECT_EXIT(
        {
            EndTheSessionBySigterm();
            // A closing terminal's second hang-up, a job runner's
            // termination, a Ctrl-C that another process sent.
            for (const int signal : {SIGHUP, SIGTERM, SIGINT, SIGHUP}) ::kill(::getpid(), signal);
            std::this_thread::sleep_for(200ms);
            ShellRescueHolds(kRescue);
            std::this_thread::sleep_for(200ms);
            // The work is kept: the user at the terminal may end it now.
            SendSelfTypedCtrlC();
            std::this_thread::sleep_for(10s);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM),
        "Ctrl-C again: the save of the alu project was cut short, and its unsaved changes are kept in "
        "'/work/alu/alu.prj.1-2-3-4-0.rescue'. To take them up, put that file in the place of '/work/alu/alu.prj'");
}

TEST(ShellSignals, ACtrlCTypedAgainBeforeTheRescueFileHoldsTheWorkEndsTheShellAsSoonAsItDoes)
{
    EXPECT_EXIT(
        {
            EndTheSessionBySigterm();
            SendSelfTypedCtrlC();
            std::this_thread::sleep_for(200ms);
            ShellRescueHolds(kRescue);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM),
        "Ctrl-C again: the shell ends as soon as the unsaved changes of its project are kept, in a rescue file or "
        "by the save.\n.*Ctrl-C again: the save of the alu project was cut short");
}

TEST(ShellSignals, ACtrlCTypedAgainOnceTheRescueFileWentCutsNothingShort)
{
    EXPECT_EXIT(
        {
            EndTheSessionBySigterm();
            ShellRescueHolds(kRescue);
            ShellRescueGoes();
            SendSelfTypedCtrlC();
            std::this_thread::sleep_for(200ms);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), "^$");
}

}  // namespace
