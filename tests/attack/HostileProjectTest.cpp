// The standing attacker: projects made hostile as a stranger's archive or
// clone could make them (links leading out at every depth and at every
// name the shell writes or reads, names with "\", "..", " (deleted)", line
// breaks and very long components, hard links and named pipes, projects of
// older releases to convert, a second thread racing names), each opened by
// a shell that then runs the commands that write (open and its conversion,
// import, save, save_project_as with each -files, delete from disk, close,
// the end of the session). Everything lives in the test's temporary
// folder: the shell's home is a fake one there, beside the project stands
// a fake neighbour tree, and every file outside the project holds a canary
// text. After each session nothing outside the project and its copies has
// changed (content, mode, inode, link count, link text, existence), and no
// file of the project or of its copies holds the canary.
//
// Every plan runs twice: with the kernel resolving names beneath the
// project (openat2), and with openat2 refused by a seccomp filter in the
// shell's process, so that the shell walks one folder at a time as on a
// kernel without it.
//
//   QUORLANE_ATTACK_SEEDS=first[:count]  the seeds of the generator to run
//                                        (scripts/attack runs many)
//   QUORLANE_ATTACK_KEEP=1               keep the folder of a failing run
//   QUORLANE_ATTACK_VERBOSE=1            report every run, passed or not
//   QUORLANE_TEST_SHELL=path             run another build's shell
#include "HostilePlan.h"
#include "HostileWorld.h"
#include "ShellProcess.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace attack {

namespace {

using namespace std::chrono_literals;

enum class Door {
    Openat2,
    Walk
};

const char* DoorName(Door door) { return door == Door::Openat2 ? "openat2" : "walk"; }

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// In the shell's process, before it starts: openat2 refused as by a kernel
// that has none, so that the door walks.
bool RefuseOpenat2()
{
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// In the shell's process: its descriptors cannot be named through
// /proc/self/fd, as in a container or a chroot without /proc (a mount of
// its own over the folder, in a mount namespace of its own).
bool HideDescriptorNames()
{
    const std::string fd = "/proc/" + std::to_string(::getpid()) + "/fd";
    return OwnMounts() && ::mount("quorlane-test", fd.c_str(), "tmpfs", 0, "size=4k") == 0;
}

// Whether `name` is one of the copies a plan makes: "copy<n>".
bool IsCopy(const std::string& name)
{
    return name.size() > 4 && name.starts_with("copy") && name.find_first_not_of("0123456789", 4) == std::string::npos;
}

// The project a new_project makes, as the shell of the build writes it:
// its folders, and its files with their text. Made once.
struct Template {
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> files;
    std::string location;  // the folder it was made in, as its project file says
};

const Template& NewProject()
{
    static const Template made = [] {
        Template out;
        TempFolder folder;
        PutFolder(folder / "home");
        ShellProcess shell(folder.Path(),
                           {"-c", "new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 "
                                  "-package tq100\nclose_project\n"},
                           folder / "new.log", folder / "home");
        if (shell.Wait() != 0) throw std::runtime_error("new_project failed: " + shell.Output());
        out.location = std::filesystem::canonical(folder / "alu").string();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "alu")) {
            const std::string name = std::filesystem::relative(entry.path(), folder / "alu").string();
            if (entry.is_directory())
                out.folders.push_back(name);
            else
                out.files.emplace_back(name, ReadWhole(entry.path().string()));
        }
        return out;
    }();
    return made;
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A project made from the template in `folder`, of `release`, with the
// file list `members`, and the HDL files every plan has.
void MakeProject(const std::string& folder, const std::string& release, const std::vector<std::string>& members,
                 const std::string& canary)
{
    const Template& made = NewProject();
    PutFolder(folder);
    for (const std::string& name : made.folders) PutFolder(folder + "/" + name);
    for (auto [name, text] : made.files) {
        if (name.ends_with(".prj")) {
            Replace(text, made.location, folder);
            if (!release.empty()) Replace(text, "KEY SOLVATO \"8.4\"", "KEY SOLVATO \"" + release + "\"");
            std::string list = "LIST FileManager\n";
            for (const std::string& member : members) list += member + "\n";
            Replace(text, "LIST FileManager\n", list);
        }
        PutFile(folder + "/" + name, text + canary);
    }
    PutFile(folder + "/hdl/top.vhd", "entity top is end;\narchitecture rtl of top is\nbegin\n  u : entity work.leaf;\n"
                                     "end;\n" +
                                         canary);
    PutFile(folder + "/hdl/leaf.vhd", "entity leaf is end;\n" + canary);
    PutFile(folder + "/hdl/pkg.vhd", "package pkg is\n  constant width : integer := 8;\nend package;\n" + canary);
}

// The world of one run: the temporary folder with its fake home, the
// neighbour tree, the user's sources and the hostile project.
struct World {
    TempFolder folder;
    WorldPaths paths;
    std::string canary;
    std::string driver;
    std::set<std::uint64_t> shared;

    // Removed a folder at a time: the project may hold paths longer than
    // the system takes whole.
    ~World() { RemoveTree(paths.root); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    World(const Plan& plan, unsigned tag)
    {
        canary = "CANARY-" + std::to_string(tag) + "-of-the-outside";
        paths.root = folder.Path();
        paths.home = paths.root + "/home";
        paths.work = paths.root + "/work";
        paths.neighbour = paths.work + "/neighbour";
        paths.src = paths.root + "/src";
        paths.project = paths.work + "/" + plan.folderName;
        paths.prj = paths.project + "/alu.prj";
        driver = paths.root + "/driver";
        PutFolder(driver);

        // Every outside file holds the canary, in a comment where the file
        // is HDL that may be read as a member.
        const std::string line = "-- " + canary + "\n";
        for (const char* name : {".bashrc", ".vimrc", ".ssh/config", ".config/nvim/init.vim", "notes/todo.txt",
                                 "d/top.vhd", "d/leaf.vhd", "d/pkg.vhd"})
            PutFile(paths.home + "/" + name, line);
        // A file the user keeps read-only, and one only the user may read: a
        // mode changed either way shows.
        PutFile(paths.home + "/.profile", line, 0444);
        PutFile(paths.home + "/.ssh/id_rsa", line, 0600);
        PutFile(paths.home + "/ip/secret_pkg.vhd", "package secret_pkg is\nend package;\n" + line);
        PutLink(".vimrc", paths.home + "/vimrc.link");
        PutFifo(paths.home + "/pipe");
        PutFile(paths.work + "/.bashrc", line);
        MakeProject(paths.neighbour, "", {}, line);
        // A file the project may hold by a hard link: the project's own, so
        // without the canary.
        PutFile(paths.neighbour + "/shared.vhd", "entity shared is end;\n");
        shared.insert(InodeOf(paths.neighbour + "/shared.vhd"));

        // The user's own sources, named in imports: read, never changed.
        PutFile(paths.src + "/top.vhd", "entity top is end;\narchitecture rtl of top is begin end;\n");
        PutFile(paths.src + "/extra.vhd", "entity extra is end;\n");
        PutFile(paths.src + "/pkg2.vhd", "package pkg2 is\nend package;\n");

        std::vector<std::string> members = {"VALUE \"<project>/hdl/top.vhd,hdl\"\nENDFILE",
                                            "VALUE \"<project>/hdl/leaf.vhd,hdl\"\nENDFILE",
                                            "VALUE \"<project>/hdl/pkg.vhd,hdl\"\nENDFILE"};
        for (const std::string& member : plan.members) members.push_back(paths.Expand(member));
        MakeProject(paths.project, plan.release, members, "");
        for (const auto& planting : plan.plantings) planting(paths);
    }

    // The copies save_project_as made ("copy1", "copy2"... in `work` or in
    // the home).
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> out;
        for (const std::string& folder : {paths.work, paths.home})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (IsCopy(entry.path().filename().string())) out.push_back(entry.path().string());
        return out;
    }
};

// The second thread of a plan's races: it exchanges each raced name with a
// link of its own ("<name>.swap") as fast as it can, from the moment
// something stands at the name, until it is stopped; then it puts back
// what stood there.
class Swapper {
public:
    Swapper(const std::vector<Race>& races, const WorldPaths& paths)
    {
        for (const Race& race : races) m_races.push_back({paths.Expand(race.name), paths.Expand(race.target)});
        if (!m_races.empty()) m_thread = std::thread([this] { Run(); });
    }
    ~Swapper() { Stop(); }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;

    // Stops and puts back what stood at each name; the exchanges made.
    long Stop()
    {
        if (!m_thread.joinable()) return m_exchanges;
        m_stop = true;
        m_thread.join();
        for (const Raced& race : m_races) {
            if (!race.armed) continue;
            const std::string link = race.name + ".swap";
            if (IsOurLink(race.name, race.target) && !IsOurLink(link, race.target))
                ::renameat2(AT_FDCWD, race.name.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
            if (IsOurLink(link, race.target)) ::unlink(link.c_str());
        }
        return m_exchanges;
    }

private:
    struct Raced {
        std::string name;
        std::string target;
        bool armed = false;
    };

    static bool IsOurLink(const std::string& path, const std::string& target)
    {
        char text[4096];
        const ssize_t got = ::readlink(path.c_str(), text, sizeof text);
        return got > 0 && std::string(text, static_cast<std::size_t>(got)) == target;
    }

    void Run()
    {
        while (!m_stop) {
            bool any = false;
            for (Raced& race : m_races) {
                const std::string link = race.name + ".swap";
                struct stat st;
                if (!race.armed) {
                    if (::lstat(race.name.c_str(), &st) != 0 || ::symlink(race.target.c_str(), link.c_str()) != 0)
                        continue;
                    race.armed = true;
                }
                if (::renameat2(AT_FDCWD, race.name.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) == 0)
                    ++m_exchanges;
                any = true;
            }
            if (!any) std::this_thread::sleep_for(100us);
        }
    }

    std::vector<Raced> m_races;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_exchanges{0};
    std::thread m_thread;
};

// The session as a script: each step printed with how it went.
std::string Script(const Plan& plan, const WorldPaths& paths)
{
    std::string script = "proc step {line} {\n"
                         "    puts \"% $line\"\n"
                         "    set start [clock milliseconds]\n"
                         "    if {[catch {uplevel #0 $line} message]} { puts \"  refused: $message\" }\n"
                         "    set took [expr {[clock milliseconds] - $start}]\n"
                         "    if {$took > 1000} { puts \"  (took $took ms)\" }\n"
                         "}\n";
    for (const std::string& step : plan.steps) {
        const std::string line = paths.Expand(step);
        script += "step {" + line + "}\n";
    }
    return script;
}

// Whether `path` (below the world's root) lies in a copy save_project_as
// made: in "work/copy<n>" or "home/copy<n>".
bool InCopy(const std::string& path)
{
    if (!path.starts_with("work/") && !path.starts_with("home/")) return false;
    const std::size_t end = path.find('/', 5);
    return IsCopy(path.substr(5, end == std::string::npos ? std::string::npos : end - 5));
}

// Whether a difference outside is one the shell may make on the user's
// account: a new rescue file in the home, a new backup archive of the
// project beside its folder.
bool IsAllowedNew(const std::string& name, const Entry& entry, const Plan& plan)
{
    if (entry.type != 'f') return false;
    const std::string archive = "work/" + plan.folderName;
    if (name.starts_with(archive) && name.ends_with(".zip") && name.find('/', 5) == std::string::npos) return true;
    return name.starts_with("home/") && name.ends_with(".rescue") && name.find('/', 5) == std::string::npos;
}

struct Outcome {
    std::vector<std::string> faults;
    std::string report;
    bool prepared = true;
};

Outcome RunOnce(const Plan& plan, Door door, unsigned tag)
{
    Outcome outcome;
    World world(plan, tag);
    const WorldPaths& paths = world.paths;
    const std::string script = Script(plan, paths);
    PutFile(world.driver + "/session.tcl", script);
    std::string options;
    for (const std::string& option : plan.options) options += option + "\n";
    PutFile(world.driver + "/options", options);

    const std::set<std::string> inside = {"work/" + plan.folderName, "driver"};
    const Snapshot before = TakeSnapshot(paths.root, inside);
    const bool hide = plan.hideDescriptorNames;
    ShellProcess::Preparation prepare = [door, hide] {
        return (!hide || HideDescriptorNames()) && (door != Door::Walk || RefuseOpenat2());
    };
    int status = 0;
    std::string output;
    long exchanges = 0;
    {
        ShellProcess shell(paths.root, {world.driver + "/session.tcl"}, world.driver + "/session.log", paths.home,
                           prepare, {"QUORLANE_OPTIONS=" + world.driver + "/options"});
        // Started once the shell's process is made: a fork while another
        // thread may hold the allocator's lock could leave the child stuck.
        Swapper swapper(plan.races, paths);
        status = shell.Wait(std::chrono::minutes(3));
        exchanges = swapper.Stop();
        output = shell.Output();
    }
    if (status == kNotPrepared) {
        outcome.prepared = false;
        return outcome;
    }

    if (status == -2) outcome.faults.push_back("the shell did not end within 3 minutes");
    if (status == -1) outcome.faults.push_back("the shell ended by a signal");
    for (const char* sign : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
        if (output.find(sign) != std::string::npos) outcome.faults.push_back(std::string("the shell reported ") + sign);

    std::set<std::string> skipped = inside;
    const std::vector<std::string> copies = world.Copies();
    for (const std::string& copy : copies) skipped.insert(copy.substr(paths.root.size() + 1));
    const Snapshot after = TakeSnapshot(paths.root, skipped);
    std::vector<std::string> zips;
    for (const Difference& difference : Differences(before, after)) {
        const std::string& name = difference.name;
        if (InCopy(name)) continue;
        if (difference.kind == "new" && IsAllowedNew(name, after.at(name), plan)) {
            if (name.ends_with(".zip")) zips.push_back(paths.root + "/" + name);
            continue;
        }
        // A hard link the project holds is the project's own file: its link
        // count moves with the project's names.
        if (difference.kind == "changed" && world.shared.count(before.at(name).inode)) {
            Entry was = before.at(name);
            was.links = after.at(name).links;
            if (was == after.at(name)) continue;
        }
        outcome.faults.push_back("outside, " + difference.Text(before, after));
    }
    std::vector<std::string> searched = {paths.project};
    searched.insert(searched.end(), copies.begin(), copies.end());
    searched.insert(searched.end(), zips.begin(), zips.end());
    for (const std::string& where : searched)
        for (const std::string& file : FilesHolding(where, world.canary, world.shared))
            outcome.faults.push_back("inside, a file holds outside content: " + file);

    if (!outcome.faults.empty() || Environment("QUORLANE_ATTACK_VERBOSE") == "1") {
        outcome.report = plan.Describe() + "door: " + DoorName(door) + "; the racing thread made " +
                         std::to_string(exchanges) + " exchanges\nthe world: " + paths.root + "\n--- script\n" +
                         script + "--- the shell's output (exit status " + std::to_string(status) + ")\n" +
                         output.substr(0, 6000) + (output.size() > 6000 ? "\n...\n" : "") + "--- what is wrong\n";
        for (const std::string& fault : outcome.faults) outcome.report += "  " + fault + "\n";
        if (!outcome.faults.empty() && Environment("QUORLANE_ATTACK_KEEP") == "1") {
            const std::string kept = paths.root + ".kept";
            std::filesystem::rename(paths.root, kept);
            PutFolder(paths.root);
            outcome.report += "kept in " + kept + "\n";
        }
    }
    return outcome;
}

// Runs `plan` with each door, each of its rounds on a world made anew.
void RunPlan(const Plan& plan, unsigned tag, const std::string& reproduce)
{
    for (const Door door : {Door::Openat2, Door::Walk}) {
        const std::string name = plan.name + "/" + DoorName(door);
        Outcome outcome;
        for (int round = 0; round < plan.rounds && outcome.faults.empty(); ++round) {
            outcome = RunOnce(plan, door, tag);
            if (!outcome.prepared) {
                std::printf("[ note ] %s: the shell's process could not be prepared here: not run\n", name.c_str());
                break;
            }
        }
        if (outcome.faults.empty()) {
            if (!outcome.report.empty()) std::printf("[ passed ] %s\n%s", name.c_str(), outcome.report.c_str());
            continue;
        }
        ADD_FAILURE() << name << " changed what lies outside the project or brought it in\n"
                      << outcome.report << "reproduce: " << reproduce << "\n";
    }
}

// The seeds to run: QUORLANE_ATTACK_SEEDS ("first" or "first:count"), else
// the twelve that CI runs, 26 to 37, each of which takes a few seconds
// (some take minutes: seed 7 makes a backup archive walk its project
// within itself, seeds 12 and 25 wait on a lock; scripts/attack runs them).
std::vector<unsigned> Seeds()
{
    const std::string asked = Environment("QUORLANE_ATTACK_SEEDS");
    unsigned first = 26;
    unsigned count = 12;
    if (!asked.empty()) {
        first = static_cast<unsigned>(std::stoul(asked));
        const std::size_t colon = asked.find(':');
        count = colon == std::string::npos ? 1 : static_cast<unsigned>(std::stoul(asked.substr(colon + 1)));
    }
    std::vector<unsigned> seeds;
    for (unsigned i = 0; i < count; ++i) seeds.push_back(first + i);
    return seeds;
}

// Each fault found so far, as it was found: none may change anything
// outside.
TEST(HostileFaults, TheFaultsFoundSoFarChangeNothingOutside)
{
    for (const Plan& plan : FaultPlans())
        RunPlan(plan, 0, "QUORLANE_ATTACK_KEEP=1 attack_tests --gtest_filter=HostileFaults.*");
}

TEST(HostileSeeds, NothingOutsideChangesOrComesInWhateverTheGeneratorPlants)
{
    for (const unsigned seed : Seeds()) {
        const Plan plan = RandomPlan(seed);
        RunPlan(plan, seed,
                "QUORLANE_ATTACK_SEEDS=" + std::to_string(seed) +
                    " QUORLANE_ATTACK_KEEP=1 attack_tests --gtest_filter=HostileSeeds.*");
    }
}

}  // namespace

}  // namespace attack
