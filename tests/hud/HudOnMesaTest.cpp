// On Mesa's OpenGL ES 1.1, in the game's 320 x 480 framebuffer: the
// generated HUD as a player sees it. Every button's marks show and hide with
// the button (the letters of A and B, the map button's folded map), the
// start button, which no ride answers, never shows, and the map panel shows
// the park from above.

#include "support/HudFixture.h"
#include "support/HudOnMesaFixture.h"

#include <cstdlib>

namespace {

using testsupport::Rgba;

struct Region
{
    const char* name;
    int x, y, width, height; // of the landscape screen
    Rgba colour; // what marks it
};

// A's and B's letters in their top-left corners, the map button's red pin,
// the start button's orange.
constexpr Region kLetterA = { "A's letter", 442, 271, 10, 13, { 250, 250, 250, 255 } };
constexpr Region kLetterB = { "B's letter", 382, 291, 10, 13, { 250, 250, 250, 255 } };
constexpr Region kMapPin = { "the map's pin", 10, 10, 30, 16, { 220, 40, 40, 255 } };
constexpr Region kStart = { "the start button", 300, 290, 60, 24, { 255, 150, 30, 255 } };
// On the open map panel (its picture 196 pixels square at (10, 80) for the
// park's 4,000 units): the start's white dot at (0, -1000), the teleport's
// yellow one at (-800, 0), and open ground (120, 110, 95) between the start
// and the south wall, at (400, -1200).
constexpr Region kStartDot = { "the start's dot", 106, 225, 5, 5, { 250, 250, 250, 255 } };
constexpr Region kTeleportDot = { "the teleport's dot", 67, 176, 5, 5, { 250, 210, 40, 255 } };
constexpr Region kGround = { "the ground", 125, 234, 6, 6, { 120, 110, 95, 255 } };

class HudOnMesa : public testsupport::HudOnMesaFixture<hudtest::OpenHud>
{
protected:
    // The HUD drawn over a black screen; how many pixels of the region show
    // its colour.
    int marked(const Region& region)
    {
        beginHudFrame();
        int count = 0;
        for (int y = region.y; y < region.y + region.height; ++y) {
            for (int x = region.x; x < region.x + region.width; ++x) {
                const Rgba p = screenPixel(x, y);
                const auto near = [](int a, int b) { return std::abs(a - b) <= 12; };
                if (near(p.r, region.colour.r) && near(p.g, region.colour.g) && near(p.b, region.colour.b))
                    ++count;
            }
        }
        driver->endScene();
        return count;
    }
};

TEST_F(HudOnMesa, ButtonsShowAndHideWithTheirMarksAndTheStartButtonNeverShows)
{
    for (const Region& mark : { kLetterA, kLetterB, kMapPin }) {
        SCOPED_TRACE(mark.name);
        EXPECT_GT(marked(mark), 4) << "shown with the controls";
    }
    EXPECT_EQ(marked(kStart), 0);

    hud->ShowControls(false);
    for (const Region& mark : { kLetterA, kLetterB, kMapPin, kStart }) {
        SCOPED_TRACE(mark.name);
        EXPECT_EQ(marked(mark), 0) << "gone with the controls";
    }
}

TEST_F(HudOnMesa, TheMapPanelShowsTheParkWithTheStartAndTheTeleportsPlace)
{
    for (const char* clip : { "mc_map", "mc_map_panel" })
        hud->movie().Find(clip)->set_visible(true);
    for (const Region& place : { kStartDot, kTeleportDot, kGround }) {
        SCOPED_TRACE(place.name);
        EXPECT_GT(marked(place), place.width * place.height / 2);
    }
}

} // namespace
