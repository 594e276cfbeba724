/*
 * Builds skaters from prepared profiles, settings and stored files and checks the state they come
 * up with. What a case varies is set before Make, because the constructor reads it: the profiles,
 * the stance in World, the static gear choice, the saved configuration and the automat registry.
 * Tests that build more than one skater destroy the old one first. A few go on to call InitPhysic
 * or AssembleSkateboard on the finished skater, and the log is captured where a missing resource
 * should be reported.
 */
#include "Data/Settings/SkaterConfiguration.h"
#include "EventManager/IEvent.h"
#include "Game/Skate/Skateboard.h"
#include "support/CapturedLog.h"
#include "support/SkaterFixture.h"
#include "packkit/AutomatAssembler.h"
#include "support/TestResourceRegistry.h"
#include "scene/ISceneNode.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <fstream>
#include <iterator>

namespace skatertest {
namespace {

using Stats = packkit::SkaterFilesWriter::Stats;

Stats All(int32_t value)
{
    return Stats{ value, value, value, value, value, value, value, value };
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk, so two reads can be compared exactly. A
    // file that cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(SkaterTest, StatisticsFollowTheSummedProfilesWithIntegerTruncationAndACap)
{
    struct Case
    {
        const char* what;
        Stats character, deck, trucks, wheels;
        int jump, speed, jumpHeight, landing, trickScale, balance, recover;
        int speedLevels[5];
        float firstJumpValue;
    };
    // The values fit a straight line between sums 2 and 8. Jump goes from 85 to 120, so sum 3
    // gives 85 + 35 / 6 = 90.83, stored as 90; jump height gives 96.67, stored as 96. The first
    // jump value is 1.8 times the truncated jump: 90 gives 162. Four profiles at 3 sum to 12 but
    // count as 8. The recover values fall as the sum rises, from 120 to 30.
    const Case cases[] = {
        { "all sums 2",
          All(2),
          All(0),
          All(0),
          All(0),
          85,
          85,
          90,
          400,
          85,
          240,
          120,
          { 85, 240, 272, 323, 680 },
          153 },
        { "s0 = 3 truncates",
          Stats{ 3, 2, 2, 2, 2, 2, 2, 2 },
          All(0),
          All(0),
          All(0),
          90,
          85,
          96,
          400,
          85,
          240,
          120,
          { 85, 240, 272, 323, 680 },
          162 },
        { "four profiles at 3 cap at 8",
          All(3),
          All(3),
          All(3),
          All(3),
          120,
          120,
          130,
          500,
          110,
          320,
          30,
          { 120, 339, 384, 456, 960 },
          216 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Character, deck, trucks and wheels are summed per statistic, so the order of the four
        // does not change the result.
        files.profiles = { { c.character }, { c.deck }, { c.trucks }, { c.wheels } };
        Skater& skater = Make();
        EXPECT_EQ(skater.m_statJump, c.jump);
        EXPECT_EQ(skater.m_statSpeed, c.speed);
        EXPECT_EQ(skater.m_statJumpHeight, c.jumpHeight);
        EXPECT_EQ(skater.m_statLanding, c.landing);
        EXPECT_EQ(skater.m_trickScale, c.trickScale);
        EXPECT_EQ(skater.m_statBalance, c.balance);
        EXPECT_EQ(skater.m_statRecover5, c.recover);
        EXPECT_EQ(skater.m_statRecover7, c.recover);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(skater.m_maxSpeedLevels[i], c.speedLevels[i]) << i;
        EXPECT_EQ(skater.m_jumpStatValues[0], c.firstJumpValue);
        EXPECT_FLOAT_EQ(skater.m_landingScale, c.landing / 1000.0f);
        m_skater.reset();
    }
}

TEST_F(SkaterTest, ConstructionPlacesTheSkaterAndSetsTheDefaultsLaterStepsUse)
{
    Skater& skater = Make();
    EXPECT_EQ(skater.GetPosition(), engine::core::vector3df(100.0f, 200.0f, 0.0f));
    const btTransform ghost = m_world.ghost()->getWorldTransform();
    EXPECT_EQ(ghost.getOrigin(), btVector3(100.0f, 200.0f, 0.0f));
    EXPECT_TRUE(ghost.getBasis() == btMatrix3x3::getIdentity()) << "an up axis of z turns nothing";
    EXPECT_STREQ(skater.m_spawnFile, "./wonderland.gmap");
    EXPECT_STREQ(skater.m_spawnName, "Skater_01_Position");
    EXPECT_EQ(skater.m_jumpTimer, -1.0f);
    EXPECT_EQ(skater.m_frontWallDistance, -1.0f);
    EXPECT_EQ(skater.m_groundContactFraction, 0.095f);
    // The ray start equals the ghost's origin, which shows that the ghost is placed before the
    // constructor probes. The other way round, the probe would start from a stale position.
    EXPECT_EQ(skater.m_rayFrom[0], ghost.getOrigin()) << "the constructor probes from where it stands";
    EXPECT_EQ(skater.m_speedConstA, 220);
    EXPECT_EQ(skater.m_physicsBlendB, 0.3f);
    EXPECT_EQ(skater.m_bailTurnFriction, 1250.0f);
    // A tag of -1 means that no sidewalk gate is active; 0 would already make SetAnim refuse or
    // keep requests.
    EXPECT_EQ(skater.m_sidewalkAnim.tag, -1);
    EXPECT_EQ(skater.m_unlockedItems.capacity(), 8u);
    EXPECT_EQ(skater.CalculateReplaySize(), 137);
    EXPECT_EQ(skater.GetSkateboard()->GetSceneNode()->getParent(), skater.GetSceneNode());
    EXPECT_EQ(skater.GetCinematicObject()->GetSceneNode()->getParent(), skater.GetSceneNode());
    EXPECT_FALSE(skater.GetCinematicObject()->GetSceneNode()->isVisible());
}

TEST_F(SkaterTest, InitPhysicKeepsTheSpeedOnlyWhereTheWarpZoneSaysSo)
{
    Skater& skater = Make();
    for (bool keeps : { true, false }) {
        // The values are set anew in each round because InitPhysic clears them. Velocity and
        // control updates go to zero in both rounds; the speed and the target speed survive when
        // the world says the state is kept.
        skater.m_speed = 5.0f;
        skater.m_targetSpeed = 6.0f;
        skater.m_velocity = btVector3(1, 2, 3);
        skater.m_controlUpdate[4] = 1;
        m_skaterWorld.keepsSkaterState = keeps;
        skater.InitPhysic();
        EXPECT_EQ(skater.m_speed, keeps ? 5.0f : 0.0f) << keeps;
        EXPECT_EQ(skater.m_targetSpeed, keeps ? 6.0f : 0.0f) << keeps;
        EXPECT_EQ(skater.m_velocity, btVector3(0, 0, 0));
        EXPECT_EQ(skater.m_controlUpdate[4], 0);
    }
}

TEST_F(SkaterTest, RunsTheBaseAutomatWhenTheRegistryHasIt)
{
    // The fixture must not supply an automat here, so that the first skater finds none. It still
    // has to be built, with an automat depth of 0 and an error in the log.
    withBaseAutomat = false;
    testsupport::CaptureLog();
    EXPECT_EQ(Make().AutomatDepth(), 0) << "no registry: nothing to run, and nothing stopped";
    EXPECT_NE(testsupport::CapturedLog().find("ERROR: Skater: no automat \"player.graphml\"; the skater runs none\n"),
              std::string::npos);
    m_skater.reset();

    // One state is enough, as the depth just counts the running automat. The name under which it
    // is added, player.graphml, has to match the one in the error message above.
    packkit::AutomatAssembler automat("player");
    automat.State("entry");
    TestResourceRegistry registry;
    registry.Add("player_graphml", "player.graphml", automat.Build());
    ASSERT_TRUE(registry.Install());
    EXPECT_EQ(Make().AutomatDepth(), 1);
}

TEST_F(SkaterTest, CountersExistForEveryChallengeOnly)
{
    Skater& skater = Make();
    // Valid indices run from 0 to kUnlockFlagCount - 1. Outside that range the result is a null
    // pointer, so callers have to test it before they count.
    EXPECT_NE(skater.GlowCount(0), nullptr);
    EXPECT_NE(skater.GlowCount(Skater::kUnlockFlagCount - 1), nullptr);
    EXPECT_EQ(skater.GlowCount(Skater::kUnlockFlagCount), nullptr);
    EXPECT_EQ(skater.GlowCount(-1), nullptr);
    EXPECT_NE(skater.PartCount(0), nullptr);
    EXPECT_EQ(skater.PartCount(-1), nullptr);
}

TEST_F(SkaterTest, HearsItsInputEventsWhileItLives)
{
    const IEvent probe(70);
    Make();
    m_bus.raise(probe);
    // A count of exactly 1 also rules out attaching twice for one id. After the reset it must be
    // 0, or the bus would go on calling a destroyed skater.
    for (int id : Skater::kHeardEvents)
        EXPECT_EQ(m_bus.getReceiverCount(id), 1) << id;
    m_skater.reset();
    m_bus.raise(probe);
    for (int id : Skater::kHeardEvents)
        EXPECT_EQ(m_bus.getReceiverCount(id), 0) << id;
}

TEST_F(SkaterTest, StartsInTheStanceTheMenuChose)
{
    for (bool goofy : { true, false }) {
        SCOPED_TRACE(goofy);
        // The stance is read during construction, so it has to be set before Make. Goofy shows the
        // second node in place of the first and mirrors the root by an X scale of -1.
        World::GetInstance().m_goofy = goofy;
        Skater& skater = Make();
        EXPECT_EQ(skater.m_isGoofy, goofy);
        EXPECT_EQ(skater.m_skaterNode->isVisible(), !goofy);
        EXPECT_EQ(skater.m_skaterGoofyNode->isVisible(), goofy);
        EXPECT_EQ(skater.m_rootNode->getScale().X, goofy ? -1.0f : 1.0f);
        EXPECT_EQ(skater.GetSkateboard()->IsGoofy(), goofy);
        m_skater.reset();
    }
}

TEST_F(SkaterTest, ReadsAStoredConfigurationBackWithoutOverwritingIt)
{
    SkaterConfiguration stored;
    stored.m_unlockFlags[5] = 1;
    stored.m_bestScore = 1234;
    stored.m_tutorialDone = 1;
    ASSERT_TRUE(stored.Save(GetSkaterResource(0)->m_saveFile));
    // Taken after Save and before Make, so the comparison at the end catches any write the
    // constructor makes to a configuration it could load.
    const std::string before = ReadFile(SaveFile());

    Skater& skater = Make();
    EXPECT_EQ(skater.m_bestScore, 1234);
    EXPECT_TRUE(skater.m_unlockFlags[5]);
    EXPECT_TRUE(skater.m_firstWin);
    EXPECT_TRUE(skater.m_tutorialSaved);
    EXPECT_EQ(ReadFile(SaveFile()), before);
}

TEST_F(SkaterTest, SavesTheDefaultConfigurationWhenNoneIsStored)
{
    // The second object loads what the constructor wrote; with no file on disk its Load would have
    // nothing to read.
    Skater& skater = Make();
    EXPECT_EQ(skater.m_bestScore, 0);
    SkaterConfiguration saved;
    EXPECT_TRUE(saved.Load(GetSkaterResource(0)->m_saveFile));
}

TEST_F(SkaterTest, DressesTheBoardInTheChosenPartsAndKeepsATextureWhosePartIsMissing)
{
    // Deck 1 exists in its library and wheel 7 does not, so one construction covers both outcomes.
    // Slot 2 stays null because no wheel texture was set before the failed lookup.
    Skater::m_savedgear.deck = 1;
    Skater::m_savedgear.wheels = 7;
    testsupport::CaptureLog();
    Skater& skater = Make();
    EXPECT_EQ("ERROR: Skateboard: no part 7 in \"./SkateboardWheelLibrary.gmap\"; the texture stays\n",
              testsupport::CapturedLog());
    const Skateboard& board = *skater.GetSkateboard();
    ASSERT_NE(board.GetPartTexture(0), nullptr);
    EXPECT_NE(board.GetPartTexture(0)->getName().find("deck_b.tga"), std::string::npos);
    EXPECT_NE(board.GetPartTexture(1), nullptr);
    EXPECT_EQ(board.GetPartTexture(2), nullptr) << "wheel 7 is not in the library";

    // Changing the saved gear does nothing until AssembleSkateboard takes it over into m_gear. The
    // capture is started again so that the log holds just the one message of this second pass.
    Skater::m_savedgear.deck = 0;
    testsupport::CaptureLog();
    skater.AssembleSkateboard();
    EXPECT_EQ("ERROR: Skateboard: no part 7 in \"./SkateboardWheelLibrary.gmap\"; the texture stays\n",
              testsupport::CapturedLog());
    ASSERT_NE(board.GetPartTexture(0), nullptr);
    EXPECT_NE(board.GetPartTexture(0)->getName().find("deck_a.tga"), std::string::npos);
    EXPECT_EQ(skater.m_gear.deck, 0);
    // Searching the driver's whole list shows that the replaced texture is really released. If it
    // stayed, each change of parts would use up more texture memory.
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    for (engine::u32 i = 0; i < driver->getTextureCount(); ++i)
        EXPECT_EQ(driver->getTextureByIndex(i)->getName().find("deck_b.tga"), std::string::npos)
            << "the part taken off leaves the driver";
}

} // namespace
} // namespace skatertest
