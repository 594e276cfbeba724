// The end of the world's frame: warps, falls, respawns and the fades back.

#include "world_update/WorldUpdateFixture.h"

#include "Game/Challenge/Challenge.h"
#include "Game/ControlHandlers/COnFootControlHandler.h"

namespace worldupdate {
namespace {

// Its IsCompleted stays false, so a skater whose m_challenge points here counts as being in a
// challenge until the test clears the pointer. The tests create it on the stack, and m_challenge
// has to go back to null before it leaves scope.
class RunningChallenge : public Challenge
{
public:
    bool IsCompleted() const override { return false; }
};

class Falls : public WorldUpdate
{
protected:
    // The skater on a surface of those tags, at that ground distance (the
    // contact threshold is 1), in the air for `air` seconds.
    void StandOn(Surface& surface, float distance, bool onGround = false, float air = 0.0f)
    {
        // State keeps a plain pointer into the caller's Surface, so the surface has to outlive the
        // updates that read it.
        State().ground = &surface.object;
        State().groundDistance = distance;
        State().contactThreshold = 1.0f;
        State().onGround = onGround;
        State().airTimer = air;
        State().heightFromFloor = 0.0f;
    }
    // A level of two areas with a zone around the start that warps.
    Level WarpLevel(const std::vector<std::string>& properties)
    {
        Level level = TwoAreas();
        Scene zone;
        // The box spans 100 units to each side of (-1000, 0) and 100 up, so Stand({ -1000, 0, 0 })
        // puts the skater inside it.
        zone.node("warp", "", { -1000, 0, 0 }, properties)
            .mesh("warp", { Scene::Box({ -100, -100, 0 }, { 100, 100, 100 }) });
        // The two areas take indices 0 and 1, so this one becomes 2, the number UpdateInZoneArea
        // relies on.
        level.area("zones", "ZONES").scene(9, zone);
        return level;
    }
    // The skater runs an automat of one state.
    void GiveTheSkaterAnAutomat()
    {
        // A failed ASSERT leaves this helper but not the calling test, which would run on without
        // an automat.
        ASSERT_NE(testsupport::InstallAutomat(901, RideAutomat()), nullptr);
        lastSkater->LoadAutomat(901, true);
        ASSERT_EQ(lastSkater->AutomatDepth(), 1);
    }
    // The update in the zones' area (the zones of the current area count).
    void UpdateInZoneArea()
    {
        // Update works out the current area again as it runs. The area is therefore given twice:
        // here for whatever reads it before that point, and through the sidewalk object, whose
        // area is 2, for whatever reads it after.
        world->m_currentArea = 2;
        Surface here({ 0 }, 2);
        State().sidewalk = &here.object;
        world->Update();
        // `here` dies on return, so the pointer to its object must not stay behind in State.
        State().sidewalk = nullptr;
    }
};

TEST_F(Falls, TagsAndDistancesChooseTheFall)
{
    Load(TwoAreas());
    Stand({ -1000, 0, 0 });
    pad.setTarget(lastSkater);
    // The fall into water outside area 0; in area 0 the landing animation differs, as the next
    // test shows.
    const std::vector<std::string> water = { "water lock", "anim fall_in_water 200", "anim from start", "water unlock",
                                             "bail" };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> tags;
        float distance;
        bool onGround;
        float air;
        bool holdingB;
        std::vector<std::string> calls;
        bool respawn;
    };
    // Water takes the skater below the contact threshold of 1 when he is on the ground or his air
    // timer is 0. At 0.1 with onGround set, an air time of 1.0 does not matter; at 0.5 off the
    // ground, an air time of 0.5 prevents the fall; at 1.5 even onGround does not help. A rail
    // needs the same closeness, asks for no respawn, and is ignored while B is held.
    const Case cases[] = {
        { "water, standing", { 22 }, 0.1f, true, 1.0f, false, water, true },
        { "water, landing close", { 22 }, 0.5f, false, 0.0f, false, water, true },
        { "water, still in the air", { 22 }, 0.5f, false, 0.5f, false, {}, false },
        { "water, too far", { 22 }, 1.5f, true, 0.0f, false, {}, false },
        { "the ride's edge: no case of its own", { 23 }, 0.5f, false, 0.0f, false, {}, false },
        { "off the ride",
          { 49 },
          0.5f,
          false,
          0.0f,
          false,
          { "anim fall_grind_sidewalk_front_01 200", "anim from start", "bail" },
          true },
        { "a rail", { 21 }, 0.5f, false, 0.0f, false, { "rail landing" }, false },
        { "a rail with B held", { 21 }, 0.5f, false, 0.0f, true, {}, false },
        { "a rail too far", { 21 }, 1.5f, false, 0.0f, false, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(c.tags);
        StandOn(surface, c.distance, c.onGround, c.air);
        pad.GetActiveHandler()->m_held = c.holdingB ? COnFootControlHandler::PAD_B : 0;
        // A fall in the case before leaves a respawn pending, which would carry over into this
        // one.
        world->m_respawnPending = false;
        // Calls returns the log and empties it, so calling it for nothing drops what came before
        // the update under test.
        Calls();
        world->Update();
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(world->m_respawnPending, c.respawn);
        // -1 in both clocks means that no fade runs. Without this and the normal speed below, a
        // fall would hand its fade and slow motion to the next case.
        world->m_fadeInTime = world->m_fadeOutTime = -1.0f;
        Application::GetInstance().SetSlowMotion(1.0f);
    }
}

TEST_F(Falls, WaterInTheFirstAreaPlaysTheLandingInWater)
{
    Load(TwoAreas());
    Surface pool({ 22 }, 0);
    StandOn(pool, 0.1f, true);
    State().sidewalk = &pool.object; // the current area becomes 0
    world->Update();
    const std::vector<std::string> calls = Calls();
    // Searched for rather than compared as a whole, since the fall logs other calls as well.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "anim ollie_jump_landing_in_water 200"), calls.end());
    const std::vector<std::string> sound = Sounds();
    EXPECT_NE(std::find(sound.begin(), sound.end(), Play("falling_into_water_wav", false)), sound.end());
    // At this factor the fade clocks move by 33.3 / 0.4 = 83.3 ms an update.
    EXPECT_FLOAT_EQ(Application::GetInstance().m_slowMotion, 0.4f);
}

TEST_F(Falls, LeavesSoundOnceWhileTheSkaterStaysOnThem)
{
    Load(TwoAreas());
    Surface leaves({ 0, 34 });
    StandOn(leaves, 0.5f);
    Sounds();
    // The first update plays the rustle and sets m_leavesSoundPlayed, which keeps the other two
    // quiet.
    for (int i = 0; i < 3; ++i)
        world->Update();
    const std::string rustle = Play("impact_jump_leaves_wav", false);
    const std::vector<std::string> sound = Sounds();
    EXPECT_EQ(std::count(sound.begin(), sound.end(), rustle), 1);
    Surface ground({ 0 });
    StandOn(ground, 0.5f);
    // One update off the leaves drops the flag, so the next contact with leaves can sound again.
    world->Update();
    EXPECT_FALSE(world->m_leavesSoundPlayed);
}

// A respawn waits for the fade-in, then puts the skater back and fades back
// from black in 1000 ms.
TEST_F(Falls, ARespawnWaitsForTheScreenToBeCovered)
{
    Load(TwoAreas());
    lastSkater->m_respawnPosition = btVector3(7, 0, 0);
    lastSkater->m_respawnTurnAngle = 2.0f;
    // The fade-in of the respawn lasts as long as this animation: 1500 / 33.3 gives about 45
    // updates.
    lastSkater->m_animTotalTime = 1500.0f;
    world->startRespawn();
    Calls();
    int updates = 0;
    while (world->m_respawnPending && updates < 100) {
        world->Update();
        ++updates;
        // The update that clears the flag also logs the respawn, so the log is left alone there
        // and read after the loop.
        if (world->m_respawnPending) {
            EXPECT_EQ(Calls(), std::vector<std::string>{});
        }
    }
    EXPECT_GE(updates, 45) << "1500 ms of 33.3 ms steps, then the respawn";
    EXPECT_LE(updates, 46);
    EXPECT_EQ(Calls(), std::vector<std::string>{ "respawn at 7 2" });
    // Still the full 1000, so the update that respawns starts this clock without also stepping it.
    EXPECT_EQ(world->m_fadeOutTime, 1000.0f);
    EXPECT_EQ(world->m_fadeOutColor, 0u);
    EXPECT_TRUE(world->m_fadeOutDrawnInPlay);

    // With no fade-in running, the pending respawn is carried out in the very next update.
    world->m_fadeInTime = world->m_fadeOutTime = -1.0f;
    world->m_respawnInPlace = true; // kept while the respawn is pending
    world->m_respawnPending = true;
    RunningChallenge challenge;
    lastSkater->m_challenge = &challenge;
    // Stays set through both respawns below. The in-place flag takes precedence over it in the
    // first; once that flag is gone, the same state restarts the challenge.
    State().challengeFinish = true;
    Calls();
    world->Update();
    EXPECT_EQ(Calls(), std::vector<std::string>{ "respawn in place" });
    world->Update();
    EXPECT_FALSE(world->m_respawnInPlace) << "cleared once no respawn is pending";
    world->m_respawnPending = true;
    world->Update();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{ "max speed 0", "challenge respawn 0", "reset challenge", "reset camera" }))
        << "the respawn in place has ended: the challenge restarts";
    lastSkater->m_challenge = nullptr;
}

TEST_F(Falls, AWarpZonePlacesTheSkaterAndFadesBackOnceItHasLanded)
{
    Load(WarpLevel({ "zone=back", "warpgmap=./park.gmap", "warpname=start_01" }));
    GiveTheSkaterAnAutomat();
    Stand({ -1000, 0, 0 });
    Calls();
    UpdateInZoneArea();
    EXPECT_EQ(Calls(), std::vector<std::string>{ "respawn ./park.gmap start_01" });
    EXPECT_EQ(lastSkater->AutomatDepth(), 0) << "the warp stops the skater's automat";
    EXPECT_FALSE(world->m_warped) << "landed at once: the screen fades back";
    EXPECT_EQ(world->m_fadeOutTime, 500.0f);

    // On leaves the fade back waits.
    Surface leaves({ 0, 34 });
    State().ground = &leaves.object;
    State().contactThreshold = 1.0f;
    // The skater still stands in the box, because the logged respawn has not moved him, so the
    // zone warps again without a new Stand.
    UpdateInZoneArea();
    EXPECT_TRUE(world->m_warped);
    State().ground = nullptr;

    // During a challenge only the listed spawn points warp.
    RunningChallenge challenge;
    lastSkater->m_challenge = &challenge;
    // Drops the respawn logged by the second warp, which would otherwise spoil the empty list
    // expected below.
    Calls();
    UpdateInZoneArea();
    EXPECT_EQ(Calls(), std::vector<std::string>{});
    lastSkater->m_challenge = nullptr;
}

TEST_F(Falls, TheBeachMegaRampWarpRaisesTheHelicopterAndSlowsTheFadeBack)
{
    Load(WarpLevel({ "zone=megaRamp01", "warpgmap=beach.gmap", "warpname=megaRamp", "donotstop" }));
    Stand({ -1000, 0, 0 });
    Sounds();
    UpdateInZoneArea();
    EXPECT_TRUE(world->m_helicopterRising);
    const std::vector<std::string> sound = Sounds();
    EXPECT_EQ(std::count(sound.begin(), sound.end(), Play("sfx_rising_helicopter_wav", false)), 1);
    EXPECT_NE(std::find(sound.begin(), sound.end(), Stop("sfx_idle_helicopter_wav")), sound.end());
    // Twice the 500 ms of the plain warp in the test above.
    EXPECT_EQ(world->m_fadeOutTime, 1000.0f) << "the fade back of a helicopter warp";
}

TEST_F(Falls, ADoNotStopWarpKeepsTheSkatersAutomatAndSpeed)
{
    for (bool keeps : { true, false }) {
        SCOPED_TRACE(keeps);
        std::vector<std::string> zone = { "zone=back", "warpgmap=./park.gmap", "warpname=start_01" };
        if (keeps)
            zone.push_back("donotstop");
        Load(WarpLevel(zone));
        GiveTheSkaterAnAutomat();
        Stand({ -1000, 0, 0 });
        // A speed other than 0, so that a kept speed can be told from a cleared one.
        lastSkater->m_speed = 300.0f;
        UpdateInZoneArea();
        EXPECT_EQ(Calls(), std::vector<std::string>{ "respawn ./park.gmap start_01" });
        EXPECT_EQ(lastSkater->AutomatDepth(), keeps ? 1 : 0);
        EXPECT_EQ(lastSkater->m_speed, keeps ? 300.0f : 0.0f);
        // Clears the level away before the second pass loads its own.
        world->Unload();
    }
}

// The automats bailed in a warp zone: the zone does not carry the skater
// away, the bail ends in its own respawn, and that frees the warps again.
TEST_F(Falls, AScriptedBailInAWarpZoneEndsInItsOwnRespawn)
{
    Load(WarpLevel({ "zone=back", "warpgmap=./park.gmap", "warpname=start_01" }));
    Stand({ -1000, 0, 0 });
    lastSkater->m_respawnPosition = btVector3(7, 0, 0);
    // While this is set the zone must not warp, although UpdateInZoneArea keeps the skater inside
    // it for the whole fade-in.
    State().warpLocked = true;
    world->startRespawn();
    Calls();
    // The bound of 100 turns a respawn that never comes into a failed check instead of an endless
    // loop.
    for (int updates = 0; world->m_respawnPending && updates < 100; ++updates)
        UpdateInZoneArea();
    // 7 is the x of m_respawnPosition and 0 the turn angle. A warp during the wait would have
    // added a line of its own.
    EXPECT_EQ(Calls(), std::vector<std::string>{ "respawn at 7 0" });
    EXPECT_FALSE(State().warpLocked);
    // Ends the fade back that the respawn started, so the last update begins with no fade running.
    world->m_fadeInTime = world->m_fadeOutTime = -1.0f;
    UpdateInZoneArea();
    EXPECT_EQ(Calls(), std::vector<std::string>{ "respawn ./park.gmap start_01" }) << "the zone warps again";
}

} // namespace
} // namespace worldupdate
