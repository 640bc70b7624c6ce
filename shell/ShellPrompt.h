// The quorlane shell's interactive prompt, as tool shells have it: Tcl's
// event loop runs while it waits for a line (the file watcher's checks,
// `after` scripts), a command may go on over several lines, and Ctrl-C
// drops the command being typed (the terminal drops the line) and shows the
// prompt again; while a typed command runs, Ctrl-C stops its script at the
// next Tcl command (a project command that has begun runs to its end), or
// ends the vwait, update or after it waits in, and the shell goes on. A hang-up or a termination ends the prompt as the end
// of its input does (ShellSignals.h).
#pragma once

#include <tcl.h>

// Reads and runs commands at the prompt until the input ends (Ctrl-D), a
// command exits or a signal ends the shell.
void ShellPromptRun(Tcl_Interp* interp);
// The shell is ending: Ctrl-C is no longer heard by the prompt.
void ShellPromptClosing();
