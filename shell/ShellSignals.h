// The signals that end the quorlane shell: a hang-up (the terminal closed,
// an ssh connection dropped), a termination (kill, a CI job's time limit),
// and Ctrl-C but at the prompt. Each ends the shell as the end of its input
// does: the script that runs stops at its next Tcl command (a project
// command that has begun runs to its end; a catch does not hold it), the
// open project is saved and closed, and the shell ends by the signal.
// Ctrl-C at the prompt stops the typed command only (ShellPrompt.h).
#pragma once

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
// The shell ends with `code`, or by the signal that ended the session:
// Tcl's channels are flushed and its exit handlers run either way.
[[noreturn]] void ShellEndProcess(int code);
