#pragma once

// The signals by which a user or the system stops or ends the shell, heard
// as calls, and whether the shell's input is a terminal: the shell needs
// both, and only this layer talks to the operating system.

// The signals heard.
enum class SysSignal {
    Interrupt,  // SIGINT: Ctrl-C
    HangUp,     // SIGHUP: the terminal closed, the connection dropped
    Terminate   // SIGTERM: asked to end (kill, a job's time limit, a shutdown)
};

// Its name as the system gives it ("SIGINT", "SIGHUP", "SIGTERM").
const char* SysSignalName(SysSignal signal);

// From now on these signals no longer end the process at once: each is
// heard as a call of `heard`, with the signal, on a thread of its own
// (never in the signal handler, so `heard` may take locks). A signal the
// process ignored when it first called this stays ignored (a shell run
// under nohup, or in the background of another). A hang-up or a
// termination, and Ctrl-C when `interruptEnds`, ends the session: the
// process is expected to keep its work and end (SysEndBySignal). From then
// on the work being kept outlives what follows: a further hang-up or
// termination is ignored (a closing terminal sends two hang-ups, a job
// runner a termination and then a hang-up), and so is a Ctrl-C that
// another process sent; a Ctrl-C typed at the terminal is heard, with
// `again` set, and the process decides whether it may end before its work
// is kept. A write past the process's file size limit fails (EFBIG)
// instead of ending the process. Called again, the new listener and rule
// take over. False, with nothing changed, when the channel for them cannot
// be made.
bool SysHearSignals(void (*heard)(SysSignal signal, bool again), bool interruptEnds);
// The signal that ended the session, once one came: known as soon as it
// came, before its listener hears of it. False while none came.
bool SysEndingSignal(SysSignal& signal);

// Ends the process as `signal` ends a process that does not handle it, so
// that its parent sees it ended by that signal (a shell's loop stops at a
// Ctrl-C its child ended by); what the C streams hold is written first.
[[noreturn]] void SysEndBySignal(SysSignal signal);

// Standard input is a terminal (a user typing), not a pipe or a file.
bool SysStdinIsTerminal();
