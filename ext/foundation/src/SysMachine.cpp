// The machine the process runs on: the processors it may use, memory on a
// boundary of the caller's choice, and what names the machine to the
// writers of other processes.
#include "foundation/Sys.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <thread>

unsigned SysUsableProcessors()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        if (const int count = CPU_COUNT(&allowed); count > 0) return static_cast<unsigned>(count);
    return std::max(1u, std::thread::hardware_concurrency());
}

void* SysAlignedAlloc(std::size_t alignment, std::size_t bytes)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    // The system takes no boundary below a pointer's; any power of two
    // above it is one of the pointer's too.
    alignment = std::max(alignment, sizeof(void*));
    void* memory = nullptr;
    if (::posix_memalign(&memory, alignment, bytes == 0 ? 1 : bytes) != 0) return nullptr;
    return memory;
}

void SysAlignedFree(void* memory) { std::free(memory); }

namespace {

// The first line of a small file of the system, without its blanks; empty
// when it cannot be read. Read without blocking, and no more than a line
// of an id holds.
std::string FirstLineOf(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::string();
    char buffer[128];
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    std::string_view text(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return std::string(text);
}

// A machine id as the system writes it: 32 hexadecimal digits, not all
// zero. An image made to be copied leaves the file empty, or says
// "uninitialized", until the machine's first boot gives it one.
std::string MachineIdOf(const std::string& text)
{
    if (text.size() != 32 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos ||
        text.find_first_not_of('0') == std::string::npos)
        return std::string();
    std::string id = text;
    for (char& c : id) c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    return id;
}

// FNV-1a, never 0: a digest of 0 stands for one that could not be taken.
std::uint32_t Digest(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash == 0 ? 1 : hash;
}

}  // namespace

SysMachineNames SysThisMachineNames()
{
    SysMachineNames names;
    // Systems of before the machine id's move kept it with the message bus.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        names.machineId = MachineIdOf(FirstLineOf(path));
        if (!names.machineId.empty()) break;
    }
    names.bootId = FirstLineOf("/proc/sys/kernel/random/boot_id");
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) names.host = host;
    struct stat space;
    if (::stat("/proc/self/ns/pid", &space) == 0) names.pidNamespace = static_cast<std::uint64_t>(space.st_ino);
    return names;
}

std::uint32_t SysMachineDigest(const SysMachineNames& names)
{
    // Each kind of name marked apart: no boot id ever reads as a machine id.
    std::string text;
    if (!names.machineId.empty())
        text = "machine " + names.machineId;
    else if (!names.bootId.empty())
        text = "boot " + names.bootId;
    else
        return 0;
    return Digest(text + " host " + names.host + " pids " + std::to_string(names.pidNamespace));
}

std::uint32_t SysBootDigest(const SysMachineNames& names) { return names.bootId.empty() ? 0 : Digest(names.bootId); }
