#pragma once
// The rotation blend of a set of weights worked out once and applied to many
// targets: a blender mixes every rotation target of a frame with the same
// weights, so the running ratios are computed once a frame, and the targets
// are mixed a few at a time (one lane each), so that no target's chain of
// slerps waits on the last one's. Each lane does the operations
// blendRotations does, in the same order: the results are bit for bit the
// same.

#include "core/array.h"
#include "core/quaternion.h"

namespace engine {
namespace collada {
namespace animation_track {

// How blendRotations mixes count values by these weights, told in order:
// start(i) begins with values[i] (-1: the identity), then each step(j,
// ratio) slerps values[j] in by ratio. Nothing is told for no values.
template <class Start, class Step>
void walkRotationBlend(const f32* weights, s32 count, Start start, Step step)
{
    if (count <= 0)
        return;
    if (count == 1 || (count == 2 && weights[1] == 0.0f)) {
        start(0);
        return;
    }
    if (count == 2) {
        if (weights[1] == 1.0f) {
            start(1);
        } else {
            start(0);
            step(1, weights[1] / (weights[1] + weights[0]));
        }
        return;
    }
    s32 first = 0;
    while (first < count && weights[first] == 0.0f)
        ++first;
    if (first == count) {
        start(-1);
        return;
    }
    start(first);
    f32 total = weights[first];
    // A first weight of exactly 1 takes the whole blend.
    for (s32 j = total == 1.0f ? count : first + 1; j < count; ++j) {
        if (weights[j] == 0.0f)
            continue;
        total += weights[j];
        step(j, weights[j] / total);
    }
}

class CRotationMix
{
public:
    // The most targets mixed at once.
    static constexpr u32 Lanes = 8;

    // Room for the plans of up to count values, so that planning them
    // allocates nothing.
    void reserve(u32 count);
    // Works out the blend of count values by weights.
    void plan(const f32* weights, s32 count);
    // Lane l mixes the count rotations at values[l] into *targets[l], as
    // blendRotations would; lanes is at most Lanes. No values: nothing is
    // written.
    void mix(const core::quaternion* const* values, core::quaternion* const* targets, u32 lanes) const;

private:
    struct SStep
    {
        s32 Value;
        f32 Ratio;
    };

    enum
    {
        NOTHING = -2,
        IDENTITY = -1
    };
    // A value index, IDENTITY or NOTHING.
    s32 Start = NOTHING;
    core::array<SStep> Steps;
};

} // namespace animation_track
} // namespace collada
} // namespace engine
