// What the chase camera reads of the skater, and the skater's replay slice:
// 101 bytes of its own (ghost basis rows and origin as four floats each, the
// object's position, the node's rotation, the heading, the facing angle and
// the stance byte), then the animated object's slice. Little-endian.

#include "Game/Skate/Skater.h"

#include "Core/Logs.h"
#include "Game/Replay/ReplaySliceBytes.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/SurfaceTags.h"
#include "IO/DataStream/BufferStream.h"
#include "scene/ISceneNode.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

namespace {

// Reports the skater's pose, speed and surface to its readers and moves the pose in and out of
// replay streams. GetChaseState gathers the flags and distances in one shared struct.
// UpdateRecordReplay and UpdatePlaybackReplay must agree on the offsets below, and playback checks
// the skater's own part in full before it changes the pose. EnterPlaybackReplay saves the
// visibility that ExitPlaybackReplay restores, so the two belong in pairs.
constexpr int kTargetGrassTag = 23;
constexpr double kTargetDegreesPerRadian = 57.295776;
// Offsets in the skater's own part of the slice (bytes).
constexpr int kBasisAt = 0, kOriginAt = 48, kPositionAt = 64, kRotationAt = 76;
// The floats fill bytes 0 to 99 without a gap and the stance byte follows them. kOwnFloats is
// therefore 100 / 4 = 25, and a new float must go in before the stance byte.
constexpr int kHeadingAt = 92, kFacingAt = 96, kGoofyAt = 100;
constexpr int kOwnFloats = kGoofyAt / 4;

engine::core::vector3df Vector(const btVector3& v)
{
    return engine::core::vector3df(v.x(), v.y(), v.z());
}

} // namespace

int Skater::GroundTag() const
{
    const int first = SurfaceTags(m_rayObject[0]).First();
    // Translates the tag reader's mark for no tag into the one GroundContact uses, so callers
    // compare with kNoTag.
    return first == SurfaceTags::kNone ? GroundContact::kNoTag : first;
}

engine::core::vector3df Skater::GetTargetDirection() const
{
    // Takes the first three floats of the base object's m_reserved, not the ghost's basis.
    const float* direction = WorldObject::m_reserved;
    return engine::core::vector3df(direction[0], direction[1], direction[2]);
}

engine::core::vector3df Skater::GetTargetVelocity() const
{
    return Vector(m_velocity);
}

engine::core::vector3df Skater::GetFront() const
{
    // Indexing a Bullet matrix gives a row, not a column. UpdateHints reads the same row for its
    // forward height.
    return Vector(GetWorldTransform().getBasis()[1]);
}

engine::core::vector3df Skater::GetRight() const
{
    return Vector(GetWorldTransform().getBasis()[0]);
}

engine::core::vector3df Skater::GetTargetOrientation() const
{
    btQuaternion q;
    GetWorldTransform().getBasis().getRotation(q);
    return GetTargetOrientation(q);
}

// Gives angles in degrees, with the third turned by half a circle. The identity rotation has t = 0
// and all angles 0, and so returns 0, 0, 180.
engine::core::vector3df Skater::GetTargetOrientation(const btQuaternion& q)
{
    const double x = q.x(), y = q.y(), z = q.z(), w = q.w();
    const double t = x * z - y * w;
    double X, Z;
    // Near half a unit the middle angle is close to 90 degrees and the other two turn about the
    // same axis. The first is then set to 0 and the third carries the whole turn, with its sign
    // taken from the side.
    if (t >= 0.4999 || t <= -0.4999) {
        X = 0.0;
        Z = 2.0 * std::atan2(x, w);
        if (t < 0.0)
            Z = -Z;
    } else {
        Z = std::atan2(2.0 * (z * w + x * y), x * x - y * y - z * z + w * w);
        X = std::atan2(2.0 * (x * w + y * z), -x * x - y * y + z * z + w * w);
    }
    // Rounding can push the product slightly past 1, where asin would give a NaN, hence the clamp.
    const double Y = std::asin(std::clamp(-2.0 * t, -1.0, 1.0));
    const float degrees[3] = { static_cast<float>(X * kTargetDegreesPerRadian),
                               static_cast<float>(Y * kTargetDegreesPerRadian),
                               static_cast<float>(Z * kTargetDegreesPerRadian) };
    // An angle of 90 becomes 270, and -90 becomes 90.
    const float heading = degrees[2] - 180.0f >= 0.0f ? degrees[2] - 180.0f : degrees[2] + 180.0f;
    return engine::core::vector3df(degrees[0], degrees[1], heading);
}

float Skater::GetSpeed() const
{
    // Needs the tag and contact together, as script_IsOnGrass does, so flying over grass does not
    // slow the skater.
    const bool onGrass = GroundTag() == kTargetGrassTag && m_rayFraction[0] < m_groundContactFraction;
    // The reported speed is halved, 300 to 150, while m_speed itself is untouched. A manual or a
    // balance keeps the full value.
    if (onGrass && !m_isManual && !m_isGrindBalancing && !m_isLipBalancing)
        return m_speed * 50.0f / 100.0f;
    return m_speed;
}

const ChaseTargetState& Skater::GetChaseState() const
{
    // The caller gets a reference to this one member, and the next call overwrites it. A reader
    // that wants to compare two steps must copy it.
    ChaseTargetState& state = m_chaseState;
    state.ground = Ground();
    state.isGrindBalancing = m_isGrindBalancing;
    state.isLipBalancing = m_isLipBalancing;
    state.isOnGrind = m_isOnGrind;
    state.launchedFromRamp = m_launchedFromRamp;
    state.inVertAir = m_inVertAir;
    state.onSteepRamp = m_onSteepRamp;
    state.droppedIn = m_droppedIn;
    state.tilted = m_tilted;
    state.tiltedTakeOff = m_tiltedTakeOff;
    state.overRamp = m_overRamp;
    state.startedDescending = m_startedDescending;
    state.heightFromFloor = m_heightFromFloor;
    state.cameraPitchHint = m_cameraPitchHint;
    state.rightWallDistance = m_rightWallDistance;
    state.rightRayDistance = m_rightRayDistance;
    state.leftRayDistance = m_leftRayDistance;
    state.frontWallDistance = m_frontWallDistance;
    state.lastGroundPosition = m_lastGroundPosition;
    state.lastGroundFront = m_lastGroundFront;
    state.ghost = m_ghostObject;
    state.beingModified = s_skaterBeingModified;
    return state;
}

void Skater::UpdateRecordReplay(BufferStream& out) const
{
    uint8_t bytes[kOwnSliceSize] = {};
    const btTransform transform = GetWorldTransform();
    for (int row = 0; row < 3; ++row) {
        // The fourth float of each row is stored too. Row 2, float 1 lands at byte 0 + 32 + 4 =
        // 36.
        for (int i = 0; i < 4; ++i)
            ReplaySliceBytes::PutFloat(bytes + kBasisAt + 16 * row + 4 * i, transform.getBasis()[row].m_floats[i]);
    }
    for (int i = 0; i < 4; ++i)
        ReplaySliceBytes::PutFloat(bytes + kOriginAt + 4 * i, transform.getOrigin().m_floats[i]);
    for (int i = 0; i < 3; ++i)
        ReplaySliceBytes::PutFloat(bytes + kPositionAt + 4 * i, (&m_position.X)[i]);
    const engine::core::quaternion& rotation = m_node->getRotation();
    const float quaternion[4] = { rotation.X, rotation.Y, rotation.Z, rotation.W };
    for (int i = 0; i < 4; ++i)
        ReplaySliceBytes::PutFloat(bytes + kRotationAt + 4 * i, quaternion[i]);
    ReplaySliceBytes::PutFloat(bytes + kHeadingAt, m_turnAngle);
    ReplaySliceBytes::PutFloat(bytes + kFacingAt, m_facingAngle);
    bytes[kGoofyAt] = m_isGoofy ? 1 : 0;
    out.Write(bytes, kOwnSliceSize);
    AnimatedWorldObject::UpdateRecordReplay(out);
}

void Skater::UpdatePlaybackReplay(BufferStream& in)
{
    uint8_t bytes[kOwnSliceSize + AnimatedWorldObject::kSliceSize] = {};
    // Both parts are read at once, before the checks, so a refused slice is still taken off the
    // stream.
    in.Read(bytes, sizeof bytes);
    float f[kOwnFloats];
    for (int i = 0; i < kOwnFloats; ++i)
        f[i] = ReplaySliceBytes::GetFloat(bytes + 4 * i);
    // Checked before the first assignment: the pose is applied whole or not at all.
    const bool finite = std::all_of(std::begin(f), std::end(f), [](float v) { return std::isfinite(v); });
    if (!finite || bytes[kGoofyAt] > 1) {
        if (!m_badSliceLogged)
            Logs::errorf("Skater: replay slice refused (a value not finite or a bad stance); the pose stays");
        // Keeps the log to one line per playback; EnterPlaybackReplay clears it.
        m_badSliceLogged = true;
        return;
    }
    btTransform transform;
    btMatrix3x3& basis = transform.getBasis();
    for (int row = 0; row < 3; ++row) {
        const float* r = f + (kBasisAt / 4) + 4 * row;
        basis[row].setValue(r[0], r[1], r[2]);
        // setValue zeroes the fourth float, so it has to be set afterwards. The same holds for the
        // origin.
        basis[row].setW(r[3]);
    }
    const float* o = f + kOriginAt / 4;
    transform.getOrigin().setValue(o[0], o[1], o[2]);
    transform.getOrigin().setW(o[3]);
    m_ghostObject->setWorldTransform(transform);
    const float* p = f + kPositionAt / 4;
    m_position.set(p[0], p[1], p[2]);
    const float* q = f + kRotationAt / 4;
    m_node->setRotation(engine::core::quaternion(q[0], q[1], q[2], q[3]));
    m_turnAngle = f[kHeadingAt / 4];
    // The recorded angle is only compared. A difference goes through ChangeFacing rather than
    // being stored here, and the stance is treated alike.
    if (f[kFacingAt / 4] != m_facingAngle)
        ChangeFacing();
    if ((bytes[kGoofyAt] == 1) != m_isGoofy)
        ChangeGoofiness();
    // The animated part is handed on as a stream over the tail of the local buffer, so it must be
    // used up before this method returns.
    BufferStream animation(Stream::MODE_READ, AnimatedWorldObject::kSliceSize, bytes + kOwnSliceSize);
    AnimatedWorldObject::UpdatePlaybackReplay(animation);
}

void Skater::EnterPlaybackReplay()
{
    m_badSliceLogged = false;
    // Must be saved before the next line forces the node visible.
    m_visibleBeforePlayback = m_node->isVisible();
    m_node->setVisible(true);
    if (s_world)
        s_world->SetShadowVisible(true);
    m_refreshObjectives = false;
    // Outside a challenge the list is left as it is.
    if (m_challengeId >= 1)
        std::fill(m_objectiveVisible.begin(), m_objectiveVisible.end(), 0);
}

void Skater::ExitPlaybackReplay()
{
    m_node->setVisible(m_visibleBeforePlayback);
    // The shadow follows the skater's saved visibility; its own earlier state is not kept.
    if (s_world)
        s_world->SetShadowVisible(m_visibleBeforePlayback);
    m_refreshObjectives = true;
}
