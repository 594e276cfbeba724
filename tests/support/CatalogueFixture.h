#pragma once
// The catalogue on a 320 x 480 offscreen GL context: a scratch bundle of the
// generator's catalogue files (with "window"), a Documents folder holding
// "dateI", a loopback catalogue service (the stand-in service's files, the
// redirector's "/redir/" answering a store link), the shell's parts lent to
// the catalogue (run loop, status bar, key window, GL view feeding touches to
// the catalogue), a clock the test sets, and the trace collected.
//
// The locale is the US (SURF's pack is "SURF_EN_US.VUV"). The network is
// off unless a test turns it on: the configuration download
// then fails at once and the catalogue reads the bundle's, with no background
// downloads.

#include "VUV/VUV.h"
#include "platform/views/GlView.h"
#include "platform/runloop/RunLoop.h"
#include "platform/window/StatusBar.h"
#include "platform/views/Window.h"
#include "support/GlTestContext.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vuv {
class VUVGame;
class WhatsNewViewController;
} // namespace vuv

class CatalogueFixture : public testsupport::GlTestContext
{
public:
    static void SetUpTestSuite() { createContext(320, 480); }

protected:
    CatalogueFixture();
    ~CatalogueFixture() override;
    void SetUp() override;

    // The catalogue's clock.
    static double s_now;
    // Every trace line so far, of every thread.
    static std::string traced();
    static bool tracedLine(const std::string& text) { return traced().find(text) != std::string::npos; }

    void setNetwork(bool on);
    // Serves the stand-in service's configuration (its newer GRND pack and
    // the SNOW demo) and files.
    void serveService();
    void open(int language = 0);
    // One frame of the view: the run loop's turn, then the catalogue's frame
    // when it must render. True when the catalogue reported its end.
    bool frame();
    // Frames until the condition holds; false after the real-time limit.
    bool framesUntil(const std::function<bool()>& condition, double limit = 10.0);
    // Opens the catalogue and runs it until it browses.
    void browse(int language = 0);

    // The eight corner taps that switch the debug mode.
    void debugSequence();
    void touch(int phase, float x, float y, float previousX, float previousY, int taps = 1);
    void tap(float x, float y, int taps = 1);
    vuv::WhatsNewViewController& page(int slot) const;
    vuv::VUVGame* selectedGame() const;
    // Where the selected cover shows: its middle in view points, 391 points
    // down the 480-point picture, whose top lies 49 points above the screen
    // while a cover page makes the GL view end at the tab bar (431).
    static constexpr float kCoverX = 160.0f;
    static constexpr float kCoverY = 342.0f;

    std::optional<std::string> m_locale;
    testsupport::ScratchFolder folder;
    testsupport::LoopbackHttpServer server;
    platform::RunLoop loop;
    platform::StatusBar statusBar;
    platform::Window window;
    platform::GlView glView{ platform::ViewFrame{ 0.0f, 0.0f, 320.0f, 480.0f } };
    std::unique_ptr<VUV> vuv;
};
