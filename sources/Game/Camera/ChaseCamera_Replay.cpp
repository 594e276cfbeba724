// The camera's replay slice: position, look-at point, field of view and up
// vector as ten little-endian floats, and the pose it gives during playback.
#include "Game/Camera/ChaseCamera.h"

#include "Core/Logs.h"
#include "Game/Replay/ReplaySliceBytes.h"
#include "IO/DataStream/BufferStream.h"
#include "scene/ICameraSceneNode.h"

#include <cmath>
#include <cstdint>

namespace {

using engine::core::vector3df;
using ReplaySliceBytes::GetFloat;
using ReplaySliceBytes::PutFloat;

constexpr int kFloats = ChaseCamera::kSliceSize / 4;
constexpr int kFovIndex = 6;

// Why the slice cannot be played, or null.
const char* ProblemWithSlice(const float (&values)[kFloats])
{
    for (float value : values)
        if (!std::isfinite(value))
            return "it holds a value that is not finite";
    if (!GenericCamera::IsUsableFov(values[kFovIndex]))
        return "its field of view is not inside (0, pi) or too narrow";
    return nullptr;
}

} // namespace

void ChaseCamera::UpdateRecordReplay(BufferStream& out) const
{
    const vector3df& up = m_camera->getUpVector();
    const float values[kFloats] = { m_position.X, m_position.Y, m_position.Z, m_lookAt.X, m_lookAt.Y,
                                    m_lookAt.Z,   m_fov,        up.X,         up.Y,       up.Z };
    uint8_t bytes[kSliceSize];
    for (int i = 0; i < kFloats; ++i)
        PutFloat(bytes + 4 * i, values[i]);
    out.Write(bytes, kSliceSize);
}

void ChaseCamera::UpdatePlaybackReplay(BufferStream& in)
{
    const uint8_t* bytes = in.GetBytes(kSliceSize);
    float values[kFloats] = {};
    if (bytes)
        for (int i = 0; i < kFloats; ++i)
            values[i] = GetFloat(bytes + 4 * i);
    if (const char* problem = bytes ? ProblemWithSlice(values) : "it is cut short") {
        if (!m_badSliceLogged)
            Logs::errorf("camera replay slice refused: %s; the camera keeps its pose", problem);
        m_badSliceLogged = true;
        return;
    }
    m_position = vector3df(values[0], values[1], values[2]);
    m_lookAt = vector3df(values[3], values[4], values[5]);
    m_fov = values[kFovIndex];
    m_nodeUpVector = vector3df(values[7], values[8], values[9]);
    m_camera->setUpVector(m_nodeUpVector);
}

void ChaseCamera::ApplyPlaybackPose()
{
    HandToNode();
    ApplyFov(m_fov);
}

void ChaseCamera::EnterPlaybackReplay()
{
    m_replayFov = m_dollyFov;
    m_badSliceLogged = false;
}

void ChaseCamera::ExitPlaybackReplay()
{
    // A dolly from the view before playback to the last played one: the
    // focal length already stands at its end, so the view stays.
    StartDolly(m_replayFov, m_fov);
    m_dollyFov = m_fov;
    ApplyFov(m_fov);
}
