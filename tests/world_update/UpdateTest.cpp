// The world's frame: the skater's fixed steps, areas, sound zones, the
// factory fan, billboards, shadow and arrow, the fade clocks, the NPC icons
// and the world's automat.

#include "world_update/WorldUpdateFixture.h"

#include "Game/Camera/ChaseCamera.h"
#include "Game/Challenge/Challenge.h"
#include "Game/NPC/NPCFX.h"
#include "RenderingEffects/Arrow.h"
#include "RenderingEffects/Shadow.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ITimelineController.h"
#include "packkit/AnimatedModelWriter.h"
#include "support/CapturedLog.h"
#include "support/InstallAutomat.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace worldupdate {
namespace {

using engine::core::quaternion;

// A challenge of KIND_GUIDED, the kind for which the arrow shows, that never reports completion.
// The tests keep it on the stack, so the skater's pointer to it is cleared before they end.
class GuidedChallenge : public Challenge
{
public:
    GuidedChallenge() : Challenge(KIND_GUIDED) { }
    bool IsCompleted() const override { return false; }
};

TEST_F(WorldUpdate, RunsTheDueFixedStepsThenClearsTheControlsAndKeepsTheClocksAtNone)
{
    Load(TwoAreas());
    EXPECT_EQ(world->GetSkaterSteps(), 0);
    long stepsRun = 0;
    // The five rounds run 0, 1, 2, 3 and 4 steps, so GetSkaterSteps climbs through 0, 1, 3 and 6
    // to 10. It is never reset between updates.
    for (int due = 0; due <= 4; ++due) {
        SCOPED_TRACE(due);
        Application::m_numUpdatesNeeded = due;
        // Grounded for the odd counts, so both kinds of step are covered: a grounded skater gets a
        // "transpose" before the rest of the step.
        lastSkater->m_grounded = due % 2 == 1;
        lastSkater->m_steps.clear();
        world->m_fadeInTime = 100.0f;
        world->Update();
        std::vector<std::string> expected;
        // The order within a step is fixed: pre, action, post, with the optional transpose ahead
        // of them. With two steps due and no ground contact, that is pre, action, post, pre,
        // action, post.
        for (int step = 0; step < due; ++step) {
            if (lastSkater->m_grounded)
                expected.push_back("transpose");
            for (const char* line : { "pre 33", "action 0.0333", "post 33" })
                expected.push_back(line);
        }
        // The controls are cleared once after the last step, and also when no step was due.
        // Clearing them between steps would show up here as an extra "reset".
        expected.push_back("reset");
        EXPECT_EQ(lastSkater->m_steps, expected);
        stepsRun += due;
        EXPECT_EQ(world->GetSkaterSteps(), stepsRun);
        // 100 - 33.3 = 66.7 whatever the number of steps: the clock moves once an update, not once
        // a step.
        EXPECT_NEAR(world->m_fadeInTime, 100.0f - 1000.0f / 30.0f, 0.01f) << "the fade clock runs without steps";
    }
}

// The level-of-detail area skips roads and background and falls back to
// the background; the current area comes from area volumes, then from the
// sidewalk probe's object, then -1.
TEST_F(WorldUpdate, FindsTheLevelOfDetailAreaAndTheCurrentArea)
{
    Level level;
    Scene volume;
    // This volume, not the ground of the east area, is what makes the current area 2.
    volume.node("inside", "", { 1000, 0, 0 }, { "area=east" })
        .mesh("inside", { Scene::Box({ -100, -100, 0 }, { 100, 100, 50 }) });
    // Areas are numbered in the order they are added: roads 0, west 1, east 2, hills 3. The cases
    // below count in these indices, so inserting an area shifts them.
    level.area("roads", "ROADS").scene(13, Ground(0, 0, 3000));
    level.area("west", "WEST").scene(13, Ground(-1000, 0, 500));
    level.area("east", "EAST").scene(13, Ground(1000, 0, 500)).scene(9, volume);
    level.area("hills", "BGND_hills").scene(13, Ground(0, 5000, 500));
    level.sky(Level::DefaultSky()).start("start_01", -1000, 0, 10);
    Load(level);
    // Belongs to area 3, so a current area of 3 can come from nowhere but the sidewalk probe.
    Surface hillside({ 0 }, 3);
    struct Case
    {
        vector3df at;
        const btCollisionObject* sidewalk;
        int lodArea, currentArea;
    };
    // At x -1000 the roads' box and the west's both hold the skater, and the roads are skipped,
    // which gives 1; with neither volume nor sidewalk the current area is -1. In the third case
    // the volume's area 2 wins over the sidewalk's 3. In the last, x 0 lies outside west, east and
    // the volume, so both answers fall back to 3.
    const Case cases[] = {
        { { -1000, 0, 0 }, nullptr, 1, -1 },
        { { 1000, 0, 3000 }, nullptr, 3, 2 }, // above the east box: background; within the volume's reach
        { { 1000, 0, 0 }, &hillside.object, 2, 2 },
        { { 0, 0, 0 }, &hillside.object, 3, 3 }, // only the roads' box: background
    };
    for (const Case& c : cases) {
        // The sum differs from case to case (-1000, 4000, 1000, 0), so it is enough to name the
        // one that failed.
        SCOPED_TRACE(c.at.X + c.at.Z);
        Stand(c.at);
        State().sidewalk = c.sidewalk;
        world->Update();
        EXPECT_EQ(world->m_lodArea, c.lodArea);
        // By the end of the update the previous area has caught up with the new one, so the next
        // update compares against where the skater was last.
        EXPECT_EQ(world->m_previousLodArea, c.lodArea);
        EXPECT_EQ(world->m_currentArea, c.currentArea);
    }
}

TEST_F(WorldUpdate, TheHighestPrioritySoundZoneWinsAndAnEqualOneKeepsTheFirst)
{
    Level level = TwoAreas();
    Scene zones;
    // All three zones share one box, so nothing but priority and order can decide between them.
    // "first" and "same" tie at 5.
    for (auto [name, sound, priority] : { std::tuple{ "low", "wind.wav", "2" }, std::tuple{ "first", "water.wav", "5" },
                                          std::tuple{ "same", "wind.wav", "5" } })
        zones
            .node(name, "", { -1000, 0, 0 },
                  { std::string("ambientsound=") + sound, std::string("soundpriority=") + priority })
            .mesh(name, { Scene::Box({ -100, -100, 0 }, { 100, 100, 100 }) });
    level.area("more", "MORE").scene(9, zones);
    Load(level);
    Stand({ -1000, 0, 0 });
    world->Update();
    ASSERT_NE(world->m_soundZone, nullptr);
    EXPECT_EQ(world->m_soundZone->soundPriority, 5);
    // The priority alone cannot tell the two zones of 5 apart; the water sound belongs to "first"
    // only.
    EXPECT_EQ(world->m_soundZone->ambientSound, sounds["water_wav"]);
    // Beyond the zones' boxes, so the zone found before must be let go instead of being kept.
    Stand({ 5000, 0, 0 });
    world->Update();
    EXPECT_EQ(world->m_soundZone, nullptr);
}

TEST_F(WorldUpdate, SwitchesZoneSoundsWithFadesAndPlaysTheCityWhenNoZoneSoundPlays)
{
    Load(TwoAreas());
    // Built by hand with nothing but the sound set, because UpdateSoundZone is called directly
    // here and no level zone takes part.
    ZoneInformation wind, water, windToo;
    wind.ambientSound = windToo.ambientSound = sounds["wind_wav"];
    water.ambientSound = sounds["water_wav"];
    const std::string city = Play("sfx_ambiance_city_wav", true);
    struct Case
    {
        const char* name;
        ZoneInformation* entered;
        ZoneInformation* left;
        std::vector<std::string> playing;
        std::vector<std::string> expected;
    };
    // A switch starts the new sound before it stops the old one, both with a fade of 3000. The two
    // switches differ only in whether the wind is in the playing set: if it is, the city stays
    // quiet; if not, the city starts as well. Zones are compared by sound, so going from wind to
    // windToo changes nothing.
    const Case cases[] = {
        { "the same silent zone restarts", &wind, &wind, {}, { Play("wind_wav", true, 3000) } },
        { "the same zone playing", &wind, &wind, { "wind_wav" }, {} },
        { "a switch", &water, &wind, { "wind_wav" }, { Play("water_wav", true, 3000), Stop("wind_wav", 3000) } },
        { "a switch between silent zones",
          &water,
          &wind,
          {},
          { Play("water_wav", true, 3000), Stop("wind_wav", 3000), city } },
        { "another zone of the same sound", &windToo, &wind, { "wind_wav" }, {} },
        { "into the open", nullptr, &wind, {}, { Stop("wind_wav", 3000), city } },
        { "the city already plays", nullptr, nullptr, { "sfx_ambiance_city_wav" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The playing set is rebuilt for each case, since it decides whether a zone's sound
        // restarts and whether the city joins in.
        host.m_sound.m_playing.clear();
        for (const std::string& name : c.playing)
            host.m_sound.m_playing.insert(sounds[name]);
        Sounds();
        world->UpdateSoundZone(c.entered, c.left);
        EXPECT_EQ(Sounds(), c.expected);
    }
}

TEST_F(WorldUpdate, TheFactoryFanPlaysInsideTheFactoryAndStopsOutside)
{
    Load(TwoAreas());
    // Area 1 is made the factory and the skater is put in it by hand. The first update still sees
    // area 1 when it decides on the fan, and starts it; once the area has become -1, the fan is
    // stopped.
    world->m_factoryInsideArea = 1;
    world->m_currentArea = 1;
    Sounds();
    world->Update(); // the current area moves to -1 (no volume)
    world->Update();
    // One update more than needed: a fan stopped again while already silent would add a line to
    // `seen`.
    world->Update();
    const std::vector<std::string> fan = { Play("industrial_fan_wav", true), Stop("industrial_fan_wav") };
    std::vector<std::string> seen;
    // Keeps the lines about the fan alone. The spaces around the id prevent a match inside a
    // longer number, as 1 would match in 12.
    for (const std::string& line : Sounds())
        if (line.find(" " + std::to_string(sounds["industrial_fan_wav"]) + " ") != std::string::npos)
            seen.push_back(line);
    EXPECT_EQ(seen, fan);
}

TEST_F(WorldUpdate, BillboardsFaceTheCamera)
{
    Load(TwoAreas());
    Application::m_numUpdatesNeeded = 0; // the chase camera stays where it is put
    world->m_activeCamera->GetCamera()->setPosition({ 0, 0, 0 });
    world->m_activeCamera->GetCamera()->updateAbsolutePosition(false);
    struct Case
    {
        vector3df at;
        bool full;
        quaternion expected;
    };
    // A quaternion holds the sine and cosine of half its angle. h serves for a quarter turn, sin
    // 45 = cos 45; q and c use 22.5 degrees for a turn of 45, q3 and c3 use 67.5 for one of 135.
    const float h = std::sqrt(0.5f);
    const float q = std::sin(float(M_PI) / 8), c = std::cos(float(M_PI) / 8);
    const float q3 = std::sin(3 * float(M_PI) / 8), c3 = std::cos(3 * float(M_PI) / 8);
    // With the camera at the origin, the turn about Z is minus the node's bearing. A node at (10,
    // 10) has a bearing of 45 degrees and turns by -45, hence -q and c; one at (-10, -10) has -135
    // and turns by 135, hence q3 and c3. The node straight above needs a turn about Y, which is
    // tested for the full kind.
    const Case cases[] = {
        { { 10, 0, 0 }, true, quaternion(0, 0, 0, 1) },       { { 0, 10, 0 }, true, quaternion(0, 0, -h, h) },
        { { 0, 0, 10 }, true, quaternion(0, h, 0, h) },       { { 10, 10, 0 }, false, quaternion(0, 0, -q, c) },
        { { -10, -10, 0 }, false, quaternion(0, 0, q3, c3) },
    };
    std::vector<engine::scene::ISceneNode*> nodes;
    for (const Case& k : cases) {
        auto* node = new engine::scene::CEmptySceneNode(-1);
        node->setPosition(k.at);
        // These nodes are attached to no scene graph, so their absolute positions have to be
        // brought up to date by hand.
        node->updateAbsolutePosition(false);
        (k.full ? world->m_billboard360Nodes : world->m_billboardNodes)[1].push_back(node);
        nodes.push_back(node);
    }
    // Placed where a visible node would make a quarter turn, so a rotation that is still the
    // identity proves it was passed over.
    auto* hidden = new engine::scene::CEmptySceneNode(-1);
    hidden->setPosition({ 0, 10, 0 });
    hidden->updateAbsolutePosition(false);
    hidden->setVisible(false);
    world->m_billboardNodes[1].push_back(hidden);
    nodes.push_back(hidden);

    world->Update();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const quaternion r = nodes[i]->getRotation();
        const quaternion& e = cases[i].expected;
        // Compared part by part, signs included. The negated quaternion describes the same
        // rotation but would fail here.
        EXPECT_NEAR(r.X, e.X, 1e-5f);
        EXPECT_NEAR(r.Y, e.Y, 1e-5f);
        EXPECT_NEAR(r.Z, e.Z, 1e-5f);
        EXPECT_NEAR(r.W, e.W, 1e-5f);
    }
    EXPECT_EQ(hidden->getRotation(), quaternion()) << "hidden nodes are left alone";
    // The world's lists hold bare pointers, so they are emptied before the nodes are dropped.
    world->m_billboard360Nodes[1].clear();
    world->m_billboardNodes[1].clear();
    for (engine::scene::ISceneNode* node : nodes)
        node->drop();
}

TEST_F(WorldUpdate, TheShadowFollowsTheSkaterAndTheArrowShowsOnlyForAGuidedChallenge)
{
    Load(TwoAreas());
    lastSkater->m_transform.setOrigin(btVector3(100, 200, 300));
    lastSkater->m_shadowPosition = vector3df(1, 2, 3);
    State().heightAboveSurface = 40.0f;
    world->Update();
    // The skater's origin plus the shadow offset, lowered by the height above the surface: 100 +
    // 1, 200 + 2, 300 + 3 - 40 = 263.
    EXPECT_EQ(world->m_shadow->GetPosition(), vector3df(101, 202, 263));
    // Without a guided challenge the arrow is parked at this height instead of following the view.
    EXPECT_EQ(world->m_arrow->GetPosition(), vector3df(0, 0, 10000));

    GuidedChallenge challenge;
    lastSkater->m_challenge = &challenge;
    Application::m_numUpdatesNeeded = 0; // the chase camera stays where it is put
    lastSkater->m_challengeNumber = 3;
    engine::scene::ICameraSceneNode* eye = world->m_chaseCamera->GetCamera();
    eye->setPosition({ 0, 0, 0 });
    eye->updateAbsolutePosition(false);
    eye->setTarget({ 0, 0, 0 }); // coinciding: no direction, never NaN
    // Twice unit length on purpose. The arrow rises by 0.1 of the reach, not 0.2, so the up vector
    // has to be normalised before use.
    eye->setUpVector({ 0, 0, 2 });
    world->Update();
    const float reach = world->m_chaseCamera->GetFocalLength() * 4.3f;
    // Eye and target coincide, so the view direction adds nothing and x and y stay exactly 0. A
    // division by the zero length would have made them NaN.
    EXPECT_EQ(world->m_arrow->GetPosition(), vector3df(0, 0, 0.1f * reach + 40.0f));
    lastSkater->m_challenge = nullptr;
}

TEST_F(WorldUpdate, FadeClocksStandUnderAMenuAndStretchInSlowMotion)
{
    Load(TwoAreas());
    const float step = 1000.0f / 30.0f;
    struct Case
    {
        const char* name;
        bool menu;
        float slowMotion;
        float fadeIn, fadeOut;
        float expectedIn, expectedOut;
    };
    // A running fade-in pins the fade-out at 0, which is why 300 and -1 both come out as 0. At a
    // factor of 0.4 the step is 33.3 / 0.4 = 83.3, so 500 becomes 416.7; at 0 there would be a
    // division by zero, and the clocks stand instead. A fade-in of 10 ends at -23.3 with the
    // fade-out at 0. Once both are below 0 they settle at -1.
    const Case cases[] = {
        { "a fade-in runs and holds the fade-out at 0", false, 1.0f, 500, 300, 500 - step, 0 },
        { "then the fade-out", false, 1.0f, -1, 300, -1, 300 - step },
        { "slow motion stretches", false, 0.4f, 500, -1, 500 - step / 0.4f, 0 },
        { "a factor of 0 stops the clocks", false, 0.0f, 500, -1, 500, -1 },
        { "a menu stops the clocks", true, 1.0f, 500, 300, 500, 300 },
        { "the end of a fade-in keeps the screen covered", false, 1.0f, 10, -1, 10 - step, 0 },
        { "both below 0 end", false, 1.0f, -5, -3, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::GetInstance().m_inGameMenuShown = c.menu;
        Application::GetInstance().m_slowMotion = c.slowMotion;
        world->m_fadeInTime = c.fadeIn;
        world->m_fadeOutTime = c.fadeOut;
        // Cleared before the update, so a true value afterwards must come from this case.
        world->m_fadesFinished = false;
        world->Update();
        EXPECT_NEAR(world->m_fadeInTime, c.expectedIn, 0.01f);
        EXPECT_NEAR(world->m_fadeOutTime, c.expectedOut, 0.01f);
        // True for the last case alone. In the one before, the fade-in is below 0 but the fade-out
        // stands at 0, which still counts as a fade.
        const bool over = c.expectedIn == -1.0f && c.expectedOut == -1.0f;
        EXPECT_EQ(world->m_fadesFinished, over);
        EXPECT_EQ(world->AllowsInput(), over) << "gameplay input waits for both fades";
    }
    // Application is shared by the tests, so a changed factor would outlive this one. The menu
    // flag needs no such reset, as the last case leaves it false.
    Application::GetInstance().m_slowMotion = 1.0f;
}

TEST_F(WorldUpdate, TheEndOfBothFadesStopsTheRisingHelicopter)
{
    Load(TwoAreas());
    // Set by hand, as the beach warp would. That warp also starts a fade back of 1000 ms, which
    // keeps the flag up; no fade is started here, so a single update is enough to end the rise.
    world->m_helicopterRising = true;
    Sounds();
    world->Update();
    EXPECT_FALSE(world->m_helicopterRising);
    const std::vector<std::string> sound = Sounds();
    EXPECT_NE(std::find(sound.begin(), sound.end(), Stop("sfx_rising_helicopter_wav")), sound.end());
}

// A career level whose NPC effect, placed at the origin, has its clips of
// one second each.
class NpcEffect : public WorldUpdate
{
protected:
    void SetUp() override
    {
        WorldUpdate::SetUp();
        packkit::AnimatedModelWriter effect;
        effect.node("fx").meshNode("root", "fx").meshNode("NPC_FX_silhouette", "fx");
        // The clips lie one after the other on a single timeline: the idle one from 0 to 1000, the
        // reappearance from 1000 to 2000.
        ASSERT_TRUE(
            effect.clip("npc_fx", 0, 1000).clip("npc_fx_reapare", 1000, 2000).write(folder.file("fx_npc.bdae")));
        // Has to come before Load, which creates the NPC effect for a career level.
        World::GetInstance().m_gameMode = World::MODE_CAREER;
        Load(TwoAreas());
        ASSERT_NE(world->m_npcFx, nullptr);
        // With the effect at the origin, the skater's x is his distance from it.
        world->m_npcFx->GetSceneNode()->setPosition({ 0, 0, 0 });
        world->m_npcFx->GetSceneNode()->updateAbsolutePosition(false);
        world->m_npcFxCount = 1;
    }
};

// Near the NPC effect its silhouette hides, far away it shows, at exactly
// 1000 units nothing changes; the effect goes past 50,000,000 squared units.
TEST_F(NpcEffect, ShowsItsSilhouetteFromAfarAndHidesFarAway)
{
    engine::scene::ISceneNode* silhouette = world->m_npcFx->GetSilhouette();
    ASSERT_NE(silhouette, nullptr);
    struct Case
    {
        float distance;
        bool silhouette, effect;
    };
    // The order matters, since the state carries over from case to case. At exactly 1000 the
    // silhouette stays hidden after 999 and stays shown after 1001. For the effect, 7072 squared
    // is 50,013,184 and past the limit, while 7000 squared is 49,000,000 and brings it back.
    const Case cases[] = {
        { 999, false, true }, { 1000, false, true }, { 1001, true, true },
        { 1000, true, true }, { 7072, true, false }, { 7000, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        State().position = vector3df(c.distance, 0, 0);
        world->Update();
        EXPECT_EQ(silhouette->isVisible(), c.silhouette);
        EXPECT_EQ(world->m_npcFx->GetSceneNode()->isVisible(), c.effect);
    }
    // The last case stands at 7000, yet the pointer is still set, so a value here does not mean
    // that the skater is near.
    EXPECT_EQ(world->m_npcFxInReach, world->m_npcFx);
}

// The skater's grind brings back the NPC in reach, whose effect then goes
// back to its idle clip once the reappearance has played; with none in
// reach nothing plays.
TEST_F(NpcEffect, TheNpcInReachPlaysTheClipTheSkaterAsksFor)
{
    State().position = vector3df(5000, 0, 0);
    world->Update();
    EXPECT_EQ(world->GetCurrentNPC(), nullptr) << "out of reach";
    EXPECT_STREQ(world->m_npcFx->GetCurrentAnimName(), "npc_fx");

    State().position = vector3df(100, 0, 0);
    world->Update();
    NPCFX* npc = world->GetCurrentNPC();
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_EQ(npc, world->m_npcFx);
    npc->SetAnim("npc_fx_reapare", false, 200, 1.0f);
    EXPECT_STREQ(world->m_npcFx->GetCurrentAnimName(), "npc_fx_reapare");
    engine::scene::ITimelineController* clip =
        AnimatedWorldObject::GetTimeline(world->m_npcFx->GetAnimatorSet(AnimatedWorldObject::CURRENT));
    ASSERT_NE(clip, nullptr);
    // Times count along the whole timeline, so the end of this clip is 2000 and not 1000. The jump
    // spares the test a second's worth of updates.
    clip->jumpTo(2000); // its end
    world->Update();
    EXPECT_STREQ(world->m_npcFx->GetCurrentAnimName(), "npc_fx");
}

TEST(NpcIcons, ShowTheProgressByteOfTheChallengeWhenItsGateIsSet)
{
    uint8_t progress[46] = {};
    struct Case
    {
        int challenge;
        std::vector<int> set;
        int expected;
    };
    // Challenge 1 is gated by byte 2 and reads its result from byte 3; challenge 11 does the same
    // with 22 and 24. With the gate clear the answer is -1 even if the result byte is set, as { 24
    // } shows. Challenge 2 has no gate, so an empty array gives 0 and byte 4 turns it into 1.
    // Numbers without an icon, such as 0 and 18, give -1.
    const Case cases[] = {
        { 1, {}, -1 },     { 1, { 1 }, -1 },     { 1, { 1, 2 }, 0 }, { 1, { 1, 2, 3 }, 1 }, { 2, {}, 0 },
        { 2, { 4 }, 1 },   { 11, { 24 }, -1 },   { 11, { 22 }, 0 },  { 11, { 22, 24 }, 1 }, { 16, { 37, 40 }, 1 },
        { 17, { 33 }, 1 }, { 18, { 1, 2 }, -1 }, { 0, {}, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenge);
        // Bytes set by the case before could open a gate in this one.
        std::fill(std::begin(progress), std::end(progress), 0);
        for (int byte : c.set)
            progress[byte] = 1;
        EXPECT_EQ(WorldManager::NpcIconAccomplished(c.challenge, progress), c.expected);
    }
    // Without progress data the answer is -1, the same as for a closed gate.
    EXPECT_EQ(WorldManager::NpcIconAccomplished(1, nullptr), -1);
}

TEST_F(WorldUpdate, AnUnknownAutomatNameKeepsTheRunningAutomat)
{
    Load(TwoAreas());
    packkit::AutomatAssembler automat("World");
    automat.State("idle");
    ASSERT_NE(testsupport::InstallAutomat(900, automat), nullptr);
    world->LoadAutomat(900, true);
    // Checked beforehand, so that the same depth after the failed start means the automat was
    // kept.
    ASSERT_EQ(world->AutomatDepth(), 1);
    testsupport::CaptureLog();
    // The unknown name is reported in the log and the start is given up, with the running automat
    // still on top.
    world->RunWorldAutomat("no_such_automat", true);
    EXPECT_EQ(testsupport::CapturedLog(), "ERROR: script: no automat to start (unknown name)\n");
    EXPECT_EQ(world->AutomatDepth(), 1);
    EXPECT_NE(world->TopAutomat(), nullptr);
}

// While recording the replay takes one frame an update, however many
// fixed steps ran; while playing, the skater is posed instead of stepped.
TEST_F(WorldUpdate, TheReplayRecordsOneFrameAnUpdateAndPlaybackPosesTheSkater)
{
    Load(TwoAreas());
    replay.SwitchState(ReplayManager::STATE_RECORDING);
    ASSERT_EQ(replay.GetState(), ReplayManager::STATE_RECORDING);
    // Taken as a base, so the check counts the frames added by these updates and does not depend
    // on where recording begins.
    const int first = replay.GetCurrentFrame();
    for (int due : { 0, 2, 1 }) {
        Application::m_numUpdatesNeeded = due;
        world->Update();
    }
    EXPECT_EQ(replay.GetCurrentFrame() - first, 3);
    replay.SwitchState(ReplayManager::STATE_STOPPED);

    replay.SwitchState(ReplayManager::STATE_PLAYING);
    // An ASSERT, since the checks below make sense only if playback has really started.
    ASSERT_EQ(replay.GetState(), ReplayManager::STATE_PLAYING);
    GuidedChallenge challenge;
    // A guided challenge would bring up the arrow in normal play, so its absence below is due to
    // the replay.
    lastSkater->m_challenge = &challenge;
    lastSkater->m_challengeNumber = 2;
    lastSkater->m_steps.clear();
    // Two steps are due, yet the log below shows the posing calls once and no pre, action or post.
    // The controls are still reset at the end.
    Application::m_numUpdatesNeeded = 2;
    const long stepsBefore = world->GetSkaterSteps();
    world->Update();
    EXPECT_EQ(lastSkater->m_steps, (std::vector<std::string>{ "ground", "rays 0.0333", "node", "reset" }));
    EXPECT_EQ(world->GetSkaterSteps(), stepsBefore) << "playback runs no step";
    EXPECT_EQ(world->m_arrow->GetPosition(), vector3df(0, 0, 10000)) << "no arrow in a replay";
    lastSkater->m_challenge = nullptr;
    replay.SwitchState(ReplayManager::STATE_STOPPED);
}

// Each update culls the static bodies afresh around the skater.
TEST_F(WorldUpdate, SwitchesOffTheBodiesFarFromTheSkater)
{
    Load(TwoAreas());
    // The checks below index the first body of both areas, so an empty list has to stop the test
    // here.
    ASSERT_EQ(world->m_areaBodies[0].size(), 1u);
    ASSERT_EQ(world->m_areaBodies[1].size(), 1u);
    btTransform start = btTransform::getIdentity();
    start.setOrigin(btVector3(-1000, 0, 10));
    // The culling is centred on this collision object, so neither Stand nor State().position would
    // do in its place.
    world->m_ghostObject->setWorldTransform(start); // where the skater's collision object stands
    world->Update();
    EXPECT_TRUE(world->m_areaBodies[0][0]->isActive()) << "the ground under the start";
    EXPECT_FALSE(world->m_areaBodies[1][0]->isActive());
}

} // namespace
} // namespace worldupdate
