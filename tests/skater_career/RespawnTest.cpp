// Respawns at a named point, at a safe place and at a challenge's start or
// finish.

#include "CareerFixture.h"

#include "Core/Application.h"
#include "EventManager/EventIds.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/World/ChallengeSpawnPoint.h"
#include "Game/World/HelicopterSpawnPoint.h"
#include "Game/World/RoofTopSpawnPoint.h"
#include "Game/World/ZoneInformation.h"
#include "os/Timer.h"
#include "scene/CEmptySceneNode.h"
#include "support/CapturedLog.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace careertest {
namespace {

// Headings are compared in radians, while the helicopter points and the challenge finish are given
// in degrees: 90 there is expected as 0.5 * kPi here, and 180 as kPi.
constexpr float kPi = 3.14159265f;

// Brings the skater into a known state, respawns it and compares its feet, heading, flags and
// raised events with those of the place that should have been chosen. Most tests call the respawn
// directly. The two end-to-end ones roll the skater with RunAsWorld until it asks for a respawn,
// then play the world's part with PutBack. Spawn points are static, and some tests hang local
// objects on the skater or the world, so TearDown has to undo both.
class RespawnTest : public CareerTest
{
protected:
    void TearDown() override
    {
        // The tutorial test leaves this pointing at a challenge on its own stack, which is gone by
        // the time teardown runs, so it is cleared before the base class takes the fixture down.
        skater->m_currentChallenge = nullptr;
        ChallengeSpawnPoint::ResetSpawnPoints();
        // These points are static and outlive the test; a drop point left behind would be there
        // for the next one.
        HelicopterSpawnPoint::helicopterDown = HelicopterSpawnPoint::helicopterUp = PlacedSpawn();
        // The roof test points this at a ZoneInformation local to its body.
        skaterWorld.zone = nullptr;
        Application::GetInstance().SetSlowMotion(1.0f);
        CareerTest::TearDown();
    }
    // The skater moving on, mid-trick, away from every spawn point, after a
    // bail its automats asked for.
    void Moving()
    {
        // This flag is what makes GetWorldUpdateState report warpLocked, so a test can tell a
        // respawn that happened (lock gone) from one that was refused (lock kept).
        skater->m_scriptBailed = true;
        skater->m_speed = skater->m_targetSpeed = 300.0f;
        skater->m_velocity = btVector3(0.0f, 10.0f, 0.0f);
        skater->m_npcMet = true;
        // Any area other than -1 would do: -1 is what a named respawn leaves, so starting from 3
        // makes the reset visible.
        skaterWorld.currentArea = 3;
        // Reading the events also empties the queue. What a test reads later therefore comes from
        // its respawn and not from this setup.
        Events();
    }
    // The skater rolling at speed level 2 under its own movement step, on
    // the ground below `feet`, heading along +Y.
    void Roll(const btVector3& feet)
    {
        // With the intro played and the tutorial saved, the tutorial does not start by itself
        // while the frames run.
        skater->m_introPlayed = skater->m_tutorialSaved = true;
        walkByHand = false;
        Place(feet + btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        // Place gets a point 80 above the feet, and settling then brings the skater onto the
        // surface. The collision boxes must be added before Roll is called, or there is nothing at
        // that height to settle on.
        skater->SettleOnGround(&world.world());
        skater->SetMaxSpeedIndice(2);
        // Starts at the level's full speed instead of building up to it, so the distance covered
        // does not depend on acceleration.
        skater->m_speed = skater->m_targetSpeed;
    }
    // Frames as the world runs them around a respawn: the fade that the
    // skater's startRespawn asks for holds its bail until the test, as the
    // world at the middle of the fade, puts it back.
    Trace RunAsWorld(int frames)
    {
        return Run(frames, [this](int) {
            Input input;
            // The skater asks for its respawn during a frame, and the flag goes up before the next
            // one. The |= can only set it; lowering it is left to PutBack.
            input.before = [this](Skater&) { skaterWorld.respawnPending |= skaterWorld.respawns > 0; };
            return input;
        });
    }
    // What the world does at the middle of the fade.
    void PutBack()
    {
        // Both are copied into locals because Respawn takes them by address. Whether they are used
        // is up to Respawn: a pending helicopter point wins over them.
        const btVector3 position = skater->getRespawnPosition();
        const btQuaternion orientation = skater->getRespawnOrientation();
        skater->Respawn(&position, &orientation, skater->getRespawnTurnAngle());
        skaterWorld.respawnPending = false;
    }
    static void ExpectStandingStill(const Trace& trace)
    {
        // Each row is checked, not just the last, so a skater that slides for a frame after the
        // respawn and then stops still fails.
        for (const Row& row : trace) {
            SCOPED_TRACE(row.frame);
            EXPECT_TRUE(row.grounded);
            EXPECT_EQ(row.speed, 0.0f);
            EXPECT_NEAR(row.walk.length(), 0.0f, 1e-3f);
        }
    }
    // Challenge 7 starts at (40, 50), and the finish is at (-60, 70),
    // facing back.
    void PlaceChallengeSpawns()
    {
        // The challenge's number travels in the object's name, "challengeid=7", and
        // InitSpawnPoints reads it from the written file, so the file has to exist before that
        // call.
        packkit::LevelFileWriter level;
        level.placedObject({ "start challengeid=7", { 40.0f, 50.0f, 0.0f }, {}, {} });
        write("challenges.gmap", level.bytes());
        ChallengeSpawnPoint::InitSpawnPoints("challenges.gmap");
        // The finish is stored directly and carries no challenge number. Its first angle is the
        // heading: 180 degrees, which a respawn there turns into kPi.
        ChallengeSpawnPoint::SetChallengeFinishSpawn(engine::core::vector3df(-60.0f, 70.0f, 0.0f), 180.0f, 0.0f, 0.0f);
    }
    void ExpectAt(float x, float y) const
    {
        EXPECT_NEAR(Feet().x(), x, 0.01f);
        EXPECT_NEAR(Feet().y(), y, 0.01f);
        // Height gets a wider tolerance than x and y because the skater is settled on the ground
        // and not set to an exact z.
        EXPECT_NEAR(Feet().z(), 0.0f, 1.0f) << "on the ground";
    }
};

TEST_F(RespawnTest, ANamedPointPutsTheSkaterThereStoppedAndForgetsTheNpcAndTheArea)
{
    Moving();
    skater->Respawn("./wonderland.gmap", "SpawnPoint_01_Position");
    ExpectAt(kSpawnX, kSpawnY);
    EXPECT_EQ(skater->m_speed, 0.0f);
    EXPECT_TRUE(skater->m_velocity.isZero());
    EXPECT_FALSE(skater->m_isBailing) << "the bail of the trick in progress is over";
    EXPECT_STREQ(skater->m_spawnName, "SpawnPoint_01_Position");
    EXPECT_FALSE(skater->m_npcMet);
    EXPECT_EQ(skaterWorld.currentArea, -1);
    EXPECT_EQ(RunningAutomat(), "Player");
    EXPECT_FALSE(skater->GetWorldUpdateState().warpLocked) << "the bail has had its respawn";
    // Kept in a variable because reading empties the queue: a second Events() call would not find
    // the score event any more.
    const std::vector<int> events = Events();
    EXPECT_TRUE(Has(events, EV_TRICK_BAIL));
    EXPECT_TRUE(Has(events, EV_SHOW_SCORE));
}

TEST_F(RespawnTest, ANamedPointThatCannotBeReachedLeavesTheSkaterInPlace)
{
    // A name of kNameSize characters leaves no room for the terminating zero in a buffer of that
    // size, so it is the shortest one that must be refused.
    const std::string longName(Skater::kNameSize, 'n');
    struct Case
    {
        const char* what;
        const char* file;
        const char* point;
        bool checkLanding;
        const char* logged; // in the log's lines; "" for none
    };
    const char* const tooLong = "ERROR: Skater: respawn point names must be shorter than 64 characters";
    const Case cases[] = {
        { "a landing check is pending", "./wonderland.gmap", "SpawnPoint_01_Position", true, "" },
        { "the point is not in the file", "./wonderland.gmap", "SpawnPoint_09_Position", false,
          "ERROR: Skater: no point \"SpawnPoint_09_Position\" in \"./wonderland.gmap\"" },
        { "the file does not exist", "./nowhere.gmap", "SpawnPoint_01_Position", false,
          "ERROR: Skater: no point \"SpawnPoint_01_Position\" in \"./nowhere.gmap\"" },
        { "the point's name is too long", "./wonderland.gmap", longName.c_str(), false, tooLong },
        { "the file's name is too long", longName.c_str(), "SpawnPoint_01_Position", false, tooLong },
    };
    // Each pass sets the whole state again, so a flag changed by one case, such as the pick-up
    // flag in the first, does not leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Moving();
        skater->m_checkLanding = c.checkLanding;
        // Both flags go up to show how far a refused respawn gets. A pending landing check clears
        // the pick-up flag and leaves the drop flag; the cases with a bad name or file touch
        // neither.
        skater->m_helicopterUp = skater->m_helicopterDown = true;
        const btVector3 before = Feet();
        testsupport::CaptureLog();
        skater->Respawn(c.file, c.point);
        const std::string log = testsupport::CapturedLog();
        // With no expected text the log must be empty; otherwise the text only has to occur
        // somewhere in it.
        EXPECT_TRUE(*c.logged ? log.find(c.logged) != std::string::npos : log.empty()) << log;
        // Exact comparison is fine here: a refused respawn does not write the position at all, so
        // there is no rounding to allow for.
        EXPECT_EQ(Feet(), before);
        EXPECT_EQ(skater->m_speed, 300.0f);
        EXPECT_TRUE(skater->m_npcMet);
        EXPECT_TRUE(skater->GetWorldUpdateState().warpLocked);
        EXPECT_FALSE(Has(Events(), EV_SHOW_SCORE));
        EXPECT_EQ(skater->m_helicopterUp, !c.checkLanding) << "the landing check only forgets the pick-up";
        EXPECT_TRUE(skater->m_helicopterDown);
    }
}

TEST_F(RespawnTest, ASafePlaceIsTheWorldsNearestPointUnlessThereIsNoneOrTheTutorialRuns)
{
    engine::scene::CEmptySceneNode point(-1);
    point.setPosition(engine::core::vector3df(500.0f, 600.0f, 0.0f));
    point.setRotation(engine::core::quaternion(engine::core::vector3df(0.0f, 0.0f, -0.5f * kPi)));
    // The node is in no scene that would update it, so its absolute transform is worked out by
    // hand once position and rotation are set.
    point.updateAbsolutePosition(false);
    const btVector3 safe(-700.0f, -800.0f, 0.0f);
    struct Case
    {
        const char* what;
        bool hasPoint;
        bool tutorial;
        const btVector3* position;
        float x, y, heading;
        bool skipDropRay;
    };
    // The heading shows which source won. The point's own turn of -0.5 * kPi reads back as 1.5 *
    // kPi, one full turn higher. The safe place takes the 0.5 passed to Respawn. The level start
    // ignores that 0.5 and keeps the 0.25 set before the call. The drop ray is skipped only when
    // the passed position is used.
    const Case cases[] = {
        { "the point, turned right", true, false, &safe, 500.0f, 600.0f, 1.5f * kPi, false },
        { "no point: the safe place", false, false, &safe, -700.0f, -800.0f, 0.5f, true },
        { "the tutorial: the safe place", true, true, &safe, -700.0f, -800.0f, 0.5f, true },
        { "the tutorial without a place: the level start", true, true, nullptr, kStartX, kStartY, 0.25f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Moving();
        // Differs from both the passed angle and the point's angle, so a kept heading cannot be
        // mistaken for either.
        skater->SetHeading(0.25f);
        skaterWorld.respawnPoint = c.hasPoint ? &point : nullptr;
        skater->m_inTutorial = c.tutorial;
        skater->Respawn(c.position, nullptr, 0.5f);
        ExpectAt(c.x, c.y);
        EXPECT_NEAR(skater->GetHeading(), c.heading, 1e-4f);
        EXPECT_EQ(skater->m_skipDropRayOnce, c.skipDropRay);
        EXPECT_TRUE(skater->m_npcMet) << "only a named point forgets the NPC";
        EXPECT_FALSE(skater->GetWorldUpdateState().warpLocked);
        EXPECT_TRUE(Has(Events(), EV_SHOW_SCORE));
        // No frame runs here to use up this one-shot flag, so it is lowered by hand for the next
        // case.
        skater->m_skipDropRayOnce = false;
    }
    // The node is local to this test, so the world must not keep its address.
    skaterWorld.respawnPoint = nullptr;
}

TEST_F(RespawnTest, TheHelicopterAndRoofTopPointsWinWhileTheZoneKeepsThem)
{
    HelicopterSpawnPoint::helicopterDown = { { 2000.0f, 100.0f, 0.0f }, { 90.0f, 0.0f, 0.0f } };
    HelicopterSpawnPoint::helicopterUp = { { 2500.0f, 100.0f, 0.0f }, {} };
    const btVector3 safe(-700.0f, -800.0f, 0.0f);
    struct Case
    {
        const char* what;
        bool down, up, zoneFlag;
        float x;
    };
    // The safe place at x = -700 is passed in each case, so a different x proves that a helicopter
    // point took precedence. In the last case both flags are up, but without the zone flag they
    // are dropped and -700 is used.
    const Case cases[] = {
        { "the drop point", true, false, true, 2000.0f },
        { "the pick-up point first", true, true, true, 2500.0f },
        { "outside the helicopter's zone the flags are forgotten", true, true, false, -700.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        skater->m_helicopterDown = c.down;
        skater->m_helicopterUp = c.up;
        skater->m_zoneFlag = c.zoneFlag;
        skater->Respawn(&safe, nullptr, 0.0f);
        EXPECT_NEAR(Feet().x(), c.x, 0.01f);
        // The flags count for one respawn: they are down afterwards whether or not their point was
        // used.
        EXPECT_FALSE(skater->m_helicopterDown || skater->m_helicopterUp);
    }
    // Repeated with the drop point alone because it is the one with an angle: 90 degrees must come
    // out as 0.5 * kPi.
    skater->m_helicopterDown = skater->m_zoneFlag = true;
    skater->Respawn(&safe, nullptr, 0.0f);
    EXPECT_NEAR(skater->GetHeading(), 0.5f * kPi, 1e-4f) << "the point's first angle";
}

TEST_F(RespawnTest, ARoofTopOutsideTheTableFallsBackToTheSafePlace)
{
    RoofTopSpawnPoint::roofTopSpawn[2] = { { 50.0f, 60.0f, 0.0f }, {} };
    const btVector3 safe(-700.0f, -800.0f, 0.0f);
    // One index inside the table, then the first one past its end and one before its start. The
    // last two must be caught before the table is read.
    for (int index : { 2, RoofTopSpawnPoint::kCount, -1 }) {
        SCOPED_TRACE(index);
        skater->m_roofTop = true;
        skater->m_roofTopIndex = index;
        testsupport::CaptureLog();
        skater->Respawn(&safe, nullptr, 0.0f);
        // The whole log is compared, so a valid index must log nothing and a bad one exactly one
        // line, for example "no roof top -1".
        EXPECT_EQ(index == 2 ? ""
                             : "ERROR: Skater: no roof top " + std::to_string(index) +
                          "; the skater respawns at a safe place\n",
                  testsupport::CapturedLog());
        EXPECT_NEAR(Feet().x(), index == 2 ? 50.0f : -700.0f, 0.01f);
        EXPECT_FALSE(skater->m_roofTop);
        EXPECT_EQ(skater->m_roofTopIndex, -1);
    }
    // TearDown does not reset the roof top table, so the test empties the entry it filled.
    RoofTopSpawnPoint::roofTopSpawn[2] = PlacedSpawn();
}

TEST_F(RespawnTest, TheTutorialsExercisesHideTheScoreAndTheLaunchLevelFollowsTheKeptSpeed)
{
    TutorialChallenge tutorial(41);
    skater->m_currentChallenge = &tutorial;
    // Makes the respawn keep the speed. The launch level is then the index of that speed among
    // m_maxSpeedLevels: the speed of entry 2 gives 2.
    skaterWorld.keepsSkaterState = true;
    skater->m_speed = skater->m_targetSpeed = static_cast<float>(skater->m_maxSpeedLevels[2]);
    Events();
    skater->Respawn("./wonderland.gmap", "SpawnPoint_01_Position");
    EXPECT_FALSE(Has(Events(), EV_SHOW_SCORE));
    EXPECT_EQ(skater->m_launchLevel, 2);

    // The match has to be exact, so a speed that is no entry of the table gives -1 and not the
    // nearest level.
    skater->m_targetSpeed = 1.0f;
    skater->Respawn(nullptr, nullptr, 0.0f);
    EXPECT_EQ(skater->m_launchLevel, -1) << "no level has that speed";
}

TEST_F(RespawnTest, AChallengeRespawnGoesToTheStartOrTheStoredFinish)
{
    PlaceChallengeSpawns();

    // The start is looked up by m_challengeId, and only 7 was placed. An unknown number must leave
    // the skater exactly where it was.
    skater->m_challengeId = 8;
    const btVector3 before = Feet();
    skater->ChallengeRespawn(false);
    EXPECT_EQ(Feet(), before) << "challenge 8 has no start";
    skater->m_challengeId = 7;
    skater->ChallengeRespawn(false);
    EXPECT_NEAR(Feet().x(), 40.0f, 0.01f);

    skater->m_selectedChallenge = 1;
    Events();
    skater->ChallengeRespawn(true);
    EXPECT_NEAR(Feet().x(), 40.0f, 0.01f) << "no NPC offered challenges yet";
    EXPECT_FALSE(skater->m_challengeFinish);
    // The finish needs an NPC's challenge number but is not looked up by it: 3 has no spawn of its
    // own, and the skater still goes to the stored finish at x = -60.
    skater->m_npcChallengeId = 3;
    skater->ChallengeRespawn(true);
    EXPECT_NEAR(Feet().x(), -60.0f, 0.01f);
    EXPECT_NEAR(skater->GetHeading(), kPi, 1e-4f);
    EXPECT_TRUE(skater->m_challengeFinish);
    EXPECT_EQ(skater->m_selectedChallenge, -1);
    EXPECT_TRUE(Has(Events(), EV_HIDE_SCORE));
}

// The board rides as a child of the skater's node: whatever way a respawn
// turns the skater, its board lies square under the feet, so a challenge
// started after one (the tutorial's end keeps the skater's heading) starts
// on it.
TEST_F(RespawnTest, EveryRespawnLeavesTheBoardSquareUnderTheSkater)
{
    const engine::scene::ISceneNode* board = skater->GetSkateboardNode();
    ASSERT_NE(board, nullptr);
    const btVector3 safe(-700.0f, -800.0f, 0.0f);
    const std::pair<const char*, std::function<void()>> respawns[] = {
        { "a safe place, turned", [&] { skater->Respawn(&safe, nullptr, 1.2f); } },
        { "the level start, keeping a heading",
          [&] {
              skater->SetHeading(2.0f);
              skater->Respawn(nullptr, nullptr, 0.0f);
          } },
        { "a named point, keeping a heading",
          [&] {
              skater->SetHeading(-0.7f);
              skater->Respawn("./wonderland.gmap", "SpawnPoint_01_Position");
          } },
    };
    // The entries end at different headings, so a board turned by the skater's heading a second
    // time would show up in at least one of them.
    for (const auto& [what, respawn] : respawns) {
        SCOPED_TRACE(what);
        Moving();
        respawn();
        const engine::core::quaternion& turn = board->getRotation();
        // W is the cosine of half the turn, and W and -W describe the same rotation, hence fabs. A
        // board lying a quarter turn off would give 0.707; the tolerance allows roughly half a
        // degree.
        EXPECT_NEAR(std::fabs(turn.W), 1.0f, 1e-5f) << turn.X << " " << turn.Y << " " << turn.Z;
    }
}

// A scripted bail holds the warps back until the skater is put somewhere:
// every respawn frees them, the challenge respawns and the player reset
// among them.
TEST_F(RespawnTest, EveryRespawnFreesTheWarpsAScriptedBailHeld)
{
    // The challenge entries in the table below need these points: a respawn without a place to go
    // would not free the warps.
    PlaceChallengeSpawns();
    skater->m_challengeId = 7;
    skater->m_npcChallengeId = 3;
    const btVector3 safe(-700.0f, -800.0f, 0.0f);
    const std::pair<const char*, std::function<void()>> respawns[] = {
        { "a named point", [&] { skater->Respawn("./wonderland.gmap", "SpawnPoint_01_Position"); } },
        { "a safe place", [&] { skater->Respawn(&safe, nullptr, 0.0f); } },
        { "the script's player reset", [&] { Call(kResetPlayer); } },
        { "a challenge's start", [&] { skater->ChallengeRespawn(false); } },
        { "the script's challenge respawn", [&] { Call(kChallengeRespawn); } },
    };
    for (const auto& [what, respawn] : respawns) {
        SCOPED_TRACE(what);
        Moving();
        // Without this check a case would also pass if the lock had never been set.
        ASSERT_TRUE(skater->GetWorldUpdateState().warpLocked);
        respawn();
        EXPECT_FALSE(skater->GetWorldUpdateState().warpLocked);
    }
    // The counterpart: the lock goes when the skater is put somewhere, not merely because a
    // respawn was called.
    skater->m_challengeId = 8;
    Moving();
    skater->ChallengeRespawn(false);
    EXPECT_TRUE(skater->GetWorldUpdateState().warpLocked) << "challenge 8 has no start: the skater stays";
}

// End to end: two seconds on respawn ground (tag 17) leave three safe
// places; a touch-down a quarter into a spin, across the path, bails and
// asks for a respawn, and the skater is put back at the oldest place,
// stopped.
TEST_F(RespawnTest, ABadLandingOnRespawnGroundPutsTheSkaterBackAtTheOldestSafePlace)
{
    // The second vector holds half sizes, so the top lies at -48 + 50 = 2. That is the height
    // given to Roll and expected of the feet at the end.
    world.Tag(world.AddBox(btVector3(0.0f, 0.0f, -48.0f), btVector3(5000.0f, 5000.0f, 50.0f)), { 17 });
    Roll(btVector3(0.0f, -2000.0f, 2.0f));
    // The spacing of the safe places is counted from this time, so it is set to now, just before
    // the frames run.
    skater->m_historyTime = static_cast<int32_t>(engine::os::Timer::getTime());
    RunAsWorld(61);
    // Taken before the fall, because it is the reference for the final position. Entry 0 is the
    // newest place; as the skater rolls along +Y, older places have a smaller y.
    const btVector3 oldest = skater->getRespawnPosition();
    ASSERT_LT(oldest.y(), skater->m_safePositions[1].y()) << "three places, half a second apart";
    ASSERT_LT(skater->m_safePositions[1].y(), skater->m_safePositions[0].y());

    // Touching down in a spin that has turned the take-off frame a quarter,
    // across the path (+Y).
    skater->m_takeOffTransform.setBasis(btMatrix3x3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    // The matrix above is given row by row and sends +Y to -X, a quarter turn about the vertical.
    // The landing therefore points across the direction of travel.
    skater->m_isAirTurning = true;
    const Trace fall = RunAsWorld(5);
    ASSERT_EQ(skaterWorld.respawns, 1);
    // Looks for the first grounded row, since the bail has to be raised in the very frame of the
    // touch-down.
    const auto landed = std::find_if(fall.begin(), fall.end(), [](const Row& row) { return row.grounded; });
    ASSERT_NE(landed, fall.end());
    EXPECT_TRUE(Has(landed->events, EV_TRICK_BAIL)) << landed->anim;
    EXPECT_TRUE(skater->m_isBailing) << "held while the screen fades";

    PutBack();
    ExpectStandingStill(RunAsWorld(10));
    EXPECT_FALSE(skater->m_isBailing);
    EXPECT_NEAR(Feet().x(), oldest.x(), 0.5f);
    EXPECT_NEAR(Feet().y(), oldest.y(), 0.5f);
    EXPECT_NEAR(Feet().z(), 2.0f, 1.0f);
    EXPECT_EQ(RunningAutomat(), "Player");
}

// End to end: rolling off a roof (tag 6) into a fall too deep to survive
// lands, once the world has faded, at the helicopter's drop point.
TEST_F(RespawnTest, AFallOffARoofPutsTheSkaterAtTheHelicoptersDropPoint)
{
    HelicopterSpawnPoint::helicopterDown = { { 2000.0f, 100.0f, 0.0f }, { 90.0f, 0.0f, 0.0f } };
    ZoneInformation beach;
    // Stands for the helicopter's zone: without this flag the drop point would be forgotten and a
    // safe place used.
    beach.flag = true;
    skaterWorld.zone = &beach;
    // The roof spans y from -2000 to 0 with its top at 600. Starting at y = -600 the skater has
    // 600 units to roll before the edge, and the 200 frames must cover both that and the fall.
    world.Tag(world.AddBox(btVector3(0.0f, -1000.0f, 300.0f), btVector3(1000.0f, 1000.0f, 300.0f)), { 6 });
    Roll(btVector3(0.0f, -600.0f, 600.0f));
    const Trace fall = RunAsWorld(200);
    ASSERT_EQ(skaterWorld.respawns, 1);
    // Set by the fall itself, not by the test. It is what makes PutBack end at the drop point
    // although it passes a safe position.
    EXPECT_TRUE(skater->m_helicopterDown);
    EXPECT_TRUE(std::any_of(fall.begin(), fall.end(), [](const Row& row) { return row.anim == "free_fall"; }));
    EXPECT_TRUE(fall.back().grounded) << "down on the ground below";

    PutBack();
    ExpectStandingStill(RunAsWorld(10));
    ExpectAt(2000.0f, 100.0f);
    EXPECT_NEAR(skater->GetHeading(), 0.5f * kPi, 1e-4f);
    EXPECT_FALSE(skater->m_helicopterDown || skater->m_isBailing);
}

} // namespace
} // namespace careertest
