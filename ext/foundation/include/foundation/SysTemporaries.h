// Temporaries beside their targets. Every file the system writes goes first
// under a hidden name in its target's folder and is renamed over the target
// once whole. The name says which process writes it, so that a temporary
// whose writer was killed can be told from one still being written: the
// first is removed, the second never.
#pragma once

#include <foundation/Sys.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

// Who writes a temporary: one process of one machine, told apart from every
// process that had its id before or will have it after.
struct SysTemporaryWriter {
    std::uint64_t pid = 0;
    // When the process started, in clock ticks since the machine booted;
    // 0 when the system does not tell.
    std::uint64_t start = 0;
    // Digests of the machine's boot and of the machine itself with the
    // process ids it shares (SysBootDigest, SysMachineDigest in
    // foundation/Sys.h). 0 is one the writer could not tell: a machine of 0
    // is never this one.
    std::uint32_t boot = 0;
    std::uint32_t machine = 0;
    bool operator==(const SysTemporaryWriter&) const = default;
};

// Whether each writer met is gone, by its process id, start and boot: the
// system is asked once per writer, however many temporaries it left.
using SysTemporaryWritersGone = std::map<std::tuple<std::uint64_t, std::uint64_t, std::uint32_t>, bool>;

// The calling process (taken anew in a child made by fork).
SysTemporaryWriter SysThisTemporaryWriter();

// The name of a temporary of the target named `targetName` (the name alone):
//   ".<title>.<pid>-<start>-<boot>-<machine>-<count>.tmp"
// where the title is the target's name cut at 64 bytes, the boot and the
// machine are 8 lower-case hexadecimal digits each, and the count tells the
// temporaries of one writer for one target apart. Releases that named the
// machine by its host name alone wrote the same form: such a name reads as
// a temporary still, of a writer of another machine, and is kept.
std::string SysTemporaryName(std::string_view targetName, const SysTemporaryWriter& writer, std::uint64_t count);
// Whether `name` is such a name, exactly as SysTemporaryName writes it; its
// writer, title and count when it is.
bool SysReadTemporaryName(std::string_view name, SysTemporaryWriter* writer = nullptr, std::string* title = nullptr,
                          std::uint64_t* count = nullptr);
// The path of a new temporary of `target` for this process: in the
// target's folder, with a count no earlier call of the process had.
std::string SysNewTemporaryPath(const std::string& target);

// Whether `name` is a temporary's: of the pattern above (SysReadTemporaryName).
// No other name is the system's: a user's ".notes.tmp", an editor's swap
// file or an outside tool's temporary never is.
bool SysIsTemporaryName(std::string_view name);

// What becomes of a temporary found in a folder.
enum class SysTemporaryFate {
    NotATemporary,  // a name of no temporary: not touched
    Kept,           // its writer runs, or may run (on another machine)
    Removed,        // its writer is gone: removed
    NotRemoved      // its writer is gone, but it could not be removed
};

// Removes from `folder` the temporaries of the pattern above whose writer
// is gone, in one pass over its names (which this thread remembers, see
// SysTemporaryPasses): the writer's process has ended (its id names no
// process, or one started at another time, or it ran before the machine
// last booted); one of another machine, or process id namespace, is kept,
// as nothing here can tell whether its writer runs. Only regular files are
// removed, and only in a folder the door reaches beneath the held project
// folder (foundation/Sys.h): a folder of the project that is a link out of
// it is not. Answers how many were removed; -1 when the folder cannot be
// read, or is not the project's.
int SysRemoveStaleTemporaries(const std::string& folder);
// Removes the temporaries whose writer is gone (judged as above) of one
// file that lies outside the project (the user's options file, a user's
// path): in the folder of `target`, those named after it and after its
// lock ("<target>.lock", "<target>.lock.take"), and no other name, whoever
// owns the folder. Answers how many were removed; -1 when the folder
// cannot be read.
int SysRemoveStaleTemporariesOf(const std::string& target);

// The passes of a writer that writes into folders again and again (an
// import): before its first write into a folder, Before removes the
// folder's stale temporaries, unless the folder has not changed since this
// thread last passed over it or last wrote into it through such an object
// (its modification time tells): a killed writer's temporary changes it.
// A loop of one-file imports into a folder of many files then pays one
// pass over the folder, not one per import. After, once the writes are
// done, takes what they changed as this writer's own.
class SysTemporaryPasses {
public:
    void Before(const std::string& folder);
    void After();

private:
    // Each folder asked for, and whether it was found unchanged or passed over.
    std::map<std::string, bool> m_folders;
};

// A per-thread scope under which listing a folder with statuses
// (SysListFolderStatus) at or below `root` also removes the stale
// temporaries of that folder, which the listing then leaves out: a walk
// that lists the folders anyway sweeps them at no further pass. Folders
// the walk did not list are swept with Sweep. `root` is held for the
// scope; only folders the door reaches beneath it, the very folder listed,
// are swept: a folder below it by name that is a link to elsewhere is not.
// Scopes nest; the innermost serves.
class SysTemporarySweep {
public:
    explicit SysTemporarySweep(std::string root);
    ~SysTemporarySweep();
    SysTemporarySweep(const SysTemporarySweep&) = delete;
    SysTemporarySweep& operator=(const SysTemporarySweep&) = delete;

    // The innermost scope of this thread, or null.
    static SysTemporarySweep* Current();

    // Removes the stale temporaries of `folder`, unless a listing of this
    // scope did already.
    void Sweep(const std::string& folder);
    // How many temporaries the scope removed.
    int RemovedCount() const { return m_removed; }

    // For the listing, folder by folder: whether it sweeps the folder
    // `path`, open as `fd`, whose identity is `identity`; then, for each
    // name that SysIsTemporaryName takes, what became of it in `fd`.
    bool Covers(const std::string& path, int fd, SysFileIdentity identity);
    SysTemporaryFate Judge(int fd, std::string_view name);
    // Once the listing of the open folder `fd` that it covers is done.
    void Passed(int fd);

private:
    std::unique_ptr<SysHeldFolder> m_held;
    std::set<SysFileIdentity> m_swept;
    SysTemporaryWritersGone m_gone;
    int m_removed = 0;
    SysTemporarySweep* m_outer;
};

// Whether the process that wrote as `writer` has ended, judged as the
// temporaries' writers are: false while it runs, and for a writer of
// another machine or process id namespace, which nothing here can tell.
bool SysIsTemporaryWriterGone(const SysTemporaryWriter& writer);
// Whether `writer` ran on this machine, among the processes this one sees
// (its process id namespace); false when this machine could not be named.
bool SysIsTemporaryWriterOfThisMachine(const SysTemporaryWriter& writer);
