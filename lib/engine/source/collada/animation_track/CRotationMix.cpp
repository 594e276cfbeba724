/*
 * Turns a set of weights into a start index and slerp steps, then replays that plan over several
 * targets; plan must run before mix and again whenever the weights change.
 */
#include "CRotationMix.h"

namespace engine {
namespace collada {
namespace animation_track {

void CRotationMix::reserve(u32 count)
{
    if (Steps.allocated_size() < count)
        Steps.reallocate(count);
}

void CRotationMix::plan(const f32* weights, s32 count)
{
    // With no values the walk calls nothing, so without this reset mix would replay the previous
    // plan.
    Start = NOTHING;
    Steps.set_used(0);
    walkRotationBlend(
        weights, count, [this](s32 i) { Start = i; },
        [this](s32 j, f32 ratio) {
            Steps.push_back({ j, ratio });
        });
}

void CRotationMix::mix(const core::quaternion* const* values, core::quaternion* const* targets, u32 lanes) const
{
    if (Start == NOTHING)
        return;
    // Targets are written only after the last step, so one may also be an input.
    core::quaternion q[Lanes];
    for (u32 l = 0; l < lanes; ++l)
        q[l] = Start == IDENTITY ? core::quaternion(0.0f, 0.0f, 0.0f, 1.0f) : values[l][Start];
    for (u32 s = 0; s < Steps.size(); ++s) {
        const SStep step = Steps[s];
        for (u32 l = 0; l < lanes; ++l)
            q[l].slerp(q[l], values[l][step.Value], step.Ratio);
    }
    for (u32 l = 0; l < lanes; ++l)
        *targets[l] = q[l];
}

} // namespace animation_track
} // namespace collada
} // namespace engine
