// Screen fades: the respawn start, the fade script functions and the 2D
// pass that draws the overlay.

#include "support/WorldViewFixture.h"

#include <limits>

namespace {

using namespace worldview;

// Starts fades in three ways, through startRespawn, through script functions run by Call, and by
// writing the world's fade fields directly, then checks the clocks, colours and flags left behind.
// The clocks hold the time left, so a fade-in starts at its full duration and covers the screen as
// it nears 0. The Fades2D cases run Render2D and compare the rectangle the driver recorded with
// one drawn by hand. NaN stands in for an animation time, a colour and a fade time that hold no
// number.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A bail whites out unless the respawn is in place, which dips to black; a
// fall into water flashes white, in place or not.
TEST_F(WorldView, RespawnFadesOverTheSkatersAnimationWithinLimits)
{
    world->m_skater = &host.m_skater;
    FakeSkater& skater = host.m_skater;
    // The animation time is held between 1500 and 3000 for a bail and between 1000 and 2000 in
    // water: 5000 gives 3000 dry and 2000 wet, 1000 gives 1500 dry and stays 1000 wet. NaN and
    // negative times end at the lower limit.
    const struct
    {
        float animation;
        bool water;
        bool inPlace;
        float fade;
        uint32_t colour;
    } cases[] = {
        { 5000.0f, false, false, 3000.0f, 0xFFFFFF }, { 5000.0f, true, false, 2000.0f, 0xFFFFFF },
        { 1000.0f, false, false, 1500.0f, 0xFFFFFF }, { 1000.0f, true, true, 1000.0f, 0xFFFFFF },
        { kNaN, false, false, 1500.0f, 0xFFFFFF },    { 2000.0f, false, true, 2000.0f, 0 },
        { -7.0f, false, false, 1500.0f, 0xFFFFFF },
    };
    int respawns = 0;
    for (const auto& c : cases) {
        skater.m_animTotalTime = c.animation;
        skater.m_waterLock = c.water;
        world->m_respawnInPlace = c.inPlace;
        // Each flag is set to the opposite of what startRespawn must leave, so a value kept from
        // the previous case cannot pass.
        world->m_fadesFinished = true;
        world->m_respawnPending = false;
        world->m_fadeInDrawnInPlay = false;
        world->startRespawn();
        EXPECT_EQ(world->m_fadeInTime, c.fade) << c.animation;
        EXPECT_EQ(world->m_fadeInDuration, c.fade);
        EXPECT_EQ(world->m_fadeInColor, c.colour);
        EXPECT_TRUE(world->m_fadeInDrawnInPlay);
        EXPECT_TRUE(world->m_respawnPending);
        EXPECT_FALSE(world->m_fadesFinished);
        EXPECT_EQ(skater.m_respawnClears, ++respawns);
    }
    // Each respawn takes the controls away once, so the list holds one false for every case.
    EXPECT_EQ(hud.controls, std::vector<bool>(respawns, false));
    world->m_skater = nullptr;
}

TEST_F(WorldView, FadeScriptsTakeEveryValueFromTheFirstArgument)
{
    // The single 500 is read as the time, as the colour and as the slow motion switch, where any
    // nonzero value would do to bring the speed to 0.4.
    Call(FADE_IN, { 500.0f });
    EXPECT_EQ(world->m_fadeInTime, 500.0f);
    EXPECT_EQ(world->m_fadeInDuration, 500.0f);
    EXPECT_EQ(world->m_fadeInColor, 500u) << "red 244, green 1, blue 0";
    EXPECT_EQ(Application::GetInstance().m_slowMotion, 0.4f);

    // Named arguments are read separately. The fade-out also puts the speed back to 1 and returns
    // the controls that the fade-in took.
    Call(FADE_OUT, {}, { { "time", 250.0f }, { "color", 255.0f } });
    EXPECT_EQ(world->m_fadeOutTime, 250.0f);
    EXPECT_EQ(world->m_fadeOutColor, 255u);
    EXPECT_EQ(Application::GetInstance().m_slowMotion, 1.0f);
    EXPECT_EQ(hud.controls, (std::vector<bool>{ false, true }));

    // Time and colour fall back to defaults when not given: 1000 for both fades, white for the
    // fade-in and black for the fade-out.
    Call(FADE_IN, {}, { { "slowMotion", 0.0f } });
    EXPECT_EQ(world->m_fadeInTime, 1000.0f);
    EXPECT_EQ(world->m_fadeInColor, 0xFFFFFFu);
    EXPECT_EQ(Application::GetInstance().m_slowMotion, 1.0f);
    Call(FADE_OUT);
    EXPECT_EQ(world->m_fadeOutTime, 1000.0f);
    EXPECT_EQ(world->m_fadeOutColor, 0u);
}

// Colours and times a script can give that are no value of theirs.
TEST_F(WorldView, ScriptColoursAndTimesOutOfRangeAreConvertedSafely)
{
    // The words match a truncation to a signed 64-bit integer that stops at its limits, of which
    // the low 32 bits are kept: 1e30 stops at the maximum and leaves all ones, -1e30 at the
    // minimum and leaves 0. A float near 2^32 still holds a step of 8192 exactly.
    const struct
    {
        float colour;
        uint32_t word;
    } colours[] = { { kNaN, 0u },
                    { -1.0f, 0xFFFFFFFFu },
                    { 1e30f, 0xFFFFFFFFu },
                    { -1e30f, 0u },
                    { 4294967296.0f + 8192.0f, 8192u },
                    { 1234.9f, 1234u } };
    for (const auto& c : colours) {
        Call(RESPAWN, {}, { { "color", c.colour } });
        EXPECT_EQ(world->m_fadeInColor, c.word) << c.colour;
        EXPECT_EQ(world->m_fadeOutColor, c.word) << c.colour;
    }
    EXPECT_TRUE(world->m_respawnPending);
    // Infinity ends at 0 like the others, so a script cannot start a fade that never runs out.
    for (float time : { kNaN, -5.0f, std::numeric_limits<float>::infinity() }) {
        Call(FADE_IN, { time });
        EXPECT_EQ(world->m_fadeInTime, 0.0f) << time;
        Call(FADE_OUT, { time });
        EXPECT_EQ(world->m_fadeOutTime, 0.0f) << time;
    }
}

class Fades2D : public WorldView
{
protected:
    // The rectangle the 2D pass drew, or "" when it drew none.
    std::string Draw(bool inPlay)
    {
        // The records are emptied first, so they hold the calls of this one pass, and a test may
        // go on reading them after Draw returns.
        device->driver()->clearRecords();
        world->Render2D(inPlay);
        const auto lines = device->driver()->callsStartingWith("draw2DRectangle");
        return lines.empty() ? "" : lines.front();
    }
    // The overlay of that alpha in the colour, as the driver records it.
    std::string Overlay(uint32_t colour, unsigned alpha)
    {
        device->driver()->clearRecords();
        // Red is the lowest byte of a fade colour and blue the third, so 0xFF0000 becomes a blue
        // of 255.
        const engine::video::SColor c(alpha, colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
        device->driver()->draw2DRectangle(engine::core::rect<engine::s32>(0, 0, 480, 320), c, c, c, c, nullptr);
        return device->driver()->calls.back();
    }
};

TEST_F(Fades2D, OverlayFollowsTheFadeClocks)
{
    world->m_fadeInColor = 0x0000FF; // red
    world->m_fadeOutColor = 0xFF0000; // blue
    // A fade-in's alpha grows as its time runs down: 25 of 100 left gives 255 * 0.75, cut to 191.
    // A fade-out's shrinks: 60 of 100 left gives 153. When both may be drawn the fade-in wins. A
    // clock at 0 covers fully in the fade-out colour, even the fade-in's, and a duration of 0
    // counts as a fade just begun.
    const struct
    {
        float inTime, inDuration, outTime, outDuration;
        bool inInPlay, outInPlay, inPlay;
        uint32_t colour;
        int alpha; // -1: nothing drawn
    } cases[] = {
        { -1, -1, -1, -1, true, true, true, 0, -1 },          { -0.5f, 100, 0, 100, true, true, true, 0xFF0000, 255 },
        { 25, 100, -1, -1, true, true, true, 0x0000FF, 191 }, { 100, 100, -1, -1, true, true, true, 0x0000FF, 0 },
        { -1, -1, 60, 100, true, true, true, 0xFF0000, 153 }, { 25, 100, 60, 100, false, true, true, 0xFF0000, 153 },
        { 25, 100, 60, 100, false, false, true, 0, -1 },      { 25, 100, 60, 100, false, false, false, 0x0000FF, 191 },
        { 0, 100, -1, -1, true, true, true, 0xFF0000, 255 },  { -1, -1, 0, 100, false, true, true, 0xFF0000, 255 },
        { 5, 0, -1, -1, true, true, true, 0x0000FF, 0 },      { -1, -1, 5, 0, true, true, true, 0xFF0000, 255 },
    };
    for (const auto& c : cases) {
        world->m_fadeInTime = c.inTime;
        world->m_fadeInDuration = c.inDuration;
        world->m_fadeOutTime = c.outTime;
        world->m_fadeOutDuration = c.outDuration;
        world->m_fadeInDrawnInPlay = c.inInPlay;
        world->m_fadeOutDrawnInPlay = c.outInPlay;
        // Alpha 0 still expects a rectangle, though a transparent one; only -1 expects none.
        const std::string expected = c.alpha < 0 ? "" : Overlay(c.colour, unsigned(c.alpha));
        EXPECT_EQ(Draw(c.inPlay), expected) << c.inTime << " " << c.outTime << " " << c.inPlay;
    }
}

TEST_F(Fades2D, OverlayCoversTheScreenInItsOrientation)
{
    world->m_fadeInTime = 0.0f;
    device->driver()->setOrthoOrientation(engine::video::EOO_0);
    EXPECT_NE(Draw(true).find("0,0-480,320"), std::string::npos) << Draw(true);
    // A quarter turn swaps the sides, so the 480 by 320 overlay must become 320 by 480.
    for (auto turn : { engine::video::EOO_90, engine::video::EOO_270 }) {
        device->driver()->setOrthoOrientation(turn);
        EXPECT_NE(Draw(true).find("0,0-320,480"), std::string::npos) << Draw(true);
    }
}

TEST_F(Fades2D, ALoadingStepsFrameOnlyClearsTheScreenOnce)
{
    world->m_fadeInTime = 0.0f;
    // The loading step raises m_skipDraw, which the next 2D pass uses up: it clears the screen in
    // place of the overlay, and the pass after it draws again.
    world->LoadIncremental("", 0);
    ASSERT_TRUE(world->m_skipDraw);
    EXPECT_EQ(Draw(true), "");
    EXPECT_EQ(device->driver()->callsStartingWith("clearBuffers 1").size(), 1u);
    EXPECT_FALSE(world->m_skipDraw);
    EXPECT_NE(Draw(true), "");
    EXPECT_TRUE(device->driver()->callsStartingWith("clearBuffers").empty());
}

} // namespace
