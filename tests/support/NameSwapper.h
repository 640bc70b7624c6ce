// Swaps a name again and again, until stopped, with a symbolic link to a
// victim (a file or a folder of a fake home), in one step each time (the
// name is never missing): whatever looks at the name twice sees what was
// there once and the link next.
#pragma once

#include <atomic>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

class NameSwapper {
public:
    NameSwapper(std::string name, const std::string& victim) : m_name(std::move(name)), m_link(m_name + ".link")
    {
        ::symlink(victim.c_str(), m_link.c_str());
        m_thread = std::thread([this] { Run(); });
    }
    ~NameSwapper()
    {
        m_stop = true;
        m_thread.join();
        struct stat st {};
        if (::lstat(m_name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) Exchange();
        ::unlink(m_link.c_str());
    }
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;

private:
    void Exchange() { ::renameat2(AT_FDCWD, m_name.c_str(), AT_FDCWD, m_link.c_str(), RENAME_EXCHANGE); }
    void Run()
    {
        while (!m_stop.load()) Exchange();
    }

    std::string m_name;
    std::string m_link;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
