// The skater's input: tilt filtering with its moving neutral point, the
// gates that drop tilt, the stick-to-tilt handoff, tricks, the tutorial's
// input gate and the developer keys and replay buttons.

#include "PadFixture.h"

#include "EventManager/Events/EvAcceleration.h"
#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Menus/HudMenu.h"
#include "support/StreamCapture.h"
#include "support/TestResourceRegistry.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace padtest {
namespace {

// Only the key code and `shift` vary between the events built here; the other arguments are the
// same for each key the tests press.
EvKeyboard Key(int code, bool shift = false)
{
    return EvKeyboard(0, code, true, false, shift, false, false);
}

class InputTest : public PadTest
{
protected:
    void SetUp() override
    {
        // The base setup goes first: Steer() makes the skater from that fixture and hands it to
        // the pad registered there.
        PadTest::SetUp();
        Steer();
    }
    // A sample (0, y, 1) whose filtered pitch becomes `pitch`.
    void TiltTo(float pitch)
    {
        // Runs the low-pass filter backwards. An axis becomes 0.6 x old + 0.4 x sample, so a z
        // sample of 1 fixes fz, and an x sample of 0 leaves 0.6 x old, or 0.36 once squared. Pitch
        // is y against the length of x and z together, which gives the fy to reach and from it the
        // sample. From an empty filter, 0.3 rad needs fz = 0.4, fy = 0.124 and a sample of 0.309.
        // The filter has to be read before the event, which changes it.
        const float* f = m_skater->m_tiltFiltered;
        const float fz = f[2] * 0.6f + 0.4f;
        const float fy = std::tan(pitch) * std::sqrt(fz * fz + f[0] * f[0] * 0.36f);
        Raise(EvAcceleration(0.0f, (fy - f[1] * 0.6f) / 0.4f, 1.0f));
    }
};

// The worked sequence: a new extreme, a small return that keeps the side,
// then a return of more than 0.1 rad that moves the centre to the extreme.
TEST_F(InputTest, TiltTracksItsExtremeAndMovesTheCentreOnAReturn)
{
    Skater& s = *m_skater;
    struct Step
    {
        float pitch;
        float input, centre, extreme;
    };
    // The second row sets the extreme to 0.3. The third comes back by only 0.05, so nothing moves.
    // The last comes back by 0.15, so 0.3 becomes the centre and 0.15, now below it, reads as the
    // other side.
    const Step steps[] = {
        { 0.02f, 0.0f, 0.0f, 0.0f }, // the dead zone: exactly 0
        { 0.3f, 0.1f, 0.0f, 0.3f },
        { 0.25f, 0.1f, 0.0f, 0.3f },
        { 0.15f, -0.1f, 0.3f, 0.3f },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pitch);
        // Put back to 1 in each round, so that a fall to 0.2 must come from this step's own
        // sample.
        s.m_accelSensitivity = 1.0f;
        TiltTo(step.pitch);
        EXPECT_EQ(s.m_tiltPitch, step.input);
        EXPECT_NEAR(s.m_tiltCentre, step.centre, 1e-5f);
        EXPECT_NEAR(s.m_tiltExtreme, step.extreme, 1e-5f);
        // Only the last row has a centre other than 0, so the cut in sensitivity is expected just
        // where the input changes sides.
        EXPECT_EQ(s.m_accelSensitivity, step.centre != 0.0f ? 0.2f : 1.0f);
    }
    EXPECT_NEAR(s.m_tiltRoll, 0.0f, 1e-6f) << "the other axis keeps its angle";
}

TEST_F(InputTest, TiltIsDroppedAfterAManualStartsWhileThePadIsTouchedAndWhenNotANumber)
{
    Skater& s = *m_skater;
    s.m_manualStartTime = m_clock.Now();
    m_clock.Advance(299);
    Raise(EvAcceleration(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(s.m_tiltRaw[0], 0.0f) << "dead for 300 ms";

    // Exactly 300 ms have now passed, which ends the manual's dead time: from here on only the
    // touched pad or a bad number can hold a sample back.
    m_clock.Advance(1);
    {
        // The menu lives only in this block. The last sample of the test gets through, so the
        // touch stops counting once the menu is gone.
        HudMenu hud;
        hud.m_touchingDPad = true;
        Raise(EvAcceleration(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(s.m_tiltRaw[0], 0.0f) << "the pad is touched";
    }
    // The filter feeds on its own last value, so one NaN or infinity let in would stay there for
    // good: 0.6 x NaN is still NaN. The whole sample has to be dropped before the filter sees it.
    for (float bad : { NAN, INFINITY }) {
        Raise(EvAcceleration(0.5f, bad, 0.5f));
        EXPECT_EQ(s.m_tiltRaw[1], 0.0f);
        EXPECT_TRUE(std::isfinite(s.m_tiltFiltered[1]));
    }
    Raise(EvAcceleration(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(s.m_tiltRaw[0], 0.5f);
    // 0.4 x 0.5 from an empty filter, and the high pass is the rest, 0.5 - 0.2. This also shows
    // that the dropped samples left no trace: a single earlier one would have made it 0.6 x 0.2 +
    // 0.2 = 0.32.
    EXPECT_FLOAT_EQ(s.m_tiltFiltered[0], 0.2f);
    EXPECT_FLOAT_EQ(s.m_tiltHighPass[0], 0.3f);
}

// The stick's tilt asks for a new centre; the first sensor sample after it
// only ends the stick's turn, the second is taken as the centre.
TEST_F(InputTest, AStickTiltHandsBackToTiltThroughARecentre)
{
    Skater& s = *m_skater;
    s.m_balanceAxis = 1;
    // A small roll to the positive side, so that the stick's -0.1 counts as a reversal and cuts
    // the sensitivity.
    s.m_tiltRoll = 0.05f;
    s.moveAccelerometer(0.0f, 0.0f, -0.1f, true);
    EXPECT_EQ(s.m_tiltRoll, -0.1f);
    EXPECT_EQ(s.m_stickBalance, -0.1f);
    EXPECT_EQ(s.m_accelSensitivity, 0.2f) << "the balance input reversed";
    EXPECT_TRUE(s.m_tiltRecentre);

    // This sample is used up in ending the stick's turn, so the raw value stays 0 and the recentre
    // is still pending for the next one.
    Raise(EvAcceleration(0.2f, 0.0f, 1.0f));
    EXPECT_EQ(s.m_tiltRaw[0], 0.0f);
    EXPECT_FALSE(s.m_stickBalanceActive);
    Raise(EvAcceleration(0.2f, 0.0f, 1.0f));
    EXPECT_EQ(s.m_tiltRaw[0], 0.2f);
    EXPECT_FALSE(s.m_tiltRecentre);
    // The filter started empty, so the sample (0.2, 0, 1) leaves x = 0.08 and z = 0.4, an angle of
    // about 0.197 rad. That angle becomes the centre, which is why the roll reads 0 straight
    // after.
    EXPECT_NEAR(s.m_tiltCentre, std::atan2(0.08f, 0.4f), 1e-5f);
    EXPECT_FLOAT_EQ(s.m_stickBalanceSign, -0.1f);
    EXPECT_EQ(s.m_tiltRoll, 0.0f);

    // The screen turned the other way reverses the stick's sense.
    Application::s_videoDriver->setOrthoOrientation(engine::video::EOO_90);
    // The same call as at the start of the test, with only the screen's orientation changed, so
    // the flipped sign comes from the orientation alone.
    s.moveAccelerometer(0.0f, 0.0f, -0.1f, true);
    EXPECT_EQ(s.m_tiltRoll, 0.1f);
}

TEST_F(InputTest, ARecentreBeforeAnyStickBalanceHasNoSide)
{
    Skater& s = *m_skater;
    // Asks for a recentre with no stick balance behind it. The side must then be a plain 0, and no
    // NaN may reach the centre, where it would spoil later comparisons.
    s.m_tiltRecentre = true;
    Raise(EvAcceleration(0.0f, 0.3f, 1.0f));
    EXPECT_EQ(s.m_stickBalanceSign, 0.0f);
    EXPECT_TRUE(std::isfinite(s.m_tiltCentre));
}

TEST_F(InputTest, ATrickPlaysOnlyWhenNoAnimationIsMarkedPlaying)
{
    Skater& s = *m_skater;
    // Cleared by hand so that the first trick may start whatever the setup left playing. That
    // trick sets the mark itself, and the mark then turns the second one away.
    s.m_animPlaying = 0;
    s.performTrick("braking");
    EXPECT_EQ(s.m_animPlaying, 1);
    EXPECT_STREQ(s.GetCurrentAnimName(), "braking");
    s.performTrick("impact_ground");
    EXPECT_STREQ(s.GetCurrentAnimName(), "braking");
}

// Input in the first second of a tutorial step is not counted.
TEST_F(InputTest, TutorialInputCountsOnlyAfterTheStepsFirstSecond)
{
    Skater& s = *m_skater;
    // A tutorial runs past the intro.
    s.m_introPlayed = s.m_tutorialStarted = true;
    s.m_tutorialStartTime = static_cast<int>(m_clock.Now());
    s.m_challengeId = 1;
    s.m_exerciseRunning = true;
    s.m_tutorialLockInput = true;
    s.m_tutorialPrompt = true;
    // Exactly 1000 ms is still too early, and the one millisecond more further down is enough. The
    // prompt does not wait for this: the early stick move already closes it.
    m_clock.Advance(1000);
    Raise(EvStickMove(0.0f, 1.0f));
    EXPECT_FALSE(s.m_inputSeen);
    EXPECT_FALSE(s.m_challengeStickInput);
    EXPECT_FALSE(s.m_tutorialPrompt) << "any input answers the prompt";

    m_clock.Advance(1);
    Raise(EvStickMove(0.0f, 1.0f));
    EXPECT_TRUE(s.m_inputSeen);
    EXPECT_TRUE(s.m_challengeStickInput);

    s.m_tutorialPrompt = true;
    s.m_challengeStickInput = false;
    Raise(EvVirtualButton(EvVirtualButton::PHASE_HELD, EvVirtualButton::BUTTON_A));
    EXPECT_TRUE(s.m_tutorialPrompt) << "a held button is the touch that answered";
    // It was true after the stick move and nothing here cleared it, so the held button's own event
    // wrote false. The flag speaks for the latest event and does not add up over several.
    EXPECT_FALSE(s.m_inputSeen);
    Raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_B));
    EXPECT_TRUE(s.m_inputSeen);
    EXPECT_FALSE(s.m_challengeStickInput) << "a button is no stick input";

    s.m_challengeId = -1;
    Raise(EvStickMove(0.0f, 1.0f));
    EXPECT_FALSE(s.m_inputSeen) << "the stick counts only in a challenge";
    // With the challenge id at -1 a stick move no longer counts, but a press of the stick still
    // does.
    Raise(EvStickPressed(0.0f, 1.0f));
    EXPECT_TRUE(s.m_inputSeen);
}

// A tutorial box that pauses the game keeps its prompt through the game's
// own events, so the HUD keeps the controls under it shut and the press
// that closes it does nothing else; a dialog or a box that no longer
// pauses gives it up to any input.
TEST_F(InputTest, ATutorialBoxThatPausesTheGameKeepsItsPromptThroughTheGamesOwnEvents)
{
    // The first and third rows differ only in the pause, the first and fourth only in the step, so
    // keeping the prompt needs both a pausing game and one of the box steps.
    const struct
    {
        int step;
        bool paused;
        bool kept;
    } cases[] = {
        { 5, true, true }, // the manual's first box
        { 7, true, true }, // the grind's first box
        { 5, false, false }, // its lesson ended: the game goes on
        { 2, true, false }, // a dialog
    };
    Skater& s = *m_skater;
    for (const auto& c : cases) {
        // The whole state is written anew in each round, because a round that gives the prompt up
        // leaves it cleared for the next.
        s.m_inTutorial = true;
        s.m_challengeId = -1;
        s.m_exerciseRunning = false;
        s.m_tutorialStep = c.step;
        s.m_isPaused = c.paused;
        s.m_tutorialPrompt = true;
        Raise(EvStickReleased(0.0f, 0.0f));
        EXPECT_EQ(s.m_tutorialPrompt, c.kept) << "step " << c.step << (c.paused ? ", paused" : "");
    }
}

TEST_F(InputTest, EditingKeysCycleTheEditedSpeedLevelWithinOneToFour)
{
    Skater& s = *m_skater;
    // Outside editing the index is -1, so there is no level for the speed key to change.
    Raise(Key(0x8A));
    Raise(Key(0x87));
    EXPECT_EQ(s.m_skaterValueIndex, -1) << "not editing: nothing moves";

    Raise(Key(0x50));
    EXPECT_EQ(s.m_skaterValueIndex, 1);
    EXPECT_TRUE(Skater::s_skaterBeingModified);
    // Editing opens on level 1, so the first step back wraps to 4. The forward run below starts
    // from that 4 and wraps to 1 at once.
    const int levels[] = { 4, 3, 2, 1, 4 };
    for (int level : levels) {
        Raise(Key(0x89));
        EXPECT_EQ(s.m_skaterValueIndex, level);
    }
    const int forward[] = { 1, 2, 3, 4, 1 };
    for (int level : forward) {
        Raise(Key(0x8A));
        EXPECT_EQ(s.m_skaterValueIndex, level);
    }
    // The index counts from 1 and the array from 0, so level 1 is slot 0. Two presses of one speed
    // key and one of the other leave a net gain of 5.
    const int speed = s.m_maxSpeedLevels[0];
    Raise(Key(0x87));
    Raise(Key(0x87));
    Raise(Key(0x88));
    EXPECT_EQ(s.m_maxSpeedLevels[0], speed + 5);
    EXPECT_EQ(s.m_maxSpeedLevels[4], s.m_statSpeed * 8) << "the fifth level is never edited";

    Raise(Key(0x50));
    EXPECT_EQ(s.m_skaterValueIndex, -1);
    EXPECT_FALSE(Skater::s_skaterBeingModified);
}

TEST_F(InputTest, ReplayKeysAndButtonsSwitchTheReplay)
{
    ASSERT_TRUE(m_replay.Init(nullptr));
    using R = ReplayManager;
    Raise(Key(0x52)); // R
    EXPECT_EQ(m_replay.GetState(), R::STATE_RECORDING);
    // Records two steps of 1/30 s, so that the single-step keys further down have a frame to move
    // to.
    m_replay.update(1.0 / 30.0);
    m_replay.update(1.0 / 30.0);
    Raise(Key(0x52));
    EXPECT_EQ(m_replay.GetState(), R::STATE_STOPPED);

    struct Case
    {
        int key;
        float speedBefore, speedAfter;
    };
    // A negative speed plays backwards and 0 holds the picture. F18 starts from 1.5, unlike the
    // others, and its 3.0 is twice that.
    const Case cases[] = {
        { 0x7A, 1.0f, -2.0f }, // F11
        { 0x7B, 1.0f, 0.5f }, // F12
        { 0x7C, 1.0f, 0.0f }, // F13
        { 0x7E, 1.0f, 0.0f }, // F15
        { 0x80, 1.0f, 2.0f }, // F17
        { 0x81, 1.5f, 3.0f }, // F18
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Stopped before each key, so that the playing state found afterwards is the key's doing.
        m_replay.SwitchState(R::STATE_STOPPED);
        m_replay.SetSpeed(c.speedBefore);
        Raise(Key(c.key));
        EXPECT_EQ(m_replay.GetState(), R::STATE_PLAYING);
        EXPECT_EQ(m_replay.GetSpeed(), c.speedAfter);
    }
    // From time 0, F15 moves one recorded frame ahead, to 1/30 s, and F13 moves back to the start.
    m_replay.GotoTime(0.0);
    Raise(Key(0x7E));
    EXPECT_NEAR(m_replay.GetCurTime(), 1.0 / 30.0, 1e-6);
    Raise(Key(0x7C));
    EXPECT_NEAR(m_replay.GetCurTime(), 0.0, 1e-6);

    Raise(Key(0x45)); // E
    EXPECT_EQ(m_replay.GetState(), R::STATE_STOPPED);
    Raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_B));
    EXPECT_EQ(m_replay.GetState(), R::STATE_STOPPED) << "the replay buttons are off";
    // The same button release that did nothing a moment ago now starts playback, so this flag
    // alone opens the replay buttons.
    m_skater->m_debugReplay = true;
    Raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_B));
    EXPECT_EQ(m_replay.GetState(), R::STATE_PLAYING);
    Raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_B));
    Raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_A));
    EXPECT_EQ(m_replay.GetState(), R::STATE_RECORDING);
    m_replay.SwitchState(R::STATE_STOPPED);
}

TEST_F(InputTest, CareerKeysUnlockCharactersAndMarkChallenges)
{
    Skater& s = *m_skater;
    Application& app = Application::GetInstance();
    Raise(Key(0x54)); // T
    for (Application::GenericCharacter& character : app.m_genericCharacters) {
        EXPECT_EQ(character.status, Application::GENERIC_UNLOCKED);
        // Locked again while checking, because the application object is shared and would carry
        // the unlocked characters out of this test.
        character.status = Application::GENERIC_LOCKED;
    }

    // It never reports itself completed, so the success seen below can come only from the key.
    struct Judge : Challenge
    {
        bool IsCompleted() const override { return false; }
    } challenge;
    s.m_currentChallenge = &challenge;
    Raise(Key(0x59)); // Y
    EXPECT_FALSE(challenge.m_succeeded) << "not judging a challenge";
    s.m_isInChallenge = true;
    Raise(Key(0x59));
    EXPECT_TRUE(challenge.m_succeeded);
    // The challenge is a local object, so the skater must let go of it before the test ends.
    s.m_currentChallenge = nullptr;

    // Set beforehand so that the false values below show the key clearing them. With shift, Y
    // clears the first two flags and the outro mark and sets the remaining flags.
    s.m_unlockFlags[1] = true;
    s.m_outroPlayed = true;
    Raise(Key(0x59, true));
    EXPECT_FALSE(s.m_unlockFlags[0]);
    EXPECT_FALSE(s.m_unlockFlags[1]);
    for (int i = 2; i < Skater::kUnlockFlagCount; ++i)
        EXPECT_TRUE(s.m_unlockFlags[i]) << i;
    EXPECT_FALSE(s.m_outroPlayed);

    // Supplies an outro automat with a single state, so the key has something to load without the
    // game's own resources.
    TestResourceRegistry registry;
    packkit::AutomatAssembler outro("outro");
    outro.State("entry");
    registry.Add("Outro_graphml", "Outro.graphml", outro.Build());
    ASSERT_TRUE(registry.Install());
    // The outro takes the place of whatever runs: here nothing.
    s.UnloadAutomat();
    EXPECT_EQ(s.AutomatDepth(), 0);
    Raise(Key(0x55)); // U
    EXPECT_EQ(s.AutomatDepth(), 1);
    EXPECT_TRUE(s.m_outroShown);
    EXPECT_TRUE(s.m_outroPlayed);

    ChaseCamera::s_cameraBeingModified = true;
    // Cleared so that a second outro would show up here. The camera's flag is static and is put
    // back below, or it would block these keys in later tests.
    s.m_outroShown = false;
    Raise(Key(0x55));
    EXPECT_FALSE(s.m_outroShown) << "the camera's tuning has the keyboard";
    ChaseCamera::s_cameraBeingModified = false;
}

TEST_F(InputTest, ThePositionKeyPrintsWhereTheSkatersCollisionObjectStands)
{
    // The position is set on the collision object itself, since that is what the key prints. These
    // numbers are exact in binary, so six decimals match to the letter; the heading, a quarter
    // turn in radians, comes out in degrees.
    m_skater->GetGhost()->getWorldTransform().setOrigin(btVector3(12.5f, -3.0f, 40.0f));
    m_skater->SetHeading(0.5f * 3.14159265f);
    testsupport::OutputCapture printed;
    Raise(Key(0x56)); // V
    EXPECT_EQ(printed.out.take(), "(12.500000, -3.000000, 40.000000), yaw = 90.000000\n");
    EXPECT_EQ(printed.err.take(), "");
}

TEST_F(InputTest, TheCollectablesKeyPutsTheWorldsCollectablesBack)
{
    // Writes down the argument of each reset, so one comparison checks both that there was a
    // single call and that it passed false.
    struct CountingWorld : testsupport::SkaterTestWorld
    {
        using SkaterTestWorld::SkaterTestWorld;
        void ResetCollectables(bool collected) override { resets.push_back(collected); }
        std::vector<bool> resets;
    };
    {
        CountingWorld world(m_world);
        Raise(Key(0x63));
        EXPECT_EQ(world.resets, std::vector<bool>{ false });
    }
    // The counting world is gone with its block, so the skater is pointed back at the fixture's
    // world.
    Skater::SetWorld(&m_skaterWorld);
}

} // namespace
} // namespace padtest
