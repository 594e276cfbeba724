// Loading a level step by step: what exists after each step, the counts of
// steps, the starting area, the roles, free ride and bad files.

#include "support/WorldLoadingFixture.h"

#include "Game/Camera/ChaseCamera.h"
#include "Game/Challenge/Challenge.h"
#include "Game/NPC/NPC.h"
#include "Game/NPC/NPCFX.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/LevelFileWalk.h"
#include "Game/World/MyBatchNode.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "RenderingEffects/Arrow.h"
#include "RenderingEffects/Shadow.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "support/CapturedLog.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <filesystem>
#include <sstream>

namespace {

using namespace worldloading;
using engine::scene::ISceneNode;

// Drives the level loader one numbered step at a time, or through whole loads, and compares what
// the world then holds with what the level files describe. Levels are written to a scratch folder
// and loaded from there; bad or missing files are judged by the captured messages and by what
// still stands afterwards. A load takes 13 steps plus two for each area. Some tests unload and
// load again in the same world, because a few values outlast an unload and alter the next load.
bool UnderRoot(WorldManager& world, const ISceneNode* node)
{
    return node && world.m_sceneManager && node->getParent() == world.m_sceneManager->getRootSceneNode();
}

// What exists of the level, as words in a fixed order.
std::string Snapshot(WorldManager& w, const ReplayManager& replay, const CControlManager& pad,
                     const CheatManager& cheats)
{
    std::ostringstream out;
    // Each word ends in a space, the last one too, so the expected rows must end in one as well.
    const auto word = [&out](bool on, const char* name) {
        if (on)
            out << name << ' ';
    };
    word(w.m_sceneManager && w.m_batchSceneManager, "managers");
    word(w.m_chaseCamera && w.m_animatedCamera && w.m_activeCamera, "cameras");
    word(w.m_collisionWorld, "collision");
    // Bodies are summed over all areas, and the word is left out while there are none.
    int bodies = 0;
    for (const auto& area : w.m_areaBodies)
        bodies += int(area.size());
    if (bodies)
        out << "bodies=" << bodies << ' ';
    word(w.m_sky, "sky");
    word(w.m_skater, "skater");
    word(w.m_areaInfoScene2[0] && w.m_areaBatch[0], "scenes0");
    word(w.m_areaInfoScene2[1] && w.m_areaBatch[1], "scenes1");
    word(w.m_lowResBatch && w.m_lowResBatch->isVisible(), "lowres");
    word(w.m_shadow && w.m_arrow, "shadow+arrow");
    word(w.m_npcFx, "npcfx");
    // The two characters count only while they hang under the root node. The word can therefore
    // vanish although the object still exists, as it does after step 15.
    word(w.m_npcGuy && UnderRoot(w, w.m_npcGuy->GetSceneNode()), "guy");
    word(w.m_npcGirl && UnderRoot(w, w.m_npcGirl->GetSceneNode()), "girl");
    // The speed effect has to exist and be hidden; a visible one would drop the word.
    word(w.m_sparkFx && w.m_speedEffect1 && !w.m_speedEffect1->GetSceneNode()->isVisible(), "effects");
    word(replay.GetState() == ReplayManager::STATE_RECORDING && cheats.IsEnabled(), "recording");
    // The second test keeps a null target from matching a null skater before either is there.
    word(pad.GetTarget() == w.m_skater && w.m_skater, "pad");
    word(w.m_loaded, "loaded");
    return out.str();
}

TEST_F(WorldLoadingTest, TwoAreasLoadInSeventeenStepsAndEachStepAddsItsPart)
{
    const std::string base = "managers cameras collision bodies=2 ";
    const std::string scenes = base + "sky skater scenes0 scenes1 ";
    const std::string attached = scenes + "lowres shadow+arrow npcfx ";
    // Row n is the state after step n. Bodies come one area at a time in steps 3 and 4, and the
    // scenes likewise in 7 and 8. Step 12 repeats the row before it because it places the arrow,
    // which no word shows. Step 15 takes both characters off the root, and the last step alone
    // marks the level loaded.
    const std::vector<std::string> rows = {
        "managers ",
        "managers cameras ",
        "managers cameras collision ",
        "managers cameras collision bodies=1 ",
        base,
        base + "sky ",
        base + "sky skater ",
        base + "sky skater scenes0 ",
        scenes,
        scenes + "lowres shadow+arrow ",
        attached,
        attached + "guy girl ",
        attached + "guy girl ",
        attached + "guy girl effects ",
        attached + "guy girl effects recording ",
        attached + "effects recording ",
        attached + "effects recording pad loaded ",
    };
    ASSERT_TRUE(TwoAreas().write(folder.path()));
    for (int step = 0; step < int(rows.size()); ++step) {
        // Reset each time, so that every step has to ask for the skipped drawing itself.
        world->m_skipDraw = false;
        world->LoadIncremental("./skateworld.array", step);
        EXPECT_TRUE(world->m_skipDraw) << step;
        EXPECT_EQ(Snapshot(*world, replay, pad, cheats), rows[step]) << "after step " << step;
    }
    EXPECT_EQ(world->m_areaCount, 2);
    // The skater is set up once in the whole load, at the named start.
    EXPECT_EQ(setups, (std::vector<std::string>{ "start_01" }));
    EXPECT_EQ(pad.GetCameraProxy(), world);
    EXPECT_EQ(lastSkater->m_settlings, 1);
    EXPECT_EQ(world->m_chaseCamera->GetCamera()->getParent(), world->m_sceneManager->getRootSceneNode());
    EXPECT_TRUE(UnderRoot(*world, lastSkater->GetSceneNode()));
    EXPECT_EQ(world->m_areas[1].name, "EAST");
}

// A guided challenge that runs through the load has its arrow placed
// before the first frame, as the update places it: 4.3 focal lengths along
// the camera's view, tilted by 0.1, 40 up.
TEST_F(WorldLoadingTest, AGuidedChallengesArrowIsPlacedBeforeTheFirstFrame)
{
    struct GuidedChallenge : Challenge
    {
        GuidedChallenge() : Challenge(KIND_GUIDED) { }
        bool IsCompleted() const override { return false; }
    } challenge;
    // Each of the two areas takes two steps, which puts the placement at step 12.
    constexpr int kPlacementStep = 2 * 2 + 8;
    // Stops just short of the placement: the skater and the chase camera exist by now, so the
    // challenge and the view can be set before the step that reads them.
    Load(TwoAreas(), kPlacementStep - 1);
    lastSkater->m_challenge = &challenge;
    lastSkater->m_challengeNumber = 0;
    lastSkater->m_arrowOrientation = engine::core::vector3df(0, 0, 90);
    engine::scene::ICameraSceneNode* eye = world->m_chaseCamera->GetCamera();
    eye->setPosition({ 10, 20, 30 });
    // Brings the absolute position up to date with the new one, since no frame is drawn here to do
    // it.
    eye->updateAbsolutePosition(false);
    eye->setTarget({ 10, 120, 30 });
    eye->setUpVector({ 0, 0, 1 });
    world->LoadIncremental("./skateworld.array", kPlacementStep);
    const float reach = world->m_chaseCamera->GetFocalLength() * 4.3f;
    // The camera looks along +Y from (10, 20, 30). The reach is therefore added to y, while z gets
    // a tenth of it and the 40 on top.
    EXPECT_EQ(world->m_arrow->GetPosition(), engine::core::vector3df(10, 20 + reach, 30 + 0.1f * reach + 40));
    EXPECT_FALSE(world->m_arrow->GetRotation() == engine::core::quaternion()) << "turned as the skater says";
    // The challenge is a local object, so the skater must not keep its address past the test.
    lastSkater->m_challenge = nullptr;
}

TEST_F(WorldLoadingTest, NoAreasLoadInThirteenStepsAndAnUnreadableListIsLogged)
{
    Level empty;
    empty.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    EXPECT_EQ(Load(empty), 13);
    EXPECT_TRUE(world->m_loaded);
    world->Unload();

    testsupport::CaptureLog();
    // The flag is checked before each step, which shows that the unload cleared it and that
    // nothing sets it before step 12.
    for (int step = 0; step <= 12; ++step) {
        EXPECT_FALSE(world->m_loaded) << step;
        world->LoadIncremental("./nowhere.array", step);
    }
    EXPECT_TRUE(world->m_loaded);
    // The scene files the test world lacks are reported on standard output
    // by the resource cache, whichever the step.
    const std::string log = testsupport::CapturedStreams().err;
    EXPECT_NE(log.find("nowhere.array"), std::string::npos) << log;
    EXPECT_EQ(world->m_sky, nullptr) << "the list names no sky";
    // Without a readable list there is no sky, but the skater does not depend on the list and is
    // still made.
    EXPECT_NE(world->m_skater, nullptr);
}

TEST_F(WorldLoadingTest, MissingFilesGiveEmptyScenesAndEveryStepCompletes)
{
    Level level;
    // One area has no descriptor at all; the other has one whose scene files do not exist. Both
    // still take their full share of steps, hence 17.
    level.missingArea("./gone.array");
    level.area("bare", "BARE").text(13, "./no_collision.bdae").text(9, "./no_info.bdae").text(5, "./no_batch.bdae");
    level.start("start_01", 0, 0, 0);
    testsupport::CaptureLog();
    EXPECT_EQ(Load(level), 17);
    // The two streams carry different reports: the missing descriptor is named on standard error,
    // the missing scenes by the resource cache on standard output.
    const testsupport::Printed printed = testsupport::CapturedStreams();
    EXPECT_NE(printed.err.find("gone.array"), std::string::npos) << printed.err;
    for (const char* file : { "./no_collision.bdae", "./no_info.bdae", "./no_batch.bdae" })
        EXPECT_NE(printed.out.find(std::string("- Error - File not found   -\n") + file + "\n"), std::string::npos)
            << file;
    for (int area : { 0, 1 }) {
        // Later code may walk these scenes without a null check, so a missing file must leave an
        // empty node and not a null pointer.
        ASSERT_NE(world->m_areaInfoScene2[area], nullptr);
        EXPECT_TRUE(world->m_areaInfoScene2[area]->getChildren().empty());
        EXPECT_NE(world->m_areaBatch[area], nullptr);
    }
}

// The skater's node sits at P; the area whose box holds P + (0, 0, 20),
// bounds inclusive, is where it starts; outside every box the background
// area as the last completed load recorded it.
TEST_F(WorldLoadingTest, TheStartingAreaHoldsTheSkaterOrIsTheBackground)
{
    Level level;
    // The large background box also covers the other two, and it stands between them in the list.
    // The order therefore decides who wins: west is met before it, east after it.
    level.area("west", "WEST").scene(13, Ground(-1000, 0, 500));
    level.area("hills", "BGND_hills").scene(13, Ground(0, 0, 5000));
    level.area("east", "EAST").scene(13, Ground(1000, 0, 500));
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    // On a first load no background is known yet, so the hills count like any other area and a
    // point outside every box gives -1. On the second load the hills are passed over while
    // searching and serve as the fallback, which turns 1 into 2 for the east corner and -1 into 1
    // for the point above the boxes.
    const struct
    {
        engine::core::vector3df at;
        int firstLoad;
        int secondLoad;
    } cases[] = {
        { { -1000, 0, -20 }, 0, 0 }, // the ground's height, raised by 20
        { { 1500, 500, -20 }, 1, 2 }, // a corner of the east box; the background holds it first
        { { 0, 3000, -20 }, 1, 1 },
        { { 0, 0, 500 }, -1, 1 }, // above every box
    };
    for (const auto& c : cases) {
        // The recorded background outlasts an unload, so each case needs a new manager for its
        // first load to be a true first.
        WorldManager::DestroyInstance();
        world = WorldManager::CreateInstance(&deviceScene);
        // The position has to be set before the load, which makes the skater and picks the area
        // from it.
        skaterAt = c.at;
        Load(level);
        EXPECT_EQ(world->m_lodArea, c.firstLoad) << c.at.X << ", " << c.at.Y << ", " << c.at.Z;
        EXPECT_EQ(world->m_previousLodArea, c.firstLoad);
        EXPECT_EQ(world->m_backgroundArea, 1);
        world->Unload();
        Load(level);
        EXPECT_EQ(world->m_lodArea, c.secondLoad) << c.at.X << ", " << c.at.Y << ", " << c.at.Z;
    }
}

TEST_F(WorldLoadingTest, RolesComeFromTheAreaNamesAndTheLaterAreaWins)
{
    Level level;
    // Areas are numbered in this order. Two names fit the factory role, 1 and 5, and two the
    // background, 3 and 4; the higher number is kept each time. "PARK" fits none.
    for (const char* name : { "LOMB_ROADS", "FCTYINS_A", "PPLTINS", "OLD_BGND", "NEW_BGND", "FCTYINS_B", "PARK" })
        level.area(name, name);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    EXPECT_EQ(world->m_roadsArea, 0);
    EXPECT_EQ(world->m_factoryInsideArea, 5);
    EXPECT_EQ(world->m_plantInsideArea, 2);
    EXPECT_EQ(world->m_backgroundArea, 4);
}

TEST_F(WorldLoadingTest, FreeRideHasEmptyCareerScenesAndNoNpcEffect)
{
    Scene career;
    career.node("npc_spot", "", { 0, 0, 0 }, { "NPC=7" });
    Level level;
    level.area("park", "PARK").scene(12, career);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    ASSERT_NE(world->m_npcFx, nullptr);
    // Shows first that the career scene has content outside free ride, so its emptiness below
    // comes from the mode and not from the file.
    EXPECT_FALSE(world->m_areaCareerScene[0]->getChildren().empty());
    EXPECT_EQ(world->m_areaCareerScene[0]->getParent(), world->m_sceneManager->getRootSceneNode());
    world->Unload();

    // The mode is read while loading, so it is changed between the unload and the next load.
    World::GetInstance().m_gameMode = World::MODE_FREE_RIDE;
    Load(level);
    EXPECT_EQ(world->m_npcFx, nullptr);
    ASSERT_NE(world->m_areaCareerScene[0], nullptr);
    EXPECT_TRUE(world->m_areaCareerScene[0]->getChildren().empty());
    EXPECT_NE(world->m_npcGuy, nullptr);
}

TEST_F(WorldLoadingTest, AnAreaNamedBackgroundGetsAnEmptyLowResolutionScene)
{
    Scene far;
    far.node("far").mesh("far", { Scene::Quad(-10, -10, 10, 10, 0) });
    Level level;
    // Both areas use the same scene, so only the name can explain why the first gets no segment
    // and keeps the unset box of -1.
    level.area("hills", "BGND_hills").scene(18, far);
    level.area("park", "PARK").scene(18, far);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    EXPECT_EQ(world->m_lowResSegment[0], nullptr);
    EXPECT_EQ(world->m_lowResBox[0].MinEdge, engine::core::vector3df(-1, -1, -1));
    EXPECT_NE(world->m_lowResSegment[1], nullptr);
}

// One area whose trigger file holds the writer's records.
Level ParkWithTriggers(const packkit::LevelFileWriter& triggers)
{
    Level level;
    level.area("park", "PARK").triggers(triggers);
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    return level;
}

// More than eight triggers: the rest are left out with an error.
TEST_F(WorldLoadingTest, AnAreaTakesEightTriggerObjects)
{
    packkit::LevelFileWriter triggers;
    // Nine records, one more than the slots. The message gives the full count found, and the first
    // eight must still fill every slot.
    for (int i = 0; i < 9; ++i) {
        packkit::LevelFileWriter::TriggerObject trigger;
        trigger.name = "door" + std::to_string(i);
        triggers.triggerObject(trigger);
    }
    testsupport::CaptureLog();
    Load(ParkWithTriggers(triggers));
    const std::string log = testsupport::CapturedStreams().err;
    EXPECT_NE(log.find("holds 9 trigger objects"), std::string::npos) << log;
    for (AnimatedTriggerObject* trigger : world->m_triggers[0])
        EXPECT_NE(trigger, nullptr);
}

// A trigger record cut short is named with its level file and its number
// there; the triggers around it stand, the one after it read whole.
TEST_F(WorldLoadingTest, ATriggerRecordCutShortIsNamedWithItsFileAndNumber)
{
    packkit::LevelFileWriter triggers;
    // A record of another kind comes first, so that a trigger's number in the file differs from
    // its slot in the area.
    triggers.placedObject({ "bench", {}, {}, {} });
    packkit::LevelFileWriter::TriggerObject door;
    door.name = "door";
    door.cornerB[0] = 10, door.cornerB[1] = 20, door.cornerB[2] = 30;
    triggers.triggerObject(door);
    // The record ends after the length 4 and the four letters of its name. It is the third record
    // of the file, counting from one with the bench included.
    triggers.record(LevelFileWalk::KIND_TRIGGER_OBJECT).int32(4).raw("gate");
    triggers.triggerObject(door);
    testsupport::CaptureLog();
    Load(ParkWithTriggers(triggers));
    const std::string log = testsupport::CapturedStreams().err;
    EXPECT_NE(log.find("ERROR: level file \"./park_triggers.gmap\": trigger record 3 cut short; the trigger has no "
                       "model, box or sounds\n"),
              std::string::npos)
        << log;
    AnimatedTriggerObject* const* slots = world->m_triggers[0];
    // Slots count triggers only: the cut one sits in slot 1 with an empty box, and the door after
    // it in slot 2 has its full corners. A reader that ran on past the short record would spoil
    // that last one.
    ASSERT_TRUE(slots[0] && slots[1] && slots[2]);
    EXPECT_EQ(slots[1]->GetBox().MaxEdge, engine::core::vector3df(0, 0, 0));
    EXPECT_EQ(slots[2]->GetBox().MaxEdge, engine::core::vector3df(10, 20, 30));
}

// The tutorial box is sought in the second area's information scene: only
// a "wonderland" area loaded after it finds it.
TEST_F(WorldLoadingTest, TheTutorialBoxNeedsTheSecondAreaLoaded)
{
    Scene info;
    info.node("tutoriel", "", { 100, 200, 300 });
    // With "wonderland" first, the second area has not been loaded when the box is sought, and it
    // is the school in any case. With "wonderland" last, the second area is the lessons one, whose
    // scene holds the node.
    for (bool wonderlandFirst : { true, false }) {
        Level level;
        if (wonderlandFirst)
            level.area("wonderland", "WONDER");
        level.area("school", "SCHOOL");
        level.area("lessons", "LESSONS").scene(9, info);
        if (!wonderlandFirst)
            level.area("wonderland", "WONDER");
        level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
        Load(level);
        if (wonderlandFirst) {
            EXPECT_EQ(world->m_tutorialBox, nullptr);
        } else {
            ASSERT_NE(world->m_tutorialBox, nullptr);
            // The box reaches 700 from the node on each axis: 100 - 700 = -600 and 100 + 700 = 800
            // in x.
            EXPECT_EQ(world->m_tutorialBox->MinEdge, engine::core::vector3df(-600, -500, -400));
            EXPECT_EQ(world->m_tutorialBox->MaxEdge, engine::core::vector3df(800, 900, 1000));
        }
        world->Unload();
    }
}

TEST_F(WorldLoadingTest, ALongDescriptorNameIsKeptWhole)
{
    // The stem is 301 characters long, 309 with "./" and ".array", so a short fixed buffer would
    // cut it. Splitting it at a slash keeps each part within the 255 characters that common file
    // systems allow for a name.
    const std::string stem = std::string(150, 'a') + "/" + std::string(150, 'b');
    // The descriptor lies in a subfolder, which has to exist before the level is written.
    std::filesystem::create_directory(folder.path() + "/" + std::string(150, 'a'));
    Level level;
    level.area(stem, "LONG").scene(13, Ground(0, 0, 100));
    level.sky(Level::DefaultSky()).start("start_01", 0, 0, 0);
    Load(level);
    EXPECT_EQ(world->m_areaFiles[0], "./" + stem + ".array");
    EXPECT_EQ(world->m_areas[0].name, "LONG");
    // The body shows that the descriptor was really opened under its long name and not just
    // remembered.
    EXPECT_EQ(world->m_areaBodies[0].size(), 1u);
}

} // namespace
