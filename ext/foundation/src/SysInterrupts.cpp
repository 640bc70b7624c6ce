#include "foundation/SysInterrupts.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr int kNumbers[] = {SIGINT, SIGHUP, SIGTERM};

// The signal handler's note to the listener: a byte per signal, its number
// (with kTypedAgain for a Ctrl-C typed while the session ends). The handler may
// run on any thread, one started before the pipe was made.
int g_pipe[2] = {-1, -1};
std::atomic<int> g_noteEnd{-1};
std::atomic<void (*)(SysSignal, bool)> g_heard{nullptr};
std::atomic<bool> g_interruptEnds{false};
// The number of the signal that ended the session; 0 while none came. The
// handler reads and sets it: it must never take a lock.
std::atomic<int> g_ending{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
constexpr int kTypedAgain = 0x80;
static_assert((SIGINT | SIGHUP | SIGTERM) < kTypedAgain);

int NumberOf(SysSignal signal)
{
    switch (signal) {
    case SysSignal::Interrupt:
        return SIGINT;
    case SysSignal::HangUp:
        return SIGHUP;
    case SysSignal::Terminate:
        return SIGTERM;
    }
    return SIGTERM;
}

bool SignalOf(int number, SysSignal& signal)
{
    for (const SysSignal known : {SysSignal::Interrupt, SysSignal::HangUp, SysSignal::Terminate}) {
        if (NumberOf(known) != number) continue;
        signal = known;
        return true;
    }
    return false;
}

// Ends the process by the default action of the signal `number`, from any
// thread: the signal is unblocked in the calling one, which a handler
// running on it would have blocked.
[[noreturn]] void EndByDefault(int number)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, number);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(number);
    // Its default action is to end the process; should it not, the status
    // a shell gives a process ended by it.
    _exit(128 + number);
}

// A signal a terminal's driver sent (Ctrl-C typed there), not another
// process (kill).
bool TypedAtTerminal(const siginfo_t* info) { return info != nullptr && info->si_code == SI_KERNEL; }

void NoteSignal(int byte)
{
    const char note = static_cast<char>(byte);
    [[maybe_unused]] const ssize_t written = write(g_noteEnd.load(), &note, 1);
}

void OnSignal(int number, siginfo_t* info, void*)
{
    const int saved = errno;
    int ending = g_ending.load();
    const bool ends = number != SIGINT || g_interruptEnds.load();
    // Two handlers may run at once on two threads: one of them ends the
    // session, and the other finds it ending.
    if (ending == 0 && (!ends || g_ending.compare_exchange_strong(ending, number))) {
        NoteSignal(number);
    } else if (number == SIGINT && TypedAtTerminal(info)) {
        // The session is ending, its work being kept: only the user at the
        // terminal may want it to end sooner.
        NoteSignal(number | kTypedAgain);
    }
    errno = saved;
}

void Listen()
{
    char bytes[64];
    for (;;) {
        const ssize_t got = read(g_pipe[0], bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        for (ssize_t i = 0; i < got; ++i) {
            const int byte = static_cast<unsigned char>(bytes[i]);
            SysSignal signal;
            if (!SignalOf(byte & ~kTypedAgain, signal)) continue;
            if (void (*heard)(SysSignal, bool) = g_heard.load()) heard(signal, (byte & kTypedAgain) != 0);
        }
    }
}

}  // namespace

const char* SysSignalName(SysSignal signal)
{
    switch (signal) {
    case SysSignal::Interrupt:
        return "SIGINT";
    case SysSignal::HangUp:
        return "SIGHUP";
    case SysSignal::Terminate:
        return "SIGTERM";
    }
    return "SIGTERM";
}

bool SysHearSignals(void (*heard)(SysSignal, bool), bool interruptEnds)
{
    if (g_pipe[0] >= 0) {  // heard already: the new listener takes over
        g_heard = heard;
        g_interruptEnds = interruptEnds;
        return true;
    }
    if (pipe2(g_pipe, O_CLOEXEC) != 0) return false;
    // A burst of signals must never block the handler.
    fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    g_noteEnd = g_pipe[1];
    g_heard = heard;
    g_interruptEnds = interruptEnds;
    std::thread(Listen).detach();
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int number : kNumbers) sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    // A file grown past the process's size limit (ulimit -f) fails its
    // write with EFBIG, told and kept from as a full disk is, where the
    // signal's default action would end the shell amid a save, work lost.
    signal(SIGXFSZ, SIG_IGN);
    bool installed = true;
    for (const int number : kNumbers) {
        struct sigaction before;
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        if (sigaction(number, &action, nullptr) != 0) installed = false;
    }
    return installed;
}

bool SysEndingSignal(SysSignal& signal) { return SignalOf(g_ending.load(), signal); }

void SysEndBySignal(SysSignal signal)
{
    std::fflush(nullptr);
    EndByDefault(NumberOf(signal));
}

bool SysStdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
