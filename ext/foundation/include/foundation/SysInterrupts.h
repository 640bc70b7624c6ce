#pragma once

// The user's Ctrl-C (SIGINT) as a call, and whether the shell's input is a
// terminal: the shell's prompt needs both, and only this layer talks to the
// operating system.

// From now on Ctrl-C no longer stops the process: each press calls `heard`
// on a thread of its own (never in the signal handler, so `heard` may take
// locks). False, with nothing changed, when the channel for it cannot be made.
bool SysHearInterrupts(void (*heard)());

// Standard input is a terminal (a user typing), not a pipe or a file.
bool SysStdinIsTerminal();
