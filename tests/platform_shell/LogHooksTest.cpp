// Every library's log in the game's while the shell's hooks live: each line
// at its level's tag, the traces only when shown (--verbose, SKATE_LOG=trace),
// and the libraries' own defaults back after; the Flash player's dropped.

#include "LogHooks.h"
#include "Online/PN_API.h"
#include "os/Printer.h"
#include "platform/log/Log.h"
#include "support/ScopedVariable.h"
#include "support/StreamCapture.h"
#include "swfplayer/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::os::Printer;
using platform::Log;
using platform::LogLevel;

// Each library's errors, warnings and information.
std::string LinesOfEveryLevel()
{
    testing::internal::CaptureStdout();
    Log::write(LogLevel::Error, "views: the font %s does not load", "a.ttf");
    Log::write(LogLevel::Warning, "open URL refused: not a URL (0 bytes)");
    Log::write(LogLevel::Info, "music: playing %s\n", "a.wav");
    Printer::log("File not found", "absent.bdae", engine::ELL_ERROR);
    Printer::log("texture too large", engine::ELL_WARNING);
    return testing::internal::GetCapturedStdout();
}

const char* const kLevels = "ERROR: views: the font a.ttf does not load\n"
                            "WARNING: open URL refused: not a URL (0 bytes)\n"
                            "skate: music: playing a.wav\n"
                            "ERROR: File not found: absent.bdae\n"
                            "WARNING: texture too large\n";

// Each library's traces.
std::string Traces()
{
    testing::internal::CaptureStdout();
    Log::write(LogLevel::Trace, "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default");
    Printer::log("Engine version 1.4.2", engine::ELL_INFORMATION);
    Printer::print("- Error - File not found   -");
    orvix::PN_DEBUG_OUT("[TavrixChat] load config - %s not found \n", "oconf.bar");
    return testing::internal::GetCapturedStdout();
}

const char* const kTraces = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n"
                            "Engine version 1.4.2\n"
                            "- Error - File not found   -\n"
                            "[TavrixChat] load config - oconf.bar not found \n";

TEST(LogHooks, EveryLibraryWritesAtItsLevelAndTracesOnlyWhenShown)
{
    const testsupport::ScopedVariable plain("SKATE_LOG", nullptr);
    {
        const LogHooks hooks(false);
        EXPECT_EQ(LinesOfEveryLevel(), kLevels);
        EXPECT_EQ(Traces(), "");
    }
    for (bool verbose : { true, false }) {
        const testsupport::ScopedVariable variable("SKATE_LOG", verbose ? nullptr : "trace");
        const LogHooks hooks(verbose);
        EXPECT_EQ(LinesOfEveryLevel(), kLevels) << verbose;
        EXPECT_EQ(Traces(), kTraces) << verbose;
    }
}

// The Flash player's log is not the shell's to install: its messages print
// nowhere, traces shown or not.
TEST(LogHooks, LeaveTheFlashPlayersMessagesDropped)
{
    for (bool verbose : { false, true }) {
        const LogHooks hooks(verbose);
        testsupport::OutputCapture captured;
        swfplayer::log_error("error: action 0x%02X at %d runs past the end of its block\n", 0x96, 7);
        swfplayer::log_msg("%s\n", "a script's trace()");
        EXPECT_EQ(captured.out.take(), "") << verbose;
        EXPECT_EQ(captured.err.take(), "") << verbose;
    }
}

TEST(LogHooks, TheLibrariesHaveTheirOwnLogsBackAfter)
{
    {
        const LogHooks hooks(true);
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::write(LogLevel::Warning, "views: tab 3 of 2 tabs is refused");
    Log::write(LogLevel::Trace, "dropped");
    swfplayer::log_error("dropped without a callback\n");
    orvix::PN_DEBUG_OUT("dropped without a sink\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "views: tab 3 of 2 tabs is refused\n");
    EXPECT_EQ(Printer::Logger, nullptr);
}

} // namespace
