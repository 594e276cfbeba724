// The child-process helper the server stand-ins run on: its waits end on the
// event they wait for (text shown, child ended, limit passed), its stop gets
// past a child that ignores TERM, and no child is left unreaped or alive.

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using testsupport::ChildProcess;
using namespace std::chrono_literals;

// Bounds waits that should end early on their own event, so only a failing test spends it whole.
// The idle scripts sleep 30 s, longer than this, so a wait that misses its event times out instead
// of seeing the child end by itself.
constexpr auto kLimit = std::chrono::seconds(10);

std::function<bool(const std::string&)> Shows(const std::string& line)
{
    // The added newline makes the match wait for a finished line: "hello world" half written, or
    // not yet ended, does not count. The line is captured by value, as the predicate outlives the
    // argument.
    return [line](const std::string& text) { return text.find(line + "\n") != std::string::npos; };
}

// Whether this process has no child left, running or unreaped.
bool NoChildLeft()
{
    // With WNOHANG the call gives 0 while a child still runs and a pid when it has just reaped
    // one. Only -1 with ECHILD means there was none at all, whichever object started it.
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

class ChildProcessTest : public ::testing::Test
{
protected:
    bool start(ChildProcess& child, const std::string& script, const std::vector<std::string>& environment = {})
    {
        // After the script, sh takes "sh" as $0 and "world" as $1.
        return child.Start({ "sh", "-c", script, "sh", "world" }, output, environment);
    }

    testsupport::ScratchFolder folder;
    // Initialised from the folder, so it must stay declared after it.
    const std::string output = folder.file("output");
};

TEST_F(ChildProcessTest, WaitsForALineWrittenLaterWithItsArgumentsAndEnvironment)
{
    ChildProcess child;
    // The first sleep leaves the output empty when the wait begins, so one look at the file is not
    // enough. The exec turns the shell into the sleep, so TERM ends that process and leaves no
    // grandchild behind.
    ASSERT_TRUE(start(child, "sleep 0.2; echo \"$GREETING $1\"; exec sleep 30", { "GREETING=hello" }));
    EXPECT_EQ(child.WaitForText(output, Shows("hello world"), kLimit), ChildProcess::Wait::Reached);
    EXPECT_TRUE(child.running());
    // Ended by TERM, a signal.
    EXPECT_EQ(child.Stop(), -1);
    EXPECT_FALSE(child.running());
    EXPECT_TRUE(NoChildLeft());
}

// A child started in a folder runs there; one whose folder is missing gives
// up before the program runs.
TEST_F(ChildProcessTest, StartsInTheFolderAskedFor)
{
    const std::string inner = folder.file("inner");
    ASSERT_TRUE(std::filesystem::create_directory(inner));
    ChildProcess child;
    ASSERT_TRUE(child.Start({ "sh", "-c", "pwd -P" }, output, {}, inner));
    EXPECT_EQ(child.WaitForExit(kLimit), 0);
    EXPECT_EQ(folder.read("output"), std::filesystem::canonical(inner).string() + "\n");

    ChildProcess lost;
    // Start still succeeds here: the missing folder shows only in the exit code, 127.
    ASSERT_TRUE(lost.Start({ "sh", "-c", "echo ran" }, output, {}, folder.file("none")));
    EXPECT_EQ(lost.WaitForExit(kLimit), 127);
    EXPECT_EQ(folder.read("output"), std::filesystem::canonical(inner).string() + "\n") << "the program never ran";
}

TEST_F(ChildProcessTest, AWaitEndsWhenTheChildEndsOrTheLimitPasses)
{
    ChildProcess ending;
    ASSERT_TRUE(start(ending, "echo bye; exit 3"));
    EXPECT_EQ(ending.WaitForText(output, Shows("never"), kLimit), ChildProcess::Wait::Ended);
    EXPECT_FALSE(ending.running());
    EXPECT_EQ(folder.read("output"), "bye\n");

    ChildProcess exiting;
    ASSERT_TRUE(start(exiting, "exit 3"));
    EXPECT_EQ(exiting.WaitForExit(kLimit), 3);

    ChildProcess silent;
    ASSERT_TRUE(start(silent, "exec sleep 30"));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(silent.WaitForText(output, Shows("never"), 200ms), ChildProcess::Wait::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 200ms);
    EXPECT_TRUE(silent.running());
    // Unlike the text wait above, which leaves the child running at its limit, an exit wait that
    // runs out gives -1 and leaves no child.
    EXPECT_EQ(silent.WaitForExit(100ms), -1);
    EXPECT_FALSE(silent.running());
    // The three objects are still in scope, so the waits did the reaping and not their
    // destructors.
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(ChildProcessTest, AChildThatIgnoresTermIsKilledAfterTheLimit)
{
    ChildProcess child;
    ASSERT_TRUE(start(child, "trap '' TERM; echo ready; while :; do sleep 1; done"));
    // "ready" is printed after the trap is set; stopping sooner could end the shell by TERM and
    // never reach the kill.
    ASSERT_EQ(child.WaitForText(output, Shows("ready"), kLimit), ChildProcess::Wait::Reached);
    EXPECT_EQ(child.Stop(300ms), -1);
    EXPECT_FALSE(child.running());
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(ChildProcessTest, AChildDiesWithTheThreadThatStartedIt)
{
    ChildProcess child;
    // The join ends the starting thread while the child has nearly all its 30 s left, so an end
    // within the 10 s limit comes from the thread's death.
    std::thread([&] { ASSERT_TRUE(start(child, "exec sleep 30")); }).join();
    EXPECT_EQ(child.WaitForText(output, Shows("never"), kLimit), ChildProcess::Wait::Ended);
}

TEST_F(ChildProcessTest, AMissingProgramIsRefusedAsSuch)
{
    ChildProcess child;
    EXPECT_FALSE(child.Start({ "no-such-program-of-the-tests" }, output));
    // Checked straight after Start, before another call can change errno.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(child.running());
}

} // namespace
