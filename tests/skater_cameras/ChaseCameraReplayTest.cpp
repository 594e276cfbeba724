/*
 * Checks what the chase camera writes into a replay and what it does with it on the way back. Some
 * tests call the record and playback methods directly on byte buffers, to pin the layout and the
 * refusal of bad data. Others go through the replay manager, recording a few frames and then
 * switching between playing and stopped. In those the manager's update and the camera's Update
 * take turns, and their order decides which pose a frame holds. The helpers turn slices into
 * floats and back without using the camera's own code.
 */
#include "ChaseCameraFixture.h"

#include "Game/Replay/ReplayManager.h"
#include "IO/DataStream/BufferStream.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace cameratest {
namespace {

using engine::core::vector3df;
using Slice = std::vector<uint8_t>;

// Builds the value from its lowest byte up, so the result does not depend on the host's byte
// order: 00 00 80 3F becomes 0x3F800000, which is 1.0. at() throws when the slice is too short,
// and memcpy moves the bits without breaking aliasing rules.
float FloatAt(const Slice& bytes, size_t offset)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// X, Y and Z take four bytes apiece, so a vector covers 12.
vector3df VectorAt(const Slice& bytes, size_t offset)
{
    return vector3df(FloatAt(bytes, offset), FloatAt(bytes, offset + 4), FloatAt(bytes, offset + 8));
}

// The reverse of FloatAt, lowest byte first; ten values make a full 40-byte slice. NaN and
// infinity pass through bit by bit, which the refusal cases need.
Slice SliceOf(const std::vector<float>& values)
{
    Slice bytes;
    for (float value : values) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    return bytes;
}

class ChaseReplayTest : public ChaseCameraTest
{
protected:
    void SetUp() override
    {
        ChaseCameraTest::SetUp();
        // Registered here because the base SetUp is what creates the camera.
        replay().Register(camera.get());
    }

    void TearDown() override
    {
        // Stopping can still apply a frame to the camera, so it comes before Unregister, and both
        // come before the base destroys the camera whose pointer the manager was given.
        replay().SwitchState(ReplayManager::STATE_STOPPED);
        replay().Unregister(camera.get());
        ChaseCameraTest::TearDown();
    }

    ReplayManager& replay() { return *m_app.m_replayManager; }

    // Takes one slice straight from the camera, whatever state the manager is in. The bytes are
    // copied out because the stream ends with this function.
    Slice record() const
    {
        BufferStream out(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);
        camera->UpdateRecordReplay(out);
        out.Seek(0, Stream::SEEK_FROM_START);
        return Slice(out.GetPtr(), out.GetPtr() + out.Length());
    }

    // Taken by value so that the stream gets a writable pointer of its own and the caller's slice
    // can be played again. The real size is passed, which lets a short slice run out.
    void play(Slice bytes)
    {
        BufferStream in(Stream::MODE_READ, static_cast<int>(bytes.size()), bytes.data());
        camera->UpdatePlaybackReplay(in);
    }

    // Records `frames` steps with the target moving along X, keeping where
    // the node stood at each.
    std::vector<vector3df> recordRide(int frames)
    {
        std::vector<vector3df> positions;
        replay().SwitchState(ReplayManager::STATE_RECORDING);
        for (int i = 0; i < frames; ++i) {
            target.position = vector3df(100.0f * i, 0, 0);
            steps(1);
            positions.push_back(node()->getAbsolutePosition());
            // Comes after the step, so the recorded frame is the pose just stored in the list. The
            // other way round, the list and the recording would be one frame apart.
            replay().update(kDt);
        }
        replay().SwitchState(ReplayManager::STATE_STOPPED);
        return positions;
    }
};

TEST_F(ChaseReplayTest, TheSliceIsPositionLookAtViewAndUpAsLittleEndianFloats)
{
    target.position = vector3df(100, 200, 10);
    // A view of 1.0 differs from the play view, so the float at offset 24 cannot match by default;
    // 20 steps are more than the zoom needs.
    camera->SetDollyZoom(1.0f);
    steps(20);
    const Slice slice = record();
    // Ten floats of four bytes: position at 0, look-at at 12, view at 24 and up at 28.
    ASSERT_EQ(slice.size(), 40u);
    EXPECT_EQ(camera->CalculateReplaySize(), 40);
    EXPECT_EQ(VectorAt(slice, 0), node()->getAbsolutePosition());
    EXPECT_EQ(VectorAt(slice, 12), node()->getTarget());
    EXPECT_FLOAT_EQ(FloatAt(slice, 24), 1.0f);
    EXPECT_EQ(VectorAt(slice, 28), node()->getUpVector());

    // This camera has no target and has not been stepped, so the values it ends up with come from
    // the slice.
    ChaseCameraProbe other(&scene);
    // The cast is there because the stream takes a non-const pointer; it is opened for reading
    // only.
    BufferStream in(Stream::MODE_READ, 40, const_cast<uint8_t*>(slice.data()));
    other.UpdatePlaybackReplay(in);
    EXPECT_EQ(other.m_position, VectorAt(slice, 0));
    EXPECT_EQ(other.m_lookAt, VectorAt(slice, 12));
    EXPECT_FLOAT_EQ(other.m_fov, 1.0f);
    EXPECT_EQ(other.GetCamera()->getUpVector(), VectorAt(slice, 28));

    // The up vector here is +Y, unlike the usual +Z, to prove that it is read and not just left at
    // its default.
    Slice sideways = SliceOf({ 1, 2, 3, 4, 5, 6, 0.5f, 0, 1, 0 });
    BufferStream tilted(Stream::MODE_READ, 40, sideways.data());
    other.UpdatePlaybackReplay(tilted);
    EXPECT_EQ(other.GetCamera()->getUpVector(), vector3df(0, 1, 0));
}

TEST_F(ChaseReplayTest, PlaybackGivesTheNodeTheRecordedPoseAndTheChaseRests)
{
    const std::vector<vector3df> ride = recordRide(3);
    replay().SwitchState(ReplayManager::STATE_PLAYING);
    ASSERT_EQ(replay().GetState(), ReplayManager::STATE_PLAYING);
    // Far from the recorded ride, so a chase still running during playback would put the node
    // somewhere else and fail.
    target.position = vector3df(5000, 5000, 0);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // An update of 0 presents frame 0 without moving on; the later ones advance one frame
        // apiece.
        replay().update(frame == 0 ? 0.0 : kDt);
        camera->Update(0);
        EXPECT_EQ(node()->getAbsolutePosition(), ride[frame]);
        EXPECT_NEAR(node()->getFOV(), ChaseCamera::kFov, 1e-6f);
        EXPECT_TRUE(camera->IsProjectionDirty());
    }
}

TEST_F(ChaseReplayTest, SlicesThatCannotBePlayedAreRefusedWithOneLinePerPlayback)
{
    steps(1);
    const Slice good = record();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        // The cases spoil one thing at a time. 1e-44 is above zero yet far too small to be a
        // usable view, 4 radians exceeds half a turn, and 36 bytes leave out the last float, the
        // up vector's Z.
        Slice bytes;
    } cases[] = {
        { "not a number", SliceOf({ nan, 0, 0, 0, 0, 0, 1, 0, 0, 1 }) },
        { "infinite up", SliceOf({ 0, 0, 0, 0, 0, 0, 1, 0, 0, inf }) },
        { "no view", SliceOf({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }) },
        { "a view too narrow to draw", SliceOf({ 0, 0, 0, 0, 0, 0, 1e-44f, 0, 0, 1 }) },
        { "more than half a turn", SliceOf({ 0, 0, 0, 0, 0, 0, 4, 0, 0, 1 }) },
        { "cut short", Slice(good.begin(), good.begin() + 36) },
    };
    const vector3df position = camera->m_position, lookAt = camera->m_lookAt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering playback anew for each case allows its one log line again; without this, later
        // cases would find no message.
        camera->EnterPlaybackReplay();
        testsupport::CaptureLog();
        play(c.bytes);
        play(c.bytes);
        const std::string log = testsupport::CapturedLog();
        EXPECT_NE(log.find("camera replay slice refused"), std::string::npos);
        // Two bad slices were played, and the first and last match being the same place proves
        // that only one line was written.
        EXPECT_EQ(log.find("refused"), log.rfind("refused"));
        // A refused slice must change nothing, including the fields that were read before the bad
        // one.
        EXPECT_EQ(camera->m_position, position);
        EXPECT_EQ(camera->m_lookAt, lookAt);
        EXPECT_FLOAT_EQ(camera->m_fov, ChaseCamera::kFov);
        EXPECT_EQ(node()->getUpVector(), vector3df(0, 0, 1));
        camera->ExitPlaybackReplay();
    }
}

TEST_F(ChaseReplayTest, LeavingPlaybackKeepsTheViewOfTheLastPlayedFrame)
{
    camera->SetDollyZoom(1.2f);
    steps(20);
    recordRide(2);
    // Puts the view back to the play value, so that the 1.2 seen afterwards can come only from the
    // recording.
    camera->ResetState();
    ASSERT_FLOAT_EQ(camera->m_fov, ChaseCamera::kFov);

    replay().SwitchState(ReplayManager::STATE_PLAYING);
    replay().update(0.0);
    camera->Update(0);
    EXPECT_NEAR(node()->getFOV(), 1.2f, 1e-6f);
    replay().SwitchState(ReplayManager::STATE_STOPPED);
    // Long enough for the chase to drift back to its own view if it did not adopt the played one.
    steps(30);
    EXPECT_NEAR(camera->m_fov, 1.2f, 1e-5f);
    EXPECT_NEAR(node()->getFOV(), 1.2f, 1e-5f);
}

TEST_F(ChaseReplayTest, LeavingPlaybackShowsTheLastFrameAtOnceAndEndsADollyUnderWay)
{
    // Frame 0 at the play view, frame 1 at 1.2.
    replay().SwitchState(ReplayManager::STATE_RECORDING);
    steps(1);
    replay().update(kDt);
    camera->SetDollyZoom(1.2f);
    steps(20);
    replay().update(kDt);
    replay().SwitchState(ReplayManager::STATE_STOPPED);
    // Set after recording and not stepped, so the zoom is still pending when playback begins.
    camera->SetDollyZoom(ChaseCamera::kFov); // under way when playback starts

    replay().SwitchState(ReplayManager::STATE_PLAYING);
    // Only frame 0 is shown before the stop, so the 1.2 that follows must come from the stop
    // itself applying frame 1.
    replay().update(0.0);
    camera->Update(0);
    EXPECT_NEAR(node()->getFOV(), ChaseCamera::kFov, 1e-6f);
    replay().SwitchState(ReplayManager::STATE_STOPPED); // applies the last frame
    EXPECT_NEAR(node()->getFOV(), 1.2f, 1e-6f);
    // If the pending zoom had survived playback, these 30 steps would have brought the view back
    // to kFov.
    steps(30);
    EXPECT_NEAR(node()->getFOV(), 1.2f, 1e-5f);
}

} // namespace
} // namespace cameratest
