// Messages emitted after a thread's objects went: by an object of static
// duration while the program shuts down (after the main thread's per-thread
// objects are destroyed), and by a thread's own objects as the thread ends.
// Each still goes out, named after its command, with nothing kept lost and
// nothing destroyed read (the sanitizer build reports any such read).
#include "MessageRecorder.h"

#include <foundation/AcmdMessages.h>
#include <foundation/Mdb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr std::uint32_t kGiveUpNumber = (1200u << 16) | 662u;

void AskAnError(const char* reason)
{
    const int args = MdbArgSetInit(1);
    MdbArgSetString(args, 0, reason);
    MdbQuery(nullptr, args, nullptr, "Quorlane", "GIVE_UP", MdbERROR, MdbOKCANCELBOX, "Give up on %s?", kGiveUpNumber,
             MdbOK, 0, 0, nullptr, "");
}

// Opens a command scope and an error capture, and emits an error line and an
// error question inside them.
void EmitInACommand(const char* command, const char* what)
{
    const AcmdCommandScope scope(command);
    MdbErrorCapture capture;
    AcmdReport(AcmdMsg::InternalError, {what});
    AskAnError(what);
    capture.Release();
}

// Emits messages from its destructor, which runs after the main thread's
// per-thread objects are gone.
struct EmitsAtExit {
    ~EmitsAtExit() { EmitInACommand("late_command", "from a static at exit"); }
};

void EmitFromAStaticAtExit()
{
    // The main thread's scopes and captures were used before: their
    // per-thread state holds room when the thread's objects go.
    EmitInACommand("early_command", "before the exit");
    static EmitsAtExit emitter;
    std::exit(0);
}

}  // namespace

TEST(MessagesAtThreadEndDeathTest, AMessageFromAStaticsDestructorAtExitGoesOut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The question goes to the standard output; the sanitizer build reports
    // on the error stream, and fails the exit, any read of what is gone.
    EXPECT_EXIT(EmitFromAStaticAtExit(), testing::ExitedWithCode(0),
                "Error: early_command: internal error: before the exit\n.*"
                "Error: late_command: internal error: from a static at exit\n");
}

// A thread's object made before the thread's first capture holds a capture
// open when the thread ends, and emits into it from its destructor: the
// errors kept when the capture state goes are handed on, and those emitted
// after it went go out at once, named after their command.
TEST(MessagesAtThreadEnd, ErrorsKeptOrEmittedAsAThreadEndsGoOut)
{
    struct HoldsACapture {
        std::optional<MdbErrorCapture> capture;
        ~HoldsACapture()
        {
            const AcmdCommandScope scope("ending_command");
            AcmdReport(AcmdMsg::InternalError, {"after the capture state went"});
        }
    };
    MessageRecorder recorder;
    std::thread([] {
        static thread_local HoldsACapture holder;
        holder.capture.emplace();
        const AcmdCommandScope scope("running_command");
        AcmdReport(AcmdMsg::InternalError, {"kept as the thread ends"});
    }).join();
    EXPECT_EQ(recorder.Texts(),
              (std::vector<std::string>{"running_command: internal error: kept as the thread ends",
                                        "ending_command: internal error: after the capture state went"}));
}

// Scopes closed out of order leave the others as they were: messages are
// named after the innermost scope still open.
TEST(MessagesAtThreadEnd, CommandScopesClosedOutOfOrderNameTheInnermostLeft)
{
    MessageRecorder recorder;
    {
        std::optional<AcmdCommandScope> outer(std::in_place, "outer");
        std::optional<AcmdCommandScope> middle(std::in_place, "middle");
        const AcmdCommandScope inner("inner");
        AcmdReport(AcmdMsg::InternalError, {"one"});
        middle.reset();
        AcmdReport(AcmdMsg::InternalError, {"two"});
        outer.reset();
        AcmdReport(AcmdMsg::InternalError, {"three"});
    }
    AcmdReport(AcmdMsg::InternalError, {"four"});
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"inner: internal error: one", "inner: internal error: two",
                                                          "inner: internal error: three", "internal error: four"}));
    const AcmdCommandScope alone("alone");
    std::optional<AcmdCommandScope> opened(std::in_place, "opened");
    recorder.Clear();
    opened.reset();
    AcmdReport(AcmdMsg::InternalError, {"five"});
    EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{"alone: internal error: five"}));
}
