// Tricks through the game's own step in a free ride on the sample park:
// the HUD's touches reach the pad, the sample base automat scores the ollie
// and the tricks of the air and banks the combo on landing, a flip lands
// into a grind on the funbox's rail, and the HUD shows each trick's name,
// the combo's score and the ride's best.

#include "ParkLayout.h"
#include "PlayStateRideFixture.h"
#include "RideLayout.h"

#include <algorithm>
#include <cstdlib>

namespace playstate {
namespace {

using namespace ride_layout;

constexpr int kStickFinger = 1, kButtonFinger = 2;
// How far the stick is pushed from its home, pixels.
constexpr int kPush = 40;
// Steps from the take-off to well after the landing on the flat.
constexpr int kFlightSteps = 60;
// How far before the funbox's rail an ollie takes off to come down on it:
// from the foot of the funbox's slope.
constexpr float kTakeOffBeforeRail = 150.0f;

class PlayStateTricks : public PlayStateRide
{
protected:
    // A button held for two steps, as a player taps it.
    void tapButton(const Box& button)
    {
        down(kButtonFinger, button.x + button.width / 2, button.y + button.height / 2);
        advance(2);
        up(kButtonFinger);
    }
    // The HUD's score calls since the last look: one "push_move" a trick,
    // one "landed_trick" a banked combo.
    static std::vector<std::string> scoreCalls(const HudMenu& hud)
    {
        std::vector<std::string> kept;
        for (const std::string& line : takeCalls(hud))
            if (line.rfind("push_move", 0) == 0 || line.rfind("landed_trick", 0) == 0)
                kept.push_back(line.substr(0, line.find('(')));
        return kept;
    }
};

TEST_F(PlayStateTricks, AnOllieScoresAndItsLandingBanksIt)
{
    GS3DStuff* play = ride();
    ASSERT_TRUE(play && play->IsReady());
    const HudMenu& hud = *HudMenu::m_hudMenu;
    advance(10);
    EXPECT_EQ(root(hud, "hiScore"), "0");
    takeCalls(hud);

    tapButton(kButtonA);
    advance(kFlightSteps);
    EXPECT_EQ(scoreCalls(hud), (std::vector<std::string>{ "push_move", "landed_trick" }));
    EXPECT_EQ(root(hud, "moveName"), "Ollie");
    EXPECT_EQ(root(hud, "currScore"), "100");
    EXPECT_EQ(root(hud, "hiScore"), "100") << "the ride's best combo";
}

// A button pressed in the air with the stick held one way: the trick joins
// the ollie's combo, which pays each trick's points times the tricks.
TEST_F(PlayStateTricks, ATrickInTheAirJoinsTheOlliesCombo)
{
    const struct
    {
        const char* what;
        Box button;
        int dx, dy;
        const char* name;
        const char* combo;
    } cases[] = {
        { "A, stick left", kButtonA, -kPush, 0, "Kickflip", "800" },
        { "B, stick up", kButtonB, 0, -kPush, "Indy Grab", "700" },
    };
    for (const auto& trick : cases) {
        SCOPED_TRACE(trick.what);
        GS3DStuff* play = ride();
        ASSERT_TRUE(play && play->IsReady());
        const HudMenu& hud = *HudMenu::m_hudMenu;
        advance(10);
        takeCalls(hud);

        tapButton(kButtonA);
        advance(4);
        down(kStickFinger, kDPadX, kDPadY);
        move(kStickFinger, kDPadX + trick.dx, kDPadY + trick.dy);
        advance(1);
        tapButton(trick.button);
        EXPECT_EQ(root(hud, "moveName"), trick.name);
        up(kStickFinger);
        advance(kFlightSteps);
        EXPECT_EQ(scoreCalls(hud), (std::vector<std::string>{ "push_move", "push_move", "landed_trick" }));
        EXPECT_EQ(root(hud, "currScore"), trick.combo);

        // Back to the main menu through the pause menu, as a player leaves.
        m_app.Pause();
        m_app.Resume();
        advance(2);
        tap(kQuitX, kQuitY);
        advance(2);
    }
}

// The start's run leads straight along the funbox's rail. Stick pushed and
// B held, an ollie from the funbox's foot flies over its slope, a flip in
// the air joins the combo and the board comes down onto the rail and grinds
// it to its end; the landing beyond banks ollie, flip and grind together.
TEST_F(PlayStateTricks, AFlipLandsIntoAGrindOnTheFunboxRail)
{
    const park_layout::Piece* funbox = park_layout::FindPiece("funbox");
    ASSERT_NE(funbox, nullptr);
    ASSERT_EQ(funbox->rails.size(), 1u);
    const park_layout::Rail& rail = funbox->rails[0];
    ASSERT_EQ(rail.name, "funbox_rail");
    const park_layout::Point& at = funbox->at;
    const float railStart = at[1] + rail.points.front()[1], railEnd = at[1] + rail.points.back()[1];
    const float railTop = at[2] + rail.points.front()[2];

    GS3DStuff* play = ride();
    ASSERT_TRUE(play && play->IsReady());
    const HudMenu& hud = *HudMenu::m_hudMenu;
    const ISkater& skater = *WorldManager::GetInstance()->GetSkater();
    const auto feet = [&skater] {
        const btTransform t = skater.GetWorldTransform();
        return t.getOrigin() - t.getBasis().getRow(2) * skater.GetHalfHeight();
    };
    advance(10);
    takeCalls(hud);

    constexpr int kHoldingFinger = kButtonFinger + 1;
    down(kStickFinger, kDPadX, kDPadY);
    move(kStickFinger, kDPadX, kDPadY - kPush);
    down(kHoldingFinger, kButtonB.x + kButtonB.width / 2, kButtonB.y + kButtonB.height / 2);
    for (int i = 0; i < kMaxSteps && feet().y() < railStart - kTakeOffBeforeRail; ++i)
        advance(1);
    tapButton(kButtonA);
    advance(4);
    tapButton(kButtonA);
    EXPECT_EQ(root(hud, "moveName"), "Hardflip") << "A with the stick up";
    for (int i = 0; i < kFlightSteps && !skater.IsOnGrind(); ++i)
        advance(1);
    ASSERT_TRUE(skater.IsOnGrind()) << "the board came down at " << feet().y() << ", " << feet().z();
    EXPECT_GT(feet().y(), railStart);
    EXPECT_NEAR(feet().z(), railTop, 1.0f) << "on the rail";
    advance(1);
    EXPECT_EQ(root(hud, "moveName"), "Nosegrind") << "the stick up picks the nose grind";

    for (int i = 0; i < kMaxSteps && skater.IsOnGrind(); ++i)
        advance(1);
    EXPECT_GT(feet().y(), railEnd - 10.0f) << "ground to the rail's end";
    up(kHoldingFinger);
    up(kStickFinger);
    advance(kFlightSteps);
    EXPECT_EQ(scoreCalls(hud), (std::vector<std::string>{ "push_move", "push_move", "push_move", "landed_trick" }));
    // The combo pays its points (the ollie's 100, the hardflip's 400 and
    // the grind's by its time) times its three tricks.
    std::string shown = root(hud, "currScore");
    shown.erase(std::remove(shown.begin(), shown.end(), ','), shown.end());
    const int combo = std::atoi(shown.c_str());
    EXPECT_GT(combo, 3 * (100 + 400)) << shown;
    EXPECT_EQ(combo % 3, 0) << shown;
}

} // namespace
} // namespace playstate
