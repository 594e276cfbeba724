// The main thread as the Debug builds' check sees it.

#include "platform/runloop/MainThread.h"
#include "platform/runloop/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each suite runs in a process of its own, so a worker asks first here: the
// answer must not depend on who asks first.
TEST(MainThread, IsTheThreadThatLoadedTheProgramWhoeverAsksFirst)
{
    bool workerIsMain = true;
    std::thread([&] { workerIsMain = platform::isMainThread(); }).join();
    EXPECT_FALSE(workerIsMain);
    EXPECT_TRUE(platform::isMainThread());
}

TEST(MainThread, ADebugBuildStopsAMainThreadOnlyCallFromAWorker)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::MainThreadQueue queue;
    int ran = 0;
    queue.post([&] { ++ran; });
    queue.drain();
    EXPECT_EQ(ran, 1) << "the main thread drains";
    EXPECT_DEBUG_DEATH(std::thread([&] { queue.drain(); }).join(),
                       "drain runs off the main thread at .*MainThreadQueue.cpp:[0-9]+; it is main thread only");
}

} // namespace
