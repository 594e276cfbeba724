// The platform layer's and the engine's logs in the game's own lines on
// standard error while the shell's hooks live: each line at its level's tag,
// the traces only when shown (--verbose, SKATE_LOG=trace), and the
// libraries' own defaults back after; the engine's print() on standard
// output either way, the overlay's client's traces and the Flash player's
// messages nowhere.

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

// What the libraries say while the hooks live: standard output and error.
struct Said
{
    std::string out, err;
};

// Each library's errors, warnings and information.
Said LinesOfEveryLevel()
{
    testsupport::OutputCapture captured;
    Log::write(LogLevel::Error, "views: the font %s does not load", "a.ttf");
    Log::write(LogLevel::Warning, "open URL refused: not a URL (0 bytes)");
    Log::write(LogLevel::Info, "music: playing %s\n", "a.wav");
    Printer::log("File not found", "absent.bdae", engine::ELL_ERROR);
    Printer::log("texture too large", engine::ELL_WARNING);
    return { captured.out.take(), captured.err.take() };
}

const char* const kLevels = "ERROR: views: the font a.ttf does not load\n"
                            "WARNING: open URL refused: not a URL (0 bytes)\n"
                            "skate: music: playing a.wav\n"
                            "ERROR: File not found: absent.bdae\n"
                            "WARNING: texture too large\n";

// Each library's traces, and what prints whatever the hooks: the engine's
// print() and the overlay's client's traces, which print nowhere.
Said Traces()
{
    testsupport::OutputCapture captured;
    Log::write(LogLevel::Trace, "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default");
    Printer::log("Engine version 1.4.2", engine::ELL_INFORMATION);
    Printer::print("- Error - File not found   -");
    orvix::PN_DEBUG_OUT("[TavrixChat] load config - %s not found \n", "oconf.bar");
    return { captured.out.take(), captured.err.take() };
}

const char* const kTraces = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n"
                            "Engine version 1.4.2\n";
const char* const kPrinted = "- Error - File not found   -\n";

TEST(LogHooks, EveryLibraryWritesAtItsLevelOnStandardErrorAndTracesOnlyWhenShown)
{
    const testsupport::ScopedVariable plain("SKATE_LOG", nullptr);
    {
        const LogHooks hooks(false);
        const Said levels = LinesOfEveryLevel();
        EXPECT_EQ(levels.err, kLevels);
        EXPECT_EQ(levels.out, "");
        const Said traces = Traces();
        EXPECT_EQ(traces.err, "");
        EXPECT_EQ(traces.out, kPrinted);
    }
    for (bool verbose : { true, false }) {
        const testsupport::ScopedVariable variable("SKATE_LOG", verbose ? nullptr : "trace");
        const LogHooks hooks(verbose);
        const Said levels = LinesOfEveryLevel();
        EXPECT_EQ(levels.err, kLevels) << verbose;
        EXPECT_EQ(levels.out, "") << verbose;
        const Said traces = Traces();
        EXPECT_EQ(traces.err, kTraces) << verbose;
        EXPECT_EQ(traces.out, kPrinted) << verbose;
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
    testsupport::OutputCapture captured;
    Log::write(LogLevel::Warning, "views: tab 3 of 2 tabs is refused");
    Log::write(LogLevel::Info, "music: playing a.wav");
    Log::write(LogLevel::Trace, "dropped");
    swfplayer::log_error("dropped without a callback\n");
    orvix::PN_DEBUG_OUT("dropped without a sink\n");
    EXPECT_EQ(captured.out.take(), "");
    EXPECT_EQ(captured.err.take(), "views: tab 3 of 2 tabs is refused\nmusic: playing a.wav\n");
    EXPECT_EQ(Printer::Logger, nullptr);
}

} // namespace
