// Ctrl-C as a terminal's driver sends it (the user typed it), not as another
// process sends it with kill(): the kernel lets a process send itself a
// signal that says so.
#pragma once

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

inline void SendSelfTypedCtrlC()
{
    siginfo_t info{};
    info.si_signo = SIGINT;
    info.si_code = SI_KERNEL;
    ::syscall(SYS_rt_sigqueueinfo, ::getpid(), SIGINT, &info);
}
