// The overlay's platform glue: its folders, the device's country, the
// orientation and status bar through the host, the activity indicator, web
// links, and time-outs measured across the wrap of the millisecond clock.

#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OverlayHost.h"
#include "OverlayFolders.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/net/UrlOpener.h"
#include "support/CapturedLog.h"
#include "support/OrvixTestClock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace overlaytest {
namespace {

using orvix::OverlayHost;

// A host that keeps what the overlay asked of it.
class RecordingHost : public OverlayHost
{
public:
    // Returns whatever was set last, so the overlay reads its own changes back just as it would
    // from a real status bar.
    int statusBarOrientation() const override { return orientation; }
    void setStatusBarOrientation(int o) override { orientation = o; }
    void setUserInteractionEnabled(bool enabled) override { interaction = enabled; }
    void addToWindow(platform::ViewControl& control) override { window.push_back(&control); }
    void removeFromWindow(platform::ViewControl& control) override
    {
        // Erasing what std::remove leaves at the end makes removal of a control that was never
        // added a no-op, and drops every entry of one added twice.
        window.erase(std::remove(window.begin(), window.end(), &control), window.end());
    }

    int orientation = OverlayHost::STATUS_BAR_LANDSCAPE_LEFT;
    bool interaction = true;
    std::vector<platform::ViewControl*> window;
};

class OverlayGlueTest : public OverlayFolders
{
protected:
    // The base constructor has already set up the folders, and host is fully built by the time
    // this body runs.
    OverlayGlueTest() { orvix::OVQSetHost(&host); }
    // This body runs before host is destroyed, so the overlay is not left with a pointer to a dead
    // host.
    ~OverlayGlueTest() override { orvix::OVQSetHost(nullptr); }

    RecordingHost host;
};

TEST_F(OverlayGlueTest, FoldersAreFilledOnFirstUse)
{
    // An empty first character marks a folder as not yet filled; the one path request below has to
    // fill both.
    orvix::g_ovqResourcePath[0] = orvix::g_ovqSavePath[0] = '\0';
    char path[256];
    // The result is the path's length without its terminator. It equals folder plus name exactly,
    // so no separator is inserted between them.
    EXPECT_EQ(orvix::OVQGetSaveFilePath(path, sizeof path, "profile.sav"),
              int(documents.path().size() + std::strlen("profile.sav")));
    EXPECT_EQ(std::string(path), documents.file("profile.sav"));
    EXPECT_EQ(std::string(orvix::g_ovqSavePath), documents.path());
    EXPECT_EQ(std::string(orvix::g_ovqResourcePath), bundle.path());
    // Room for the folder and "abc" but not for the terminating null: the call gives -1 and
    // empties the buffer instead of cutting the path short.
    EXPECT_EQ(orvix::OVQGetSaveFilePath(path, int(documents.path().size()) + 3, "abc"), -1);
    EXPECT_STREQ(path, "");

    // Without a folder of its own the overlay reads the bundle folder, the
    // one holding "_packMac".
    FileSystemIPhone::setBundlePath(documents.path().c_str());
    orvix::OVQSetResourcePath(nullptr);
    EXPECT_EQ(std::string(orvix::g_ovqResourcePath), documents.path());
}

TEST_F(OverlayGlueTest, AFolderTooLongForItsBufferIsLeftEmpty)
{
    testsupport::CaptureLog();
    // A slash and OVQ_PATH_SIZE letters are one character more than the size itself, before
    // counting the terminator.
    orvix::OVQSetResourcePath(("/" + std::string(orvix::OVQ_PATH_SIZE, 'd')).c_str());
    EXPECT_NE(testsupport::CapturedLog().find("the resource folder does not fit 512 bytes"), std::string::npos);
    EXPECT_STREQ(orvix::g_ovqResourcePath, "");
    // Starts non-empty, so the empty string expected below can only come from the failing call.
    char path[64] = "x";
    testsupport::CaptureLog();
    EXPECT_EQ(orvix::OVQGetConfigFilePath(path, sizeof path, "oconf.bar"), -1);
    testsupport::DropCapturedLog();
    EXPECT_STREQ(path, "");
}

TEST_F(OverlayGlueTest, TheCountryComesFromTheLocale)
{
    // LC_ALL and LC_MESSAGES take precedence over LANG, so all three are cleared and the cases
    // then vary LANG alone.
    const char* const names[] = { "LC_ALL", "LC_MESSAGES", "LANG" };
    std::vector<std::pair<bool, std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // The flag tells an unset variable from an empty one. The value is copied because the
        // pointer from getenv may not survive the unsetenv that follows.
        saved.emplace_back(value != nullptr, value ? value : "");
        unsetenv(name);
    }
    struct Case
    {
        const char* lang;
        const char* country;
    };
    // The country is the part between the underscore and the dot or the end; a locale without one
    // falls back to US.
    const Case cases[] = { { "de_DE.UTF-8", "DE" }, { "fr_CA", "CA" }, { "C", "US" }, { "", "US" }, { nullptr, "US" } };
    for (const Case& c : cases) {
        // Without this reset the last two cases would pass on the "US" left by the case before
        // them.
        std::strcpy(orvix::ovq_country, "XX");
        if (c.lang)
            setenv("LANG", c.lang, 1);
        else
            unsetenv("LANG");
        orvix::checkLocal();
        EXPECT_STREQ(orvix::ovq_country, c.country) << (c.lang ? c.lang : "(none)");
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's settings.
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].first)
            setenv(names[i], saved[i].second.c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST_F(OverlayGlueTest, TheStatusBarTurnsWithTheOverlayAndComesBack)
{
    // Saves the host's present orientation before turning the bar, which is what the reset at the
    // end relies on.
    orvix::setStatusBarOrientation();
    EXPECT_EQ(orvix::ovq_originalOrientation, OverlayHost::STATUS_BAR_LANDSCAPE_LEFT);
    EXPECT_EQ(host.orientation, OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
    // The names run opposite ways: a right-turned overlay (1) puts the bar at LANDSCAPE_LEFT, and
    // 0 puts it at LANDSCAPE_RIGHT.
    orvix::ovqSetOrientation(1);
    EXPECT_TRUE(orvix::ovq_isLandscapeRight);
    EXPECT_EQ(host.orientation, OverlayHost::STATUS_BAR_LANDSCAPE_LEFT);
    orvix::ovqSetOrientation(0);
    EXPECT_FALSE(orvix::ovq_isLandscapeRight);
    EXPECT_EQ(host.orientation, OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
    host.orientation = OverlayHost::STATUS_BAR_PORTRAIT; // the photo picker's
    // Restores the saved orientation whatever the host shows by now, so the portrait set in
    // between does not survive.
    orvix::resetStatusBarOrientation();
    EXPECT_EQ(host.orientation, OverlayHost::STATUS_BAR_LANDSCAPE_LEFT);
}

TEST_F(OverlayGlueTest, TheIndicatorSpinsOverAViewThatTakesNoTouches)
{
    platform::ActivityIndicator& indicator = orvix::OVQActivityIndicator();
    // Half transparent beforehand, so the 1.0 below shows that displaying the indicator resets its
    // alpha.
    indicator.setAlpha(0.5f);
    orvix::DisplayIndicator(true);
    EXPECT_FALSE(host.interaction);
    EXPECT_EQ(host.window, std::vector<platform::ViewControl*>{ &indicator });
    EXPECT_TRUE(indicator.isSpinning());
    EXPECT_EQ(indicator.frame(), (platform::ViewFrame{ 140, 220, 40, 40 }));
    EXPECT_EQ(indicator.alpha(), 1.0f);

    orvix::DisplayIndicator(false);
    EXPECT_TRUE(host.interaction);
    EXPECT_TRUE(host.window.empty());
    EXPECT_FALSE(indicator.isSpinning());
    EXPECT_EQ(&orvix::OVQActivityIndicator(), &indicator); // made once
}

TEST_F(OverlayGlueTest, LinksAreHandedToTheUrlOpener)
{
    // The opener's list is static and outlives a test, hence a reset both before and after.
    platform::UrlOpener::reset();
    testsupport::CaptureLog();
    orvix::OVQGoToLink("http://example.invalid/game");
    // A null link must add nothing; the list below holds just the first one.
    orvix::OVQGoToLink(nullptr);
    testsupport::DropCapturedLog();
    EXPECT_EQ(platform::UrlOpener::opened(), std::vector<std::string>{ "http://example.invalid/game" });
    platform::UrlOpener::reset();
}

// A screen's 90-second request watchdog, started 6 seconds before the
// clock value wraps: measured with the millisecond count it fires after 90
// seconds, where the wrapped value would have gone negative.
TEST(OverlayClockTest, AScreenWatchdogFiresAcrossTheWrap)
{
    testsupport::OrvixTestClock clock;
    // 65,530,000 ms, with the wrap at 65,536,000 ms. The 90,000 ms advance therefore crosses it
    // after the first 6,000.
    clock.setMicroseconds(65530000000LL);
    const int64_t requestTime = orvix::OVQGetMSCount();
    const int wrappingStart = orvix::OVQGetMSTime();
    auto expired = [&] { return orvix::OVQGetMSCount() - requestTime > 90000; };
    clock.advance(90000);
    // The comparison is strict: exactly 90,000 ms have passed here, and it takes one more to
    // expire.
    EXPECT_FALSE(expired());
    EXPECT_LT(orvix::OVQGetMSTime() - wrappingStart, 0);
    clock.advance(1);
    EXPECT_TRUE(expired());
}

} // namespace
} // namespace overlaytest
