// What a writer remembers of a file: the stamp tells every change of the
// file's bytes or of which file stands there, whatever its time says; the
// lock of a file's writers lets one through at a time, across processes,
// and the lock of a writer that was killed is taken over; a folder is made
// by one of the writers that make it at once; a file kept under a second
// name is the file as it was, whatever replaces it after.
#include "foundation/SysStamp.h"

#include "LockFiles.h"
#include "ProjectBoundary.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void SetTime(const std::string& path, std::int64_t ns)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1000000000, ns % 1000000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Writes `text` into the file itself, as an editor that saves in place does.
void WriteInPlace(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

SysFileStamp StampOf(const std::string& path)
{
    SysFileStamp stamp;
    EXPECT_TRUE(SysGetFileStamp(path, stamp)) << path;
    return stamp;
}

}  // namespace

TEST(SysStamp, TheStampChangesWithEveryChangeOfTheFileAndWithNothingElse)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string file = temp.Write("alu.prj", "KEY SOLVATO \"8.4\"\n");
    std::mt19937 random(4242);
    const auto text = [&random] { return std::string(10 + random() % 40, static_cast<char>('a' + random() % 26)); };
    for (int step = 0; step < 300; ++step) {
        const SysFileStamp before = StampOf(file);
        const std::string had = temp.Read("alu.prj");
        bool changed = true;
        std::string what;
        switch (random() % 6) {
        case 0:
            what = "nothing";
            changed = false;
            break;
        case 1:
            // Its permission bits are no change of the file.
            what = "made read-only and writable again";
            ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
            changed = false;
            break;
        case 2:
            // The same bytes, the same time: another file all the same.
            what = "replaced by a copy of itself, its time set back";
            ASSERT_TRUE(SysWriteFileAtomically(SysPlaceOf(file), had));
            SetTime(file, before.time);
            break;
        case 3:
            what = "replaced by other bytes";
            ASSERT_TRUE(SysWriteFileAtomically(SysPlaceOf(file), had + text()));
            SetTime(file, before.time);
            break;
        case 4:
            what = "written in place, the same size, a nanosecond later";
            WriteInPlace(file, std::string(had.size(), had[0] == 'x' ? 'y' : 'x'));
            SetTime(file, before.time + 1);
            break;
        default:
            what = "written in place to another size, its time set back";
            WriteInPlace(file, had + "\n");
            SetTime(file, before.time);
            break;
        }
        const SysFileStamp after = StampOf(file);
        EXPECT_EQ(after != before, changed) << "step " << step << ": " << what;
        EXPECT_TRUE(after.regular);
        // The file open is the file its name gives.
        const int fd = ::open(file.c_str(), O_RDONLY);
        SysFileStamp opened;
        EXPECT_TRUE(SysGetDescriptorStamp(fd, opened));
        ::close(fd);
        EXPECT_EQ(opened, after) << "step " << step;
    }

    SysFileStamp kept = StampOf(file);
    const SysFileStamp left = kept;
    EXPECT_FALSE(SysGetFileStamp(temp / "missing.prj", kept));
    EXPECT_EQ(kept, left) << "a path that names nothing leaves the stamp as it was";
    EXPECT_FALSE(SysGetFileStamp("", kept));
    EXPECT_FALSE(StampOf(temp.Path()).regular);
}

namespace {

// A child process that runs `work` and exits with its answer.
template <class Work>
pid_t ForkWorker(Work work)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work());
    return child;
}

// The child's exit status; 100 and the signal when one killed it.
int WorkerExit(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace

TEST(SysLockFile, WritersTakeTurnsAcrossProcessesAndAKilledWritersLockIsTakenOver)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string file = temp / "alu.prj";
    const std::string lockName = SysLockFileName(file);
    EXPECT_EQ(lockName, file + ".lock");
    {
        SysLockFile first(SysPlaceOf(lockName));
        ASSERT_TRUE(first.Held()) << first.Reason();
        EXPECT_TRUE(first.StillHeld());
        EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName)), SysLockState::Held);
        // Another lock of the same file, even in this process, waits.
        const SysLockFile second(SysPlaceOf(lockName), 0);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Busy());
        EXPECT_NE(second.Reason().find("process " + std::to_string(::getpid()) + " of this machine"), std::string::npos)
            << second.Reason();
        EXPECT_NE(second.Reason().find(lockName), std::string::npos) << second.Reason();
        EXPECT_TRUE(first.StillHeld()) << "a writer that waited in vain leaves the lock alone";
    }
    EXPECT_FALSE(UtlDoesDiskObjectExist(lockName)) << "the lock goes with its owner";
    EXPECT_EQ(temp.List(), std::vector<std::string>()) << "and leaves nothing behind";
    {
        const SysLockFile nowhere(SysPlaceOf(temp / "missing/alu.prj.lock"), 0);
        EXPECT_FALSE(nowhere.Held());
        EXPECT_FALSE(nowhere.Busy()) << "a folder that takes no file is no lock held by another";
        EXPECT_NE(nowhere.Reason().find("No such file or directory"), std::string::npos) << nowhere.Reason();
    }

    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ForkWorker([&] {
        ::close(held[0]);
        const SysLockFile lock(SysPlaceOf(lockName));
        const char ready = lock.Held() ? 1 : 0;
        if (::write(held[1], &ready, 1) != 1) return 1;
        for (;;) ::pause();
    });
    ASSERT_NE(holder, -1);
    ::close(held[1]);
    char ready = 0;
    ASSERT_EQ(::read(held[0], &ready, 1), 1);
    ::close(held[0]);
    ASSERT_EQ(ready, 1);
    const auto start = std::chrono::steady_clock::now();
    {
        const SysLockFile waiting(SysPlaceOf(lockName), 150);
        EXPECT_FALSE(waiting.Held());
        EXPECT_TRUE(waiting.Busy());
        EXPECT_NE(waiting.Reason().find("process " + std::to_string(holder)), std::string::npos) << waiting.Reason();
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150))
        << "a lock held elsewhere is waited for, up to the limit";
    ::kill(holder, SIGKILL);
    EXPECT_EQ(WorkerExit(holder), 100 + SIGKILL);
    // The killed writer's lock stands, and says whose it was.
    SysLockHolder found;
    EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName), &found), SysLockState::Stale);
    EXPECT_EQ(found.writer.pid, static_cast<std::uint64_t>(holder));
    const SysLockFile next(SysPlaceOf(lockName), 0);
    EXPECT_TRUE(next.Held()) << next.Reason();
    EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName), &found), SysLockState::Held);
    EXPECT_EQ(found.writer, SysThisTemporaryWriter());
}

TEST(SysLockFile, WhatStandsAtTheLocksNameIsJudgedByItsWriter)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string lockName = temp / "alu.prj.lock";
    const SysTemporaryWriter me = SysThisTemporaryWriter();
    const auto busyWith = [&](const std::string& content, const std::string& said) {
        temp.Write("alu.prj.lock", content);
        const SysLockFile lock(SysPlaceOf(lockName), 0);
        EXPECT_TRUE(lock.Busy()) << content;
        EXPECT_NE(lock.Reason().find(said), std::string::npos) << lock.Reason();
        EXPECT_EQ(temp.Read("alu.prj.lock"), content) << "another's lock is left as it is";
    };
    // A writer of another machine may still run: nothing here can tell.
    SysTemporaryWriter elsewhere = me;
    elsewhere.machine ^= 0x5a5a5a5au;
    elsewhere.pid = 1;
    busyWith(LockFileText(elsewhere, "far-host"), "the machine 'far-host'");
    // A file that names no writer is nobody's to take.
    busyWith("my notes\n", "names no writer");
    busyWith(LockFileText(me, "here").substr(1), "names no writer");
    // A link planted at the lock's name is not followed.
    ASSERT_EQ(SysDelete(SysPlaceOf(lockName)), SysRemoval::Removed);
    const std::string target = temp.Write("target", LockFileText(EndedLockWriter(), "here"));
    ASSERT_EQ(::symlink(target.c_str(), lockName.c_str()), 0);
    EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName)), SysLockState::Unknown);
    EXPECT_TRUE(SysLockFile(SysPlaceOf(lockName), 0).Busy());
    ASSERT_EQ(SysDelete(SysPlaceOf(lockName)), SysRemoval::Removed);
    // An empty lock: a writer making it right now, or, once old, one that
    // was stopped before its text reached the disk.
    temp.Write("alu.prj.lock", "");
    EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName)), SysLockState::Held);
    SetTime(lockName, std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch() - std::chrono::seconds(60))
                          .count());
    EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName)), SysLockState::Stale);
    {
        SysLockFile lock(SysPlaceOf(lockName), 0);
        ASSERT_TRUE(lock.Held()) << lock.Reason();
        // Another writer takes the name meanwhile: this lock is no longer
        // held, and giving it up leaves the other's.
        ASSERT_TRUE(SysWriteFileAtomically(SysPlaceOf(lockName), LockFileText(elsewhere, "far-host")));
        EXPECT_FALSE(lock.StillHeld());
        lock.Release();
        EXPECT_EQ(temp.Read("alu.prj.lock"), LockFileText(elsewhere, "far-host"));
    }

    // A stale lock is moved away for one taker alone, and may be put back.
    temp.Write("alu.prj.lock", LockFileText(EndedLockWriter(), "here"));
    SysPlace moved;
    SysPlace again;
    ASSERT_TRUE(SysTakeStaleLock(SysPlaceOf(lockName), moved));
    EXPECT_FALSE(UtlDoesDiskObjectExist(lockName));
    EXPECT_TRUE(SysIsTemporaryName(moved.Name())) << moved.Path();
    EXPECT_FALSE(SysTakeStaleLock(SysPlaceOf(lockName), again));
    EXPECT_TRUE(SysPutBackLock(moved, SysPlaceOf(lockName)));
    EXPECT_FALSE(UtlDoesDiskObjectExist(moved.Path()));
    EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName)), SysLockState::Stale);
    // One that runs is not moved.
    temp.Write("alu.prj.lock", LockFileText(me, "here"));
    EXPECT_FALSE(SysTakeStaleLock(SysPlaceOf(lockName), again));
    EXPECT_EQ(temp.Read("alu.prj.lock"), LockFileText(me, "here"));
}

TEST(SysLockFile, AStaleLockIsMovedOnlyInATakersTurn)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string lockName = temp / "alu.prj.lock";
    const std::string turn = temp / "alu.prj.lock.take";
    temp.Write("alu.prj.lock", LockFileText(EndedLockWriter(), "here"));
    SysPlace moved;
    // Another taker's turn: the stale lock stays where it is, for that one.
    temp.Write("alu.prj.lock.take", LockFileText(SysThisTemporaryWriter(), "here"));
    EXPECT_FALSE(SysTakeStaleLock(SysPlaceOf(lockName), moved));
    EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName)), SysLockState::Stale);
    EXPECT_TRUE(SysLockFile(SysPlaceOf(lockName), 0).Busy()) << "a writer waits for the taker";
    // A taker killed in its turn: its mark is cleared and the lock taken.
    temp.Write("alu.prj.lock.take", LockFileText(EndedLockWriter(), "here"));
    ASSERT_TRUE(SysTakeStaleLock(SysPlaceOf(lockName), moved));
    EXPECT_FALSE(UtlDoesDiskObjectExist(lockName));
    EXPECT_FALSE(UtlDoesDiskObjectExist(turn)) << "the turn ends with the taking";
    ASSERT_EQ(SysDelete(moved), SysRemoval::Removed);
    // A live lock made at the name since it was found stale is not moved.
    const SysLockFile mine(SysPlaceOf(lockName), 0);
    ASSERT_TRUE(mine.Held()) << mine.Reason();
    EXPECT_FALSE(SysTakeStaleLock(SysPlaceOf(lockName), moved));
    EXPECT_TRUE(mine.StillHeld());
}

TEST(SysLockFile, ProcessesThatAllFindOneStaleLockHoldItOneAtATime)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string lockName = temp / "alu.prj.lock";
    const std::string inside = temp / "inside";
    const std::string counter = temp.Write("counter", "0");
    temp.Write("alu.prj.lock", LockFileText(EndedLockWriter(), "here"));
    constexpr int kWriters = 6;
    constexpr int kTurns = 25;
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer)
        writers.push_back(ForkWorker([&, writer] {
            std::mt19937 random(777 + writer);
            for (int turn = 0; turn < kTurns; ++turn) {
                SysLockFile lock(SysPlaceOf(lockName), 60000);
                if (!lock.Held()) return 2;
                // Nobody else inside: the mark is made exclusively.
                const int mark = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                if (mark < 0) return 3;
                ::close(mark);
                std::string count;
                if (!SysReadFile(counter, count)) return 4;
                ::usleep(static_cast<useconds_t>(random() % 400));
                if (!SysWriteFileAtomically(SysPlaceOf(counter), std::to_string(std::stoi(count) + 1))) return 5;
                ::unlink(inside.c_str());
            }
            return 0;
        }));
    for (const pid_t writer : writers) EXPECT_EQ(WorkerExit(writer), 0) << "2: not held, 3: two inside at once";
    EXPECT_EQ(temp.Read("counter"), std::to_string(kWriters * kTurns)) << "no turn was lost to another";
    EXPECT_FALSE(UtlDoesDiskObjectExist(lockName));
}

// A lock, or the mark of a taker's turn, of a host that shares this one's
// host name is of another machine: whatever its process id names here, it
// is waited for, never taken over, and the reason says which file to
// remove by hand once no program there saves. So is a mark that names no
// writer.
TEST(SysLockFile, ALockOrATurnOfAnotherHostOfTheSameNameIsNeverTakenOver)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string lockName = temp / "alu.prj.lock";
    const std::string turn = lockName + ".take";
    const SysTemporaryWriter ended = EndedLockWriter();
    ASSERT_NE(ended.pid, 0u);
    const SysTemporaryWriter twin = OnAnotherHostOfThisName(ended);
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);

    temp.Write("alu.prj.lock", LockFileText(twin, host));
    EXPECT_EQ(SysLookAtLock(SysPlaceOf(lockName)), SysLockState::Held);
    SysPlace moved;
    EXPECT_FALSE(SysTakeStaleLock(SysPlaceOf(lockName), moved));
    {
        const SysLockFile lock(SysPlaceOf(lockName), 0);
        EXPECT_TRUE(lock.Busy());
        EXPECT_EQ(lock.Reason(), "a process on the machine '" + std::string(host) + "' holds its lock '" + lockName +
                                     "' (remove that file once no program there saves it)");
    }
    EXPECT_EQ(temp.Read("alu.prj.lock"), LockFileText(twin, host));

    // The stale lock of this machine, in the turn of a taker of the other.
    temp.Write("alu.prj.lock", LockFileText(ended, host));
    temp.Write("alu.prj.lock.take", LockFileText(twin, host));
    EXPECT_FALSE(SysTakeStaleLock(SysPlaceOf(lockName), moved));
    {
        const SysLockFile lock(SysPlaceOf(lockName), 0);
        EXPECT_TRUE(lock.Busy());
        EXPECT_EQ(lock.Reason(), "a process on the machine '" + std::string(host) +
                                     "' is taking over its stale lock '" + lockName + "' (remove '" + turn +
                                     "' once no program there saves it)");
    }
    EXPECT_EQ(temp.Read("alu.prj.lock.take"), LockFileText(twin, host));
    EXPECT_EQ(temp.Read("alu.prj.lock"), LockFileText(ended, host));
    // A mark that names no writer is nobody's to clear either.
    temp.Write("alu.prj.lock.take", "my notes\n");
    {
        const SysLockFile lock(SysPlaceOf(lockName), 0);
        EXPECT_TRUE(lock.Busy());
        EXPECT_NE(lock.Reason().find("'" + turn + "' stands at the name of the turn"), std::string::npos)
            << lock.Reason();
    }
    EXPECT_EQ(temp.Read("alu.prj.lock.take"), "my notes\n");
    // Removed by hand, as the reason says: the stale lock is taken over.
    ASSERT_EQ(SysDelete(SysPlaceOf(turn)), SysRemoval::Removed);
    const SysLockFile lock(SysPlaceOf(lockName), 0);
    EXPECT_TRUE(lock.Held()) << lock.Reason();
}

namespace {

// Which taker a thread of a test is: the hook acts on the steps of one.
thread_local int t_taker = 0;

// Waits for `ready`, at most long enough for any sound run: false when it
// never came (a taker stuck where it should not be).
template <class Ready>
bool WaitFor(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, Ready ready)
{
    return changed.wait_for(lock, std::chrono::seconds(30), ready);
}

}  // namespace

// Two takers find the mark of a killed taker's turn stale. The second
// clears it and takes its own turn before the first goes on: the first must
// then leave the second's new mark where it stands, and not take a turn.
TEST(SysLockFile, TakersThatBothFindATurnStaleNeverClearEachOthersNewMark)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string lockName = temp / "alu.prj.lock";
    const std::string turn = lockName + ".take";
    const SysTemporaryWriter ended = EndedLockWriter();
    temp.Write("alu.prj.lock", LockFileText(ended, "here"));
    temp.Write("alu.prj.lock.take", LockFileText(ended, "here"));

    std::mutex mutex;
    std::condition_variable changed;
    bool firstFoundItStale = false;
    bool firstGoesOn = false;
    bool firstDone = false;
    bool timedOut = false;
    SysFileIdentity secondsMark;
    SysFileIdentity markAfterTheFirst;
    const WriterStepHook hook([&](SysWriterStep step, const std::string& path, const std::string&) {
        std::unique_lock<std::mutex> lock(mutex);
        if (t_taker == 1 && step == SysWriterStep::TurnFoundStale) {
            firstFoundItStale = true;
            changed.notify_all();
            timedOut |= !WaitFor(changed, lock, [&] { return firstGoesOn; });
        } else if (t_taker == 2 && step == SysWriterStep::MovedAside && path == lockName) {
            // The second in its turn, the stale lock moved: the first goes on.
            secondsMark = SysGetFileIdentity(turn);
            firstGoesOn = true;
            changed.notify_all();
            timedOut |= !WaitFor(changed, lock, [&] { return firstDone; });
            markAfterTheFirst = SysGetFileIdentity(turn);
        }
    });
    bool firstTook = true;
    bool secondTook = false;
    SysPlace firstMoved;
    SysPlace secondMoved;
    std::thread first([&] {
        t_taker = 1;
        firstTook = SysTakeStaleLock(SysPlaceOf(lockName), firstMoved);
        const std::lock_guard<std::mutex> lock(mutex);
        firstDone = true;
        changed.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        timedOut |= !WaitFor(changed, lock, [&] { return firstFoundItStale; });
    }
    std::thread second([&] {
        t_taker = 2;
        secondTook = SysTakeStaleLock(SysPlaceOf(lockName), secondMoved);
    });
    second.join();
    first.join();
    ASSERT_FALSE(timedOut);
    EXPECT_TRUE(secondTook);
    EXPECT_FALSE(firstTook) << "one turn at a time";
    EXPECT_NE(secondsMark, SysFileIdentity());
    EXPECT_EQ(markAfterTheFirst, secondsMark) << "the second's mark stood through the first's steps";
    EXPECT_FALSE(UtlDoesDiskObjectExist(turn)) << "the turn ends with the taking";
    EXPECT_FALSE(UtlDoesDiskObjectExist(lockName));
    EXPECT_EQ(temp.Read(secondMoved.Relative()), LockFileText(ended, "here"));
}

// A taker found the lock stale; before it takes its turn, another takes
// the lock over, whole, and holds it. In its turn the first looks again,
// and moves nothing: never the other's lock, whose name stays taken.
TEST(SysLockFile, ATakerLooksAgainInItsTurnAndNeverMovesALockMadeMeanwhile)
{
    for (const bool throughTheLock : {false, true}) {
        SCOPED_TRACE(throughTheLock ? "a writer taking the lock" : "a taker of the stale lock");
        TempFolder temp;
        const ProjectBoundary project(temp.Path());
        const std::string lockName = temp / "alu.prj.lock";
        temp.Write("alu.prj.lock", LockFileText(EndedLockWriter(), "here"));
        std::optional<SysLockFile> other;
        std::optional<SysLockFile> third;
        bool otherLostTheName = false;
        const WriterStepHook hook([&](SysWriterStep step, const std::string& path, const std::string&) {
            if (step == SysWriterStep::LockFoundStale && !other) {
                other.emplace(SysPlaceOf(lockName), 0);
            } else if (step == SysWriterStep::MovedAside && path == lockName && other && !other->StillHeld()) {
                // The other's lock moved away: the name is free for anyone.
                otherLostTheName = true;
                third.emplace(SysPlaceOf(lockName), 0);
            }
        });
        if (throughTheLock) {
            const SysLockFile first(SysPlaceOf(lockName), 0);
            EXPECT_TRUE(first.Busy());
            EXPECT_EQ(first.Reason(),
                      "process " + std::to_string(::getpid()) + " of this machine holds its lock '" + lockName + "'");
        } else {
            SysPlace moved;
            EXPECT_FALSE(SysTakeStaleLock(SysPlaceOf(lockName), moved));
        }
        ASSERT_TRUE(other && other->Held()) << (other ? other->Reason() : "no other taker");
        EXPECT_FALSE(otherLostTheName) << "the first moved the lock the other made meanwhile";
        EXPECT_FALSE(third && third->Held()) << "two writers held the lock at once";
        EXPECT_TRUE(other->StillHeld());
        EXPECT_EQ(temp.List(), std::vector<std::string>{"alu.prj.lock"});
    }
}

// A network file system may answer a request it carried out with a
// failure, its reply lost and the request sent again: a lock whose second
// name was given is held, and a folder made is claimed.
TEST(SysLockFile, ALockWhoseReplyWasLostIsHeld)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string lockName = temp / "alu.prj.lock";
    const WriterStepHook hook([&](SysWriterStep step, const std::string& path, const std::string& temporary) {
        if (step == SysWriterStep::BeforeName && path == lockName) {
            ASSERT_EQ(::link(temporary.c_str(), path.c_str()), 0);
        }
    });
    const SysLockFile lock(SysPlaceOf(lockName), 0);
    EXPECT_TRUE(lock.Held()) << lock.Reason();
    EXPECT_TRUE(lock.StillHeld());
    EXPECT_EQ(temp.List(), std::vector<std::string>{"alu.prj.lock"});
}

TEST(SysClaimFolder, AFolderWhoseReplyWasLostIsClaimedAndOneMadeBeforeItsTurnIsNot)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string folder = temp / "copy";
    {
        const WriterStepHook hook([&](SysWriterStep step, const std::string& path, const std::string& temporary) {
            if (step == SysWriterStep::BeforeName && path == folder && temporary.empty()) {
                ASSERT_EQ(::mkdir(path.c_str(), 0777), 0);
            }
        });
        std::string error;
        EXPECT_EQ(SysClaimFolder(SysUserPath(folder + "/"), &error), 0) << error;
    }
    EXPECT_TRUE(UtlDoesPathExist(folder));
    EXPECT_EQ(temp.List(), std::vector<std::string>{"copy"}) << "the claim's turn ends with it";

    // Another writer makes the folder as the claim takes its turn.
    const std::string other = temp / "other";
    {
        const WriterStepHook hook([&](SysWriterStep step, const std::string& path, const std::string&) {
            if (step == SysWriterStep::BeforeName && path == SysLockFileName(other)) {
                ASSERT_EQ(::mkdir(other.c_str(), 0777), 0);
            }
        });
        EXPECT_EQ(SysClaimFolder(SysUserPath(other)), 1);
    }
    EXPECT_EQ(temp.List(), (std::vector<std::string>{"copy", "other"}));
}

// A new file whole under its own name is about to take its name when
// another writer puts a file, a link or a folder there: the new file
// never replaces it, and nothing of it is left.
TEST(SysWriteNewFile, AFileMadeAtItsNameWhileItIsWrittenIsNeverReplaced)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string kept = temp / "alu.prj.open.bak";
    const std::string target = temp.Write("target", "the user's own\n");
    for (const std::string other : {"file", "link", "folder"}) {
        SCOPED_TRACE(other);
        bool reached = false;
        {
            const WriterStepHook hook([&](SysWriterStep step, const std::string& path, const std::string& temporary) {
                if (step != SysWriterStep::BeforeName || path != kept) return;
                reached = true;
                EXPECT_EQ(temp.Read(temporary.substr(temp.Path().size() + 1)), "project\n")
                    << "whole before it takes the name";
                if (other == "file") {
                    temp.Write("alu.prj.open.bak", "the other's\n");
                } else if (other == "link") {
                    ASSERT_EQ(::symlink(target.c_str(), kept.c_str()), 0);
                } else {
                    ASSERT_EQ(::mkdir(kept.c_str(), 0777), 0);
                }
            });
            std::string error;
            EXPECT_FALSE(SysWriteNewFile(SysPlaceOf(kept), "project\n", &error));
            EXPECT_NE(error.find("File exists"), std::string::npos) << error;
            EXPECT_NE(error.find(kept), std::string::npos) << error;
        }
        EXPECT_TRUE(reached);
        SysStatInfo info;
        ASSERT_EQ(SysNameStat(kept, &info), 0);
        if (other == "file") {
            EXPECT_EQ(temp.Read("alu.prj.open.bak"), "the other's\n");
        } else {
            EXPECT_TRUE(other == "link" ? SysIsSymbolicLink(info) : SysIsDirectory(info));
        }
        EXPECT_EQ(temp.Read("target"), "the user's own\n");
        EXPECT_EQ(temp.List(), (std::vector<std::string>{"alu.prj.open.bak", "target"})) << "nothing left beside it";
        if (other == "folder") {
            ASSERT_EQ(SysRemoveEmptyFolder(SysPlaceOf(kept)), 0);
        } else {
            ASSERT_EQ(SysDelete(SysPlaceOf(kept)), SysRemoval::Removed);
        }
    }

    // The rename that gives a name only where none is, on its own.
    const std::string from = temp.Write("from", "new\n");
    temp.Write("taken", "old\n");
    EXPECT_EQ(SysRenameNew(SysPlaceOf(from), SysPlaceOf(temp / "taken")), -1);
    ASSERT_EQ(::symlink(target.c_str(), (temp / "linked").c_str()), 0);
    EXPECT_EQ(SysRenameNew(SysPlaceOf(from), SysPlaceOf(temp / "linked")), -1);
    EXPECT_EQ(temp.Read("taken"), "old\n");
    EXPECT_EQ(temp.Read("from"), "new\n");
    EXPECT_EQ(temp.Read("target"), "the user's own\n");
    EXPECT_EQ(SysRenameNew(SysPlaceOf(from), SysPlaceOf(temp / "free")), 0);
    EXPECT_EQ(temp.Read("free"), "new\n");
    EXPECT_FALSE(UtlDoesDiskObjectExist(from));
}

TEST(SysClaimFolder, OfProcessesMakingOneFolderAtOnceOneMakesIt)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    for (int round = 0; round < 10; ++round) {
        const std::string folder = temp / ("copy" + std::to_string(round));
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> claimers;
        for (int claimer = 0; claimer < 4; ++claimer)
            claimers.push_back(ForkWorker([&] {
                ::close(go[1]);
                char start = 0;
                if (::read(go[0], &start, 1) != 0) return 9;
                return SysClaimFolder(SysUserPath(folder)) + 1;
            }));
        ::close(go[0]);
        ::close(go[1]);  // all start at once
        std::vector<int> answers;
        for (const pid_t claimer : claimers) answers.push_back(WorkerExit(claimer));
        std::sort(answers.begin(), answers.end());
        EXPECT_EQ(answers, (std::vector<int>{1, 2, 2, 2})) << "one made it, the others found it made";
        EXPECT_TRUE(UtlDoesPathExist(folder));
    }
    std::string error;
    EXPECT_EQ(SysClaimFolder(SysUserPath(temp / "copy0"), &error), 1);
    EXPECT_EQ(SysClaimFolder(SysUserPath(temp / "none/copy"), &error), -1);
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    temp.Write("plain", "x");
    EXPECT_EQ(SysClaimFolder(SysUserPath(temp / "plain")), 1) << "a file at the name stands in the way too";
}

TEST(SysKeepFileAs, TheKeptFileIsTheFileAsItWasWhateverReplacesItAfter)
{
    TempFolder temp;
    const ProjectBoundary project(temp.Path());
    const std::string file = temp.Write("alu.prj", "version 1\n");
    SetTime(file, 1700000000LL * 1000000000LL);
    const std::string kept = temp / "alu.prj.open.bak";
    std::string error;
    ASSERT_TRUE(SysKeepFileAs(SysPlaceOf(file), SysPlaceOf(kept), &error)) << error;
    EXPECT_EQ(temp.Read("alu.prj.open.bak"), "version 1\n");
    EXPECT_EQ(StampOf(kept).time, 1700000000LL * 1000000000LL) << "the file as it was, its time too";
    ASSERT_TRUE(SysWriteFileAtomically(SysPlaceOf(file), "version 2, longer\n"));
    EXPECT_EQ(temp.Read("alu.prj.open.bak"), "version 1\n");
    EXPECT_EQ(temp.Read("alu.prj"), "version 2, longer\n");

    // One copy: the next keeps the newest file.
    ASSERT_TRUE(SysKeepFileAs(SysPlaceOf(file), SysPlaceOf(kept), &error)) << error;
    ASSERT_TRUE(SysWriteFileAtomically(SysPlaceOf(file), "version 3\n"));
    EXPECT_EQ(temp.Read("alu.prj.open.bak"), "version 2, longer\n");

    // A link of that name is replaced, and what it led to stays.
    const std::string elsewhere = temp.Write("elsewhere.txt", "not a project\n");
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), kept.c_str()), 0);
    ASSERT_TRUE(SysKeepFileAs(SysPlaceOf(file), SysPlaceOf(kept), &error)) << error;
    struct stat own {};
    ASSERT_EQ(::lstat(kept.c_str(), &own), 0);
    EXPECT_TRUE(S_ISREG(own.st_mode));
    EXPECT_EQ(temp.Read("alu.prj.open.bak"), "version 3\n");
    EXPECT_EQ(temp.Read("elsewhere.txt"), "not a project\n");

    // A file reached through a link is kept itself.
    const std::string link = temp / "link.prj";
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    ASSERT_TRUE(SysKeepFileAs(SysPlaceOf(link), SysPlaceOf(temp / "link.prj.open.bak"), &error)) << error;
    ASSERT_EQ(::lstat((temp / "link.prj.open.bak").c_str(), &own), 0);
    EXPECT_TRUE(S_ISREG(own.st_mode));
    EXPECT_EQ(temp.Read("link.prj.open.bak"), "version 3\n");

    // A folder of that name refuses it, and says so; the file is untouched.
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    temp.Write("alu.prj.open.bak/inside", "x");
    error.clear();
    EXPECT_FALSE(SysKeepFileAs(SysPlaceOf(file), SysPlaceOf(kept), &error));
    EXPECT_NE(error.find(kept), std::string::npos) << error;
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_EQ(temp.Read("alu.prj"), "version 3\n");
    EXPECT_EQ(temp.Read("alu.prj.open.bak/inside"), "x");

    // Kept under a new name only: what stands there (another shell's kept
    // file, taken since the name was found free) stays.
    temp.Write("alu.prj.import.bak", "another's kept file\n");
    error.clear();
    EXPECT_FALSE(SysKeepFileAsNew(SysPlaceOf(file), SysPlaceOf(temp / "alu.prj.import.bak"), &error));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    EXPECT_EQ(temp.Read("alu.prj.import.bak"), "another's kept file\n");
    ASSERT_TRUE(SysKeepFileAsNew(SysPlaceOf(file), SysPlaceOf(temp / "alu.prj.import.2.bak"), &error)) << error;
    EXPECT_EQ(temp.Read("alu.prj.import.2.bak"), "version 3\n");

    // Nothing to keep.
    error.clear();
    EXPECT_FALSE(SysKeepFileAs(SysPlaceOf(temp / "missing.prj"), SysPlaceOf(temp / "missing.prj.open.bak"), &error));
    EXPECT_NE(error.find("missing.prj"), std::string::npos) << error;
    EXPECT_FALSE(SysKeepFileAs(SysPlaceOf(temp.Path()), SysPlaceOf(temp / "folder.bak"), &error));
    EXPECT_FALSE(UtlDoesDiskObjectExist(temp / "missing.prj.open.bak"));
    EXPECT_FALSE(UtlDoesDiskObjectExist(temp / "folder.bak"));
}
