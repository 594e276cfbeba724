// The game's log by stream: the data tables' errors on standard output, the
// game's own lines on standard error with their tags, the platform facades'
// traces nowhere; and the system log, word for word on standard error.

#include "Core/Logs.h"
#include "support/ShownTraces.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Case
{
    const char* what;
    std::function<void()> say;
    const char* out;
    const char* err;
};

TEST(Logs, EachLineGoesToItsStreamWithItsTag)
{
    const Case cases[] = {
        { "a data table's error", [] { Logs::error("Invalid class name:"); }, "ERROR: Invalid class name:\n", "" },
        { "the game's own error", [] { Logs::errorf("\"%s\" is damaged: %s", "trophy.sav", "it holds 3 bytes"); }, "",
          "ERROR: \"trophy.sav\" is damaged: it holds 3 bytes\n" },
        { "a warning", [] { Logs::warningf("movie %s: skipped", "logo.m4v"); }, "",
          "WARNING: movie logo.m4v: skipped\n" },
        { "information", [] { Logs::infof("state %s", "GSSplash"); }, "", "skate: state GSSplash\n" },
        { "a hidden trace", [] { Logs::write(Logs::Level::Trace, "Loaded mesh"); }, "", "" },
        { "a shown trace",
          [] {
              const testsupport::ShownTraces shown;
              Logs::write(Logs::Level::Trace, "Loaded mesh\n");
          },
          "", "Loaded mesh\n" },
        { "a facade's trace", [] { Logs::trace("MoviePlayerIPhone", "->playMovie()"); }, "", "" },
        { "the system log", [] { platform::Log::system("FREE MEM !!!! %d", 4096); }, "", "FREE MEM !!!! 4096\n" },
    };
    for (const Case& c : cases) {
        const testsupport::Printed printed = testsupport::PrintedBy(c.say);
        EXPECT_EQ(printed.out, c.out) << c.what;
        EXPECT_EQ(printed.err, c.err) << c.what;
    }
}

} // namespace
