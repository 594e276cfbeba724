/*
 * Checks what a skater answers about its orientation, movement and speed, and that its replay
 * state survives a round trip. Record() and Play() turn the skater into a byte slice and back, and
 * several tests patch single values at fixed offsets to see what playback makes of them. The pose
 * lives in the world's ghost object, which the tests set and read directly, while heading, facing
 * and stance are the skater's own. The last test sends the same state through the replay manager,
 * together with the skateboard.
 */
#include "Game/Replay/ReplaySliceBytes.h"
#include "Game/World/colObjectProperty.h"
#include "IO/DataStream/BufferStream.h"
#include "Game/Skate/Skateboard.h"
#include "support/CapturedLog.h"
#include "support/SkaterFixture.h"
#include "scene/ISceneNode.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <limits>
#include <vector>

namespace skatertest {
namespace {

// The length is taken before rewinding, and the bytes are copied out because the stream is local
// to this function.
std::vector<uint8_t> Record(const Skater& skater)
{
    BufferStream out;
    skater.UpdateRecordReplay(out);
    const int length = out.Length();
    out.Seek(0, Stream::SEEK_FROM_START);
    const uint8_t* bytes = out.GetPtr();
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Takes the slice by value, so the stream works on a copy that lives until playback returns and
// the caller's bytes stay fit for comparing.
void Play(Skater& skater, std::vector<uint8_t> slice)
{
    BufferStream in(Stream::MODE_READ, static_cast<int>(slice.size()), slice.data());
    skater.UpdatePlaybackReplay(in);
}

TEST(SkaterOrientation, EulerAnglesOfRotations)
{
    struct Case
    {
        const char* what;
        btQuaternion q;
        float x, y, z;
    };
    // In the gimbal row x*z - y*w is 0.25 + 0.25 = 0.5, the largest value a unit quaternion can
    // give. There Y stands at a right angle and X and Z turn about the same axis, so the split
    // between them is a convention: X is 0 and Z takes the whole turn.
    const Case cases[] = {
        { "identity", btQuaternion(0, 0, 0, 1), 0.0f, 0.0f, 180.0f },
        { "gimbal t = 0.5", btQuaternion(0.5f, -0.5f, 0.5f, 0.5f), 0.0f, -90.0f, 270.0f },
        { "heading 90", btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), 0.0f, 0.0f, -90.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::core::vector3df angles = Skater::GetTargetOrientation(c.q);
        EXPECT_NEAR(angles.X, c.x, 1e-3);
        EXPECT_NEAR(angles.Y, c.y, 1e-3);
        // Adding 360 before the remainder makes equal headings compare equal: -90 and 270 both
        // become 270. The expected headings, 180 and 270, lie far from the wrap at 0, where a tiny
        // error would look like a full turn.
        EXPECT_NEAR(std::fmod(angles.Z + 360.0f, 360.0f), std::fmod(c.z + 360.0f, 360.0f), 1e-3);
    }
}

TEST_F(SkaterTest, TargetAnswersComeFromTheGhostAndTheSkatersFields)
{
    Skater& skater = Make();
    btTransform turned;
    turned.setIdentity();
    turned.setRotation(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI));
    m_world.ghost()->setWorldTransform(turned);
    const engine::core::vector3df front = skater.GetFront();
    // The front is a row of the basis, not a column. The quarter turn tells them apart: row 1 is
    // about (1, 0, 0), column 1 about (-1, 0, 0).
    const btVector3 row1 = turned.getBasis()[1];
    EXPECT_EQ(front, engine::core::vector3df(row1.x(), row1.y(), row1.z()));
    const btVector3 row0 = turned.getBasis()[0];
    EXPECT_EQ(skater.GetRight(), engine::core::vector3df(row0.x(), row0.y(), row0.z()));
    skater.m_velocity = btVector3(1, 2, 3);
    EXPECT_EQ(skater.GetTargetVelocity(), engine::core::vector3df(1, 2, 3));
    skater.SetOffset(engine::core::vector3df(4, 5, 6));
    EXPECT_EQ(skater.GetOffset(), engine::core::vector3df(4, 5, 6));
    skater.ResetOffset();
    EXPECT_EQ(skater.GetOffset(), engine::core::vector3df(0, 0, 0));
    EXPECT_EQ(skater._GetType(), -1);
    EXPECT_EQ(skater.GetType(), 1);
}

TEST_F(SkaterTest, SpeedIsHalvedOnGrassUnlessBalancing)
{
    Skater& skater = Make();
    btCollisionObject grass;
    colObjectProperty property;
    property.m_tags = { 23 };
    grass.setUserPointer(&property);
    skater.m_rayObject[0] = &grass;
    // Close enough to count as standing on the grass; the 0.5 further down is not, and gives the
    // full speed although the object is still grass.
    skater.m_rayFraction[0] = 0.05f;
    skater.m_speed = 300.0f;
    EXPECT_EQ(skater.GetSpeed(), 150.0f);
    skater.m_isManual = true;
    EXPECT_EQ(skater.GetSpeed(), 300.0f);
    skater.m_isManual = false;
    skater.m_rayFraction[0] = 0.5f;
    EXPECT_EQ(skater.GetSpeed(), 300.0f) << "off the ground";
    // The object is a local of this test while the skater belongs to the fixture, so the pointer
    // must not outlive the body.
    skater.m_rayObject[0] = nullptr;
}

TEST_F(SkaterTest, SliceHoldsThePoseAtItsOffsetsAndPlaysBack)
{
    Skater& skater = Make();
    btTransform pose;
    pose.setIdentity();
    pose.setRotation(btQuaternion(btVector3(0, 0, 1), 0.5f));
    pose.setOrigin(btVector3(10, 20, 30));
    m_world.ghost()->setWorldTransform(pose);
    skater.SetHeading(0.5f);
    skater.ChangeFacing();
    const std::vector<uint8_t> slice = Record(skater);
    ASSERT_EQ(slice.size(), 137u);
    // The transform fills the first 64 bytes: three basis rows of four floats, then the origin at
    // 48. The node's rotation starts at 76 with W as its fourth float, followed by the heading at
    // 92, the facing angle at 96 and one stance byte at 100.
    EXPECT_EQ(ReplaySliceBytes::GetFloat(&slice[0]), pose.getBasis()[0].x());
    EXPECT_EQ(ReplaySliceBytes::GetFloat(&slice[48]), 10.0f);
    EXPECT_EQ(ReplaySliceBytes::GetFloat(&slice[64]), 100.0f);
    EXPECT_EQ(ReplaySliceBytes::GetFloat(&slice[76 + 12]), skater.GetSceneNode()->getRotation().W);
    EXPECT_EQ(ReplaySliceBytes::GetFloat(&slice[92]), 0.5f);
    EXPECT_EQ(ReplaySliceBytes::GetFloat(&slice[96]), 180.0f);
    EXPECT_EQ(slice[100], skater.m_isGoofy ? 1 : 0);

    const bool goofy = skater.m_isGoofy;
    // Facing, pose and heading are all moved off their recorded values, so the checks after
    // playback cannot pass on leftovers.
    skater.ChangeFacing();
    m_world.ghost()->setWorldTransform(btTransform::getIdentity());
    skater.SetHeading(0.0f);
    Play(skater, slice);
    EXPECT_EQ(m_world.ghost()->getWorldTransform().getOrigin(), btVector3(10, 20, 30));
    EXPECT_EQ(skater.GetHeading(), 0.5f);
    EXPECT_EQ(skater.m_facingAngle, 180.0f);
    EXPECT_EQ(skater.m_isGoofy, goofy);
    // Recording again also compares the bytes that have no check of their own, such as those after
    // the stance.
    EXPECT_EQ(Record(skater), slice);
}

TEST_F(SkaterTest, AFacingChangeWithTheSameStanceKeepsTheStance)
{
    Skater& skater = Make();
    std::vector<uint8_t> slice = Record(skater);
    // Only the angle is patched. The stance byte still names the current stance, so playback must
    // turn the skater without switching it.
    ReplaySliceBytes::PutFloat(&slice[96], 180.0f);
    const bool goofy = skater.m_isGoofy;
    Play(skater, slice);
    EXPECT_EQ(skater.m_facingAngle, 180.0f);
    EXPECT_EQ(skater.m_isGoofy, goofy);
}

TEST_F(SkaterTest, SlicesWithValuesThatAreNotFiniteOrABadStanceAreRefused)
{
    Skater& skater = Make();
    const std::vector<uint8_t> good = Record(skater);
    const btTransform before = m_world.ghost()->getWorldTransform();
    testsupport::CaptureLog();
    for (int at : { 0, 48, 64, 76, 92, 96 }) {
        std::vector<uint8_t> bad = good;
        ReplaySliceBytes::PutFloat(&bad[at], std::numeric_limits<float>::quiet_NaN());
        // The marker makes a half-applied slice visible: without it the slice would carry the
        // origin the ghost already has, and the check below would pass even if the pose had been
        // written.
        ReplaySliceBytes::PutFloat(&bad[48], 999.0f);
        // At 48 the marker has just replaced the NaN, so this round puts infinity there and covers
        // the other kind of value that is not finite.
        if (at == 48)
            ReplaySliceBytes::PutFloat(&bad[48], std::numeric_limits<float>::infinity());
        Play(skater, bad);
        EXPECT_EQ(m_world.ghost()->getWorldTransform().getOrigin(), before.getOrigin()) << at;
    }
    std::vector<uint8_t> badStance = good;
    badStance[100] = 2;
    ReplaySliceBytes::PutFloat(&badStance[48], 999.0f);
    Play(skater, badStance);
    EXPECT_EQ(m_world.ghost()->getWorldTransform().getOrigin(), before.getOrigin());
    EXPECT_NE(testsupport::CapturedLog().find("ERROR: Skater: replay slice refused"), std::string::npos);
}

TEST_F(SkaterTest, PlaybackShowsTheSkaterAndRestoresItsVisibility)
{
    Skater& skater = Make();
    // Starts hidden, so that leaving playback is seen to restore the earlier state and not simply
    // to show the skater.
    skater.GetSceneNode()->setVisible(false);
    skater.EnterPlaybackReplay();
    EXPECT_TRUE(skater.GetSceneNode()->isVisible());
    EXPECT_TRUE(m_skaterWorld.shadowVisible);
    EXPECT_FALSE(skater.m_refreshObjectives);
    skater.ExitPlaybackReplay();
    EXPECT_FALSE(skater.GetSceneNode()->isVisible());
    EXPECT_FALSE(m_skaterWorld.shadowVisible);
    EXPECT_TRUE(skater.m_refreshObjectives);
}

} // namespace
} // namespace skatertest

namespace skatertest {
namespace {

// The skater registers before its board: a recorded frame plays back into
// both only in that order.
TEST_F(SkaterTest, ARecordedFrameRestoresTheSkaterAndItsBoard)
{
    ASSERT_TRUE(m_replay.Init(nullptr));
    Skater& skater = Make();
    skater.SetAnim("braking", true, 0.0f, 1.0f, 1.0f);
    const std::vector<uint8_t> recorded = Record(skater);
    m_replay.SwitchState(ReplayManager::STATE_RECORDING);
    m_replay.update(1.0 / 30.0);
    m_replay.SwitchState(ReplayManager::STATE_STOPPED);

    skater.ChangeFacing();
    skater.SetAnim("impact_ground", true, 0.0f, 1.0f, 1.0f);
    m_world.ghost()->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), 1.0f), btVector3(5, 5, 5)));
    m_replay.SwitchState(ReplayManager::STATE_PLAYING);
    m_replay.ReadFrame(-1);
    EXPECT_EQ(Record(skater), recorded);
    // The clip is read from the board: the slice compared above speaks for the skater, this for
    // the board's part of the frame.
    EXPECT_EQ(std::string(skater.GetSkateboard()->GetCurrentAnimName()), "braking");
    m_replay.SwitchState(ReplayManager::STATE_STOPPED);

    // The reference taken from Make() dangles from here on and must not be used again.
    m_skater.reset();
    testsupport::CaptureLog();
    m_replay.SwitchState(ReplayManager::STATE_RECORDING);
    m_replay.update(1.0 / 30.0); // the skater and its board are gone from the frame
    m_replay.SwitchState(ReplayManager::STATE_STOPPED);
    EXPECT_EQ("ERROR: recording refused: frames of 0 bytes (1 to 32768 allowed)\n", testsupport::CapturedLog());
}

} // namespace
} // namespace skatertest
