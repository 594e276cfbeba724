// Unloading after any step, loading again, a load started over a loaded
// world, destroying a loaded world, and the world's replay part.

#include "support/WorldLoadingFixture.h"

#include "Game/NPC/NPCFX.h"
#include "Game/World/Collectable.h"
#include "Game/Menus/HudMenu.h"
#include "IO/DataStream/BufferStream.h"
#include "scene/ISceneManager.h"
#include "support/FakeReplayable.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace {

using namespace worldloading;

int BodyCount(const WorldManager& world)
{
    int bodies = 0;
    for (const auto& area : world.m_areaBodies)
        bodies += int(area.size());
    return bodies;
}

// Two frames recorded, then played back from the start: the last frame
// applied.
void RecordTwoFramesAndPlay(ReplayManager& replay)
{
    replay.update(0.1);
    replay.update(0.1);
    replay.SwitchState(ReplayManager::STATE_STOPPED);
    replay.SwitchState(ReplayManager::STATE_PLAYING);
    replay.update(0.0);
}

TEST_F(WorldLoadingTest, UnloadAfterAnyStepLeavesNothingAndTheNextLoadStartsAgain)
{
    ASSERT_TRUE(TwoAreas().write(folder.path()));
    for (int last = 0; last <= 16; ++last) {
        for (int step = 0; step <= last; ++step)
            world->LoadIncremental("./skateworld.array", step);
        world->m_challengeNpcFx = world->m_npcFx;
        world->Unload();
        EXPECT_FALSE(world->HoldsLevel()) << "after step " << last;
        EXPECT_EQ(world->m_challengeNpcFx, nullptr);
        EXPECT_EQ(world->m_skater, nullptr);
        EXPECT_FALSE(world->m_loaded);
        EXPECT_EQ(world->m_loadStep, 0);
        EXPECT_EQ(replay.GetState(), ReplayManager::STATE_STOPPED);
        EXPECT_FALSE(cheats.IsEnabled());
        EXPECT_EQ(pad.GetTarget(), nullptr);
    }
}

TEST_F(WorldLoadingTest, ASecondLoadHasNewSceneManagersAndTheSameCounts)
{
    Load(TwoAreas());
    const engine::scene::ISceneManager* first = world->m_sceneManager;
    const size_t children = world->m_sceneManager->getRootSceneNode()->getChildren().getSize();
    const int bodies = BodyCount(*world);
    world->Unload();
    EXPECT_EQ(Load(TwoAreas()), 17);
    EXPECT_NE(world->m_sceneManager, nullptr);
    EXPECT_NE(world->m_sceneManager, first);
    EXPECT_EQ(world->m_sceneManager->getRootSceneNode()->getChildren().getSize(), children);
    EXPECT_EQ(BodyCount(*world), bodies);
    EXPECT_EQ(world->m_segmentCount, 2) << "the two low-resolution segments";
}

// Step 0 over a loaded or half-loaded world unloads it first; destroying a
// loaded world unloads it (the sanitizers see what would leak).
TEST_F(WorldLoadingTest, ALoadOverALoadedWorldAndDestroyingOneUnloadFirst)
{
    Load(TwoAreas(), 8);
    Load(TwoAreas());
    EXPECT_EQ(BodyCount(*world), 2);
    world->LoadIncremental("./skateworld.array", 0);
    EXPECT_EQ(world->m_collisionWorld, nullptr);
    EXPECT_EQ(world->m_skater, nullptr);
    Load(TwoAreas());
    WorldManager::DestroyInstance();
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_STOPPED);
    world = WorldManager::CreateInstance(&deviceScene);
}

// Frames hold the chase camera's 40 bytes, the world's 8 and then the
// sound manager's slice, in that order.
TEST_F(WorldLoadingTest, TheReplayFrameIsTheCameraTheWorldAndTheSound)
{
    struct SoundWithSlice : RecordingSoundManager
    {
        IReplayable* GetReplayPart() override { return &slice; }
        testsupport::FakeReplayable slice{ 48, true };
    };
    SoundWithSlice sound;
    Load(TwoAreas());
    EXPECT_EQ(replay.GetHeader().m_frameSize, 48) << "camera and world; the recording sound manager has no slice";
    world->Unload();

    struct SoundHost : FakeScriptHost
    {
        ISoundManager* GetSoundManager() override { return sound; }
        ISoundManager* sound = nullptr;
    } soundHost;
    soundHost.sound = &sound;
    Load(TwoAreas());
    EXPECT_EQ(replay.GetHeader().m_frameSize, 96);
    RecordTwoFramesAndPlay(replay);
    EXPECT_FALSE(sound.slice.reads.empty()) << "the last slice is the sound's";
    for (int stamp : sound.slice.reads)
        EXPECT_GE(stamp, 0);
    world->Unload();
    SkateScriptWrapper::SetHost(&host);
}

// Leaving the game from the replay viewer unloads the level while the
// replay plays: playback ends with its participants still there (the last
// frame applied, each leaving playback), and no frame is read into none.
TEST_F(WorldLoadingTest, UnloadingDuringPlaybackEndsItWithItsParticipants)
{
    struct SoundWithSlice : RecordingSoundManager
    {
        IReplayable* GetReplayPart() override { return &slice; }
        testsupport::FakeReplayable slice{ 48, true };
    } sound;
    struct SoundHost : FakeScriptHost
    {
        ISoundManager* GetSoundManager() override { return sound; }
        ISoundManager* sound = nullptr;
    } soundHost;
    soundHost.sound = &sound;
    SkateScriptWrapper::SetHost(&soundHost);
    Load(TwoAreas());
    RecordTwoFramesAndPlay(replay);
    const size_t reads = sound.slice.reads.size();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    world->Unload();
    const std::string log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(sound.slice.exits, 1);
    EXPECT_GT(sound.slice.reads.size(), reads) << "the last frame applied";
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_STOPPED);
    SkateScriptWrapper::SetHost(&host);
}

// Quitting from the replay view with its playback paused stops the replay
// silently as well.
TEST_F(WorldLoadingTest, UnloadingDuringPausedPlaybackStopsTheReplaySilently)
{
    Load(TwoAreas());
    RecordTwoFramesAndPlay(replay);
    replay.SwitchState(ReplayManager::STATE_PAUSED);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    world->Unload();
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "");
    EXPECT_EQ(replay.GetState(), ReplayManager::STATE_STOPPED);
}

// The mask: bit i is the i-th collectable collected in the current area;
// playing it back collects and restores them there.
TEST_F(WorldLoadingTest, TheWorldsSliceCarriesTheCollectedCollectables)
{
    world->m_currentArea = 2;
    for (int i = 0; i < 3; ++i)
        world->m_collectables.push_back(new Collectable("./collect_deck.bdae"));
    world->m_collectables[0]->SetCollected(false, 2);
    world->m_collectables[2]->SetCollected(false, 2);
    world->m_collectables[2]->SetCollected(true, 2);
    EXPECT_EQ(world->CalculateReplaySize(), 8);
    uint8_t recorded[8] = {};
    BufferStream frame(Stream::MODE_WRITE, 8, recorded);
    world->UpdateRecordReplay(frame);
    EXPECT_EQ(recorded[0], 0b110) << "the second never shown in area 2, the third collected";

    uint8_t played[8] = { 0b001 };
    BufferStream in(Stream::MODE_READ, 8, played);
    world->UpdatePlaybackReplay(in);
    EXPECT_TRUE(world->m_collectables[0]->GetSlot(2)->m_collected);
    EXPECT_FALSE(world->m_collectables[1]->GetSlot(2)->m_collected);
    EXPECT_FALSE(world->m_collectables[2]->GetSlot(2)->m_collected);
    EXPECT_TRUE(world->m_collectables[2]->GetSlot(3)->m_collected) << "other areas untouched";
    world->Unload();
}

} // namespace
