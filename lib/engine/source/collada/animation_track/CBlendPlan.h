#pragma once
// A blend of one set of weights worked out once and applied to many targets:
// a blender mixes every target of a kind with the same weights each frame,
// so the running ratios are computed once a frame, and the targets are mixed
// a few at a time (one lane each), so that no target's chain of mixes waits
// on the last one's. A kind's walk tells the plan its blend: start(i)
// begins with value i (-1: the kind's identity), then each step(j, ratio)
// moves the mix towards value j by ratio. Each lane does the operations the
// kind's own blend does, in the same order: the results are bit for bit the
// same.

#include "core/array.h"

namespace engine {
namespace collada {
namespace animation_track {

class CBlendPlan
{
public:
    // The most targets mixed at once.
    static constexpr u32 Lanes = 8;

    // Room for the plans of up to count values, so that planning them
    // allocates nothing.
    void reserve(u32 count);
    // Records what walk(weights, count, start, step) tells.
    template <class Walk>
    void plan(Walk walk, const f32* weights, s32 count)
    {
        Start = NOTHING;
        Steps.set_used(0);
        walk(
            weights, count, [this](s32 i) { Start = i; },
            [this](s32 j, f32 ratio) {
                Steps.push_back({ j, ratio });
            });
    }
    // Lane l mixes the values at values[l] into *targets[l] by
    // move(mix, value, ratio) from the start value (or identity); lanes is at
    // most Lanes. A walk that told nothing writes nothing.
    template <class V, class Move>
    void mix(const V* const* values, V* const* targets, u32 lanes, const V& identity, Move move) const
    {
        if (Start == NOTHING)
            return;
        V mixed[Lanes];
        for (u32 l = 0; l < lanes; ++l)
            mixed[l] = Start == IDENTITY ? identity : values[l][Start];
        for (u32 s = 0; s < Steps.size(); ++s) {
            const SStep step = Steps[s];
            for (u32 l = 0; l < lanes; ++l)
                mixed[l] = move(mixed[l], values[l][step.Value], step.Ratio);
        }
        for (u32 l = 0; l < lanes; ++l)
            *targets[l] = mixed[l];
    }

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
