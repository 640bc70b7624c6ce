// A helper of the scenario scripts, never part of the product: another
// process that keeps swapping a folder of a project with a symbolic link
// that leads out of it, as a stranger racing the shell would.
//   quorlane_swap_folder <folder> <target> <sign> <rounds>
// Makes the link "<folder>.link" to <target>, then exchanges the two names
// atomically (renameat2 RENAME_EXCHANGE: <folder> is always one or the
// other, never missing) until the file <sign>.stop appears or <rounds>
// exchanges are done. The file <sign>.started appears after the first
// exchange; at the end <folder> is the folder again, the link is gone and
// <sign>.done appears, holding the number of exchanges. Exit status 0, or
// 1 with a reason on stderr.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exchange(const std::string& a, const std::string& b)
{
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool Touch(const std::string& name, const std::string& text)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}

int Fail(const char* what, const std::string& name)
{
    std::fprintf(stderr, "quorlane_swap_folder: %s %s: %s\n", what, name.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: quorlane_swap_folder <folder> <target> <sign> <rounds>\n");
        return 1;
    }
    const std::string folder = argv[1];
    const std::string link = folder + ".link";
    const std::string sign = argv[3];
    const long rounds = std::strtol(argv[4], nullptr, 10);
    if (::symlink(argv[2], link.c_str()) != 0) return Fail("cannot make the link", link);
    long done = 0;
    struct stat st;
    while (done < rounds && ::stat((sign + ".stop").c_str(), &st) != 0) {
        if (!Exchange(folder, link)) return Fail("cannot exchange", folder);
        if (++done == 1 && !Touch(sign + ".started", "")) return Fail("cannot write", sign + ".started");
    }
    // An odd count leaves the link at the folder's name.
    if (done % 2 != 0 && !Exchange(folder, link)) return Fail("cannot exchange", folder);
    if (::unlink(link.c_str()) != 0) return Fail("cannot remove", link);
    if (!Touch(sign + ".done", std::to_string(done) + "\n")) return Fail("cannot write", sign + ".done");
    return 0;
}
