// The signals that end the quorlane shell: a hang-up (the terminal closed,
// an ssh connection dropped), a termination (kill, a CI job's time limit),
// and Ctrl-C but at the prompt. Each ends the shell as the end of its input
// does: the script that runs stops at its next Tcl command (a project
// command that has begun runs to its end; a catch does not hold it), the
// open project is kept in a rescue file, then saved and closed, and the
// shell ends by the signal. Once one came, further hang-ups and
// terminations are ignored until the shell has ended (a closing terminal
// sends two hang-ups); a Ctrl-C typed again at the terminal ends it as soon
// as the rescue file holds the work, and says so.
// Ctrl-C at the prompt stops the typed command only (ShellPrompt.h).
#pragma once

#include "icmd/project/IcmdCloseProject.h"

#include <tcl.h>

// Hears the signals from now on, on the calling thread's behalf (the one
// that runs the scripts): `atPrompt` when the shell reads commands at the
// interactive prompt.
void ShellHearSignals(bool atPrompt);
// The interpreter whose script a signal that ends the shell stops; null
// when no script of its runs any more. One that came before is applied now.
void ShellStopScriptsIn(Tcl_Interp* interp);
// At the prompt, what Ctrl-C calls (on a thread of its own).
void ShellOnCtrlC(void (*heard)());
// Whether a signal ended the session.
bool ShellIsEnding();
// The name of that signal, for the user ("SIGTERM"); null while none came.
const char* ShellEndingSignalName();
// The exit save's rescue file `rescue`, written before the save, holds the
// work: a Ctrl-C typed again from now on, or before, ends the shell at once
// by the signal that ended the session, and says where the work is.
void ShellRescueHolds(const IcmdRescueFile& rescue);
// The rescue file goes, or none was written: a Ctrl-C typed again no longer
// cuts anything short.
void ShellRescueGoes();
// The shell ends with `code`, or by the signal that ended the session:
// Tcl's channels are flushed and its exit handlers run either way.
[[noreturn]] void ShellEndProcess(int code);
