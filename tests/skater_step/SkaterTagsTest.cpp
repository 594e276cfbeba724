/*
 * Checks what the skater makes of the tags on objects it touches: answers to script queries, the
 * sounds it plays, and hints about the ground ahead and below. Most tests plant state directly,
 * such as the object and fraction of ray 0, the random seed or the pattern of a sound still
 * playing, and then ask for one result. The last two tests place the skater and run real steps
 * instead. Played() hands over the sounds since its last call, so it also serves to empty the list
 * before a check.
 */
#include "Game/Scripts/Random.h"
#include "support/SkaterRig.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using testsupport::SkaterRig;
using Names = std::vector<std::string>;

// Local indexes of the skater's script functions.
enum Function
{
    // Each index is added to FirstFunctionId() for the call, so these numbers have to stay in step
    // with the skater's function table.
    kIsOnGrass = 10,
    kIsOnRamp = 36,
    kIsOnQPRamp = 37,
    kGetSurface = 81,
    kIsOnBelt = 88,
};

class SkaterTagsTest : public SkaterRig
{
protected:
    void SetUp() override
    {
        SkaterRig::SetUp();
        // Sounds are installed before the skater is made, and the closing Played() throws away
        // whatever was played so far, so a test starts from an empty list.
        InstallSounds();
        world.AddGround();
        Make();
        Played();
    }
    float Answer(int index)
    {
        const int before = skater->Stack().Top();
        skater->FunctionCall(CallFunc("query"), skater->FirstFunctionId() + index);
        EXPECT_EQ(skater->Stack().Top(), before + 1);
        // The answer sits just under Top() and is not popped, so the stack grows by one with each
        // query. That is why the check compares with the top taken just before the call.
        return skater->Stack().At(skater->Stack().Top() - 1).AsFloat();
    }
    // A piece away from everything, carrying `tags` (none: no record).
    const btCollisionObject* Piece(std::initializer_list<int> tags, bool record = true)
    {
        // The piece lies far below the ground, where the skater can't touch it; it exists only for
        // a ray result to point at. Having no record differs from having an empty one: the surface
        // query answers 0 for the first and -1 for the second.
        btCollisionObject* piece = world.AddBox(btVector3(0.0f, 0.0f, -5000.0f), btVector3(1.0f, 1.0f, 1.0f));
        return record ? world.Tag(piece, tags) : piece;
    }
};

TEST_F(SkaterTagsTest, TheGroundsTagsAnswerTheSurfaceQueriesAndChooseTheLandingSound)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int> tags;
        bool record;
        float fraction;
        float surface, grass, ramp, quarterPipe;
        Names landing;
    };
    // At fraction 0.5 the grass query says no, while surface 6 and the grass landing sound stay.
    // Materials 30 and 29 give surfaces 5 and 4 with a sound; 27 gives surface 2 and stays silent.
    const Case cases[] = {
        { "metal floor", { 0, 26 }, true, 0.05f, 1, 0, 0, 0, { "mem_impact_jump1_metal_floor_wav" } },
        { "grass under the board", { 23 }, true, 0.05f, 6, 1, 0, 0, { "mem_impact_jump1_grass_wav" } },
        { "grass out of reach", { 23 }, true, 0.5f, 6, 0, 0, 0, { "mem_impact_jump1_grass_wav" } },
        { "quarter pipe of material 30", { 2, 30 }, true, 0.05f, 5, 0, 1, 1, { "mem_impact_jump1_asphalt_wav" } },
        { "ramp without material", { 9 }, true, 0.05f, -1, 0, 1, 0, {} },
        { "material -1", { 0, -1 }, true, 0.05f, -1, 0, 0, 0, {} },
        { "material 27", { 0, 27 }, true, 0.05f, 2, 0, 0, 0, {} },
        { "wood", { 16, 29 }, true, 0.05f, 4, 0, 0, 0, { "mem_impact_jump1_wood_wav" } },
        { "no record", {}, false, 0.05f, 0, 0, 0, 0, {} },
        { "a record without tags", {}, true, 0.05f, -1, 0, 0, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight into ray 0's result; no pass runs here that could replace it.
        skater->m_rayObject[0] = Piece(c.tags, c.record);
        skater->m_rayFraction[0] = c.fraction;
        EXPECT_EQ(Answer(kGetSurface), c.surface);
        EXPECT_EQ(Answer(kIsOnGrass), c.grass);
        EXPECT_EQ(Answer(kIsOnRamp), c.ramp);
        EXPECT_EQ(Answer(kIsOnQPRamp), c.quarterPipe);
        skater->playLipLandSound();
        EXPECT_EQ(Played(), c.landing);
    }
    // No object under the board answers 0, the same as an object without a record.
    skater->m_rayObject[0] = nullptr;
    EXPECT_EQ(Answer(kGetSurface), 0.0f);
    // A grind reads its own surface tag.
    skater->m_isOnGrind = true;
    // Ray 0 has no object any more, so the wood sound can come only from the grind's tag.
    skater->m_grindSurfaceTag = 25;
    EXPECT_EQ(Answer(kGetSurface), 0.0f);
    skater->playLipLandSound();
    EXPECT_EQ(Played(), Names{ "mem_impact_jump1_wood_wav" });
    EXPECT_EQ(Answer(kIsOnBelt), 0.0f);
    // The belt query turns to 1 through the push vector alone; no tag has changed.
    skater->m_pushVector.setValue(0.0f, 3.0f, 0.0f);
    EXPECT_EQ(Answer(kIsOnBelt), 1.0f);
}

TEST_F(SkaterTagsTest, CollisionSoundsByTagWithTheSharedGeneratorAndWhatStillPlays)
{
    struct Case
    {
        const char* what;
        bool vehicle;
        int tag;
        int seed;
        const char* playing; // the sound manager's playing pattern
        Names played;
    };
    // Seed 1 draws 236200 (chance 0) then 1302343; seed 32 draws chance 81.
    const Case cases[] = {
        { "toilet", false, 47, 1, "", { "outdoor_toilet_collision_wav" } },
        { "car", false, 40, 1, "", { "car_collision_wav" } },
        { "wall", false, 26, 1, "", { "wall_collision_wav" } },
        { "no sound for tag 5", false, 5, 1, "", {} },
        { "a negative tag", false, -3, 1, "", {} },
        { "a fence still sounding", false, 47, 1, "fence_hit", {} },
        { "a crowd: one of six voices", true, 40, 1, "", { "vfx_male_npc_hey.wav" } },
        { "a police car", true, 38, 1, "", { "sfx_police_siren_short_2.wav" } },
        { "a parked car within its chance", true, 39, 1, "", { "vfx_male_npc_hey.wav" } },
        { "a parked car beyond its chance", true, 39, 32, "", {} },
        { "any other vehicle beyond its chance", true, 42, 32, "", {} },
        { "any other vehicle within", true, 42, 1, "", { "vfx_male_npc_woah.wav" } },
        { "a siren still sounding", true, 40, 1, "_siren_", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The generator is shared and moves on with each draw. Without a new seed for every case,
        // the results would hang on the order of the table.
        Random::s_seed = c.seed;
        host.m_sound.m_playingPattern = c.playing;
        if (c.vehicle)
            skater->playVehicleCollisionSound(c.tag);
        else
            skater->playObstacleCollisionSound(c.tag);
        EXPECT_EQ(Played(), c.played);
    }
}

TEST_F(SkaterTagsTest, AFallStopsTheRollingSoundsAndPlaysOneOfFourUnlessOnePlays)
{
    Random::s_seed = 1;
    // Both logs are emptied, so what is read below starts with this fall.
    host.m_sound.m_calls.clear();
    Played();
    skater->playFallSound();
    const std::vector<std::string>& calls = host.m_sound.m_calls;
    // The first logged call is passed over and the next three are compared as a list, so the order
    // of the stops is pinned too.
    const Names stops(calls.begin() + 1, calls.begin() + 4);
    EXPECT_EQ(stops,
              (Names{ "stopSoundsExtentions _frt_ 0", "stopSoundsExtentions _turning_ 0",
                      "stopSoundsExtentions _slide_ 0" }));
    EXPECT_EQ(Played(), Names{ "skater_fall_1_wav" });
    host.m_sound.m_playingPattern = "skater_fall_";
    skater->playFallSound();
    EXPECT_EQ(Played(), Names{});
}

TEST_F(SkaterTagsTest, ThePitchHintLooksAtTheStepAhead)
{
    struct Case
    {
        const char* what;
        float standZ, stepTop;
        int tag;
        float hint;
    };
    // The step lies 500 ahead, where ray 7 comes down.
    const Case cases[] = {
        { "a step up", 0.0f, 40.0f, 16, -15.0f },
        { "a step down", 100.0f, 50.0f, 16, 30.0f },
        { "level", 0.0f, 10.0f, 24, 0.0f },
        { "not a step surface", 0.0f, 40.0f, 9, 0.0f },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const float x = 3000.0f * (i + 1);
        // The cases stand 3000 apart along X, so one case's boxes are out of the way of the next.
        // A box centred at half its height has its top at the full height.
        if (c.standZ > 0.0f)
            world.AddBox(btVector3(x, 0.0f, c.standZ / 2), btVector3(100.0f, 100.0f, c.standZ / 2));
        world.Tag(world.AddBox(btVector3(x, 500.0f, c.stepTop / 2), btVector3(100.0f, 100.0f, c.stepTop / 2)),
                  { c.tag });
        Place(btVector3(x, 0.0f, c.standZ + 80.0f), 0.0f);
        Run(2);
        EXPECT_EQ(skater->m_cameraPitchHint, c.hint);
        EXPECT_NEAR(skater->m_aheadGroundPoint.z(), c.stepTop, 0.1f);
    }
}

TEST_F(SkaterTagsTest, HintsFollowTheGroundAndTheFall)
{
    Place(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
    Run(2);
    EXPECT_TRUE(skater->m_wasNearGround);
    // The remembered point is at the feet, 80 below the origin, hence height 0.
    EXPECT_EQ(skater->m_lastGroundPosition, engine::core::vector3df(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(skater->m_tilted);

    // Lifted high and falling.
    Place(btVector3(0.0f, 0.0f, 5000.0f), 0.0f);
    // The downward velocity is planted so that the very first step in the air already counts as
    // descending.
    skater->m_velocity.setValue(0.0f, 0.0f, -10.0f);
    Run(1);
    EXPECT_TRUE(skater->m_leftGround);
    EXPECT_TRUE(skater->m_startedDescending);
    EXPECT_TRUE(skater->m_descending);
    Run(1);
    EXPECT_FALSE(skater->m_leftGround) << "only the step it happened";
    EXPECT_FALSE(skater->m_startedDescending) << "only the first step down";
    EXPECT_TRUE(skater->m_descending);
    // Steps in the air leave the last ground position as it was.
    EXPECT_EQ(skater->m_lastGroundPosition, engine::core::vector3df(0.0f, 0.0f, 0.0f));
}

} // namespace
