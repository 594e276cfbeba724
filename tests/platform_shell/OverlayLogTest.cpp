// The overlay's screens as a scripted run prints them: one line at each
// change of the top screen's state, none while it stays or is busy, and the
// first screen again once the overlay opens anew.

#include "ISocialOverlay.h"
#include "OverlayLog.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

namespace {

class ScreenStack : public ISocialOverlay
{
public:
    void SetInviteToPlay(bool) override { }
    int Update() override { return 0; }
    void SetOrientation(int) override { }
    void handleTouch(float, float, bool) override { }
    bool TopScreen(int& state, bool& busy) const override
    {
        state = top;
        busy = top == 2;
        return top > 0;
    }
    bool ChatShows(const std::string&) const override { return false; }
    bool MenuItemCentre(int, int&, int&) const override { return false; }
    bool BackCentre(int&, int&) const override { return false; }
    int top = 0;
};

TEST(OverlayLog, PrintsEachChangeOfTheTopScreensState)
{
    ScreenStack overlay;
    OverlayLog log;
    testsupport::CaptureLog();
    log.frameDone(nullptr);
    for (int top : { 0, 4, 4, 3, 2, 2, 6, 3 }) {
        overlay.top = top;
        log.frameDone(&overlay);
    }
    log.frameDone(nullptr);
    log.frameDone(&overlay);
    EXPECT_EQ(testsupport::CapturedLog(),
              "skate: overlay 4\nskate: overlay 3\nskate: overlay 2\nskate: overlay 6\nskate: overlay 3\n"
              "skate: overlay 3\n");
}

} // namespace
