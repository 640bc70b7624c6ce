#include "foundation/SysInterrupts.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// The signal handler's note to the listener: a byte per Ctrl-C.
int g_pipe[2] = {-1, -1};
std::atomic<void (*)()> g_heard{nullptr};

void OnInterrupt(int)
{
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

void Listen()
{
    char bytes[64];
    for (;;) {
        const ssize_t got = read(g_pipe[0], bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        if (void (*heard)() = g_heard.load()) heard();
    }
}

}  // namespace

bool SysHearInterrupts(void (*heard)())
{
    if (g_pipe[0] >= 0) {  // heard already: the new listener takes over
        g_heard = heard;
        return true;
    }
    if (pipe2(g_pipe, O_CLOEXEC) != 0) return false;
    // A burst of presses must never block the handler.
    fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    g_heard = heard;
    std::thread(Listen).detach();
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0;
}

bool SysStdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }
