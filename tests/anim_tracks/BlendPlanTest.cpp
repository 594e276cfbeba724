// The blender's planned mixes of rotations and positions against the
// formulas they replaced: on many random values and weights (zeros, exact
// ones, near and opposite rotations), the per-target blend and every lane of
// the batched mix give, bit for bit, what the running slerp or running mean
// by the weights' ratios gives.

#include "collada/animation_track/CBlendPlan.h"
#include "collada/animation_track/CPosition.h"
#include "collada/animation_track/CQuaternion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace blendplantest {
namespace {

using namespace engine;
using namespace engine::collada::animation_track;

// The blends as they were written before the mix was planned once a frame.
void formerPositionBlend(const core::vector3df* values, const f32* weights, s32 count, core::vector3df& out)
{
    if (count <= 0)
        return;
    if (count == 2 && (weights[0] == 0.0f || weights[1] == 0.0f)) {
        out = values[weights[0] == 0.0f ? 1 : 0];
        return;
    }
    core::vector3df mean = values[0];
    f32 total = weights[0];
    for (s32 i = 1; i < count; ++i) {
        if (weights[i] == 0.0f)
            continue;
        total += weights[i];
        mean = mean + (values[i] - mean) * (weights[i] / total);
    }
    out = mean;
}

void formerRotationBlend(const core::quaternion* values, const f32* weights, s32 count, core::quaternion& out)
{
    if (count <= 0)
        return;
    if (count == 1) {
        out = values[0];
        return;
    }
    if (count == 2) {
        if (weights[1] == 0.0f)
            out = values[0];
        else if (weights[1] == 1.0f)
            out = values[1];
        else
            out.slerp(values[0], values[1], weights[1] / (weights[1] + weights[0]));
        return;
    }
    s32 first = 0;
    while (first < count && weights[first] == 0.0f)
        ++first;
    if (first == count) {
        out.makeIdentity();
        return;
    }
    core::quaternion q = values[first];
    f32 total = weights[first];
    for (s32 j = total == 1.0f ? count : first + 1; j < count; ++j) {
        if (weights[j] == 0.0f)
            continue;
        total += weights[j];
        q.slerp(q, values[j], weights[j] / total);
    }
    out = q;
}

template <class V>
bool sameBits(const V& a, const V& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class RandomBlends
{
public:
    explicit RandomBlends(u32 seed) : m_random(seed) { }

    core::vector3df position() { return core::vector3df(1000 * unit(), 1000 * unit(), 1000 * unit()); }
    // A unit rotation; now and then one close to base, or its opposite.
    core::quaternion rotation(const core::quaternion& base)
    {
        const u32 kind = pick(4);
        if (kind == 0)
            return core::quaternion(base.X + small(), base.Y + small(), base.Z + small(), base.W).normalize();
        if (kind == 1)
            return core::quaternion(-base.X, -base.Y, -base.Z, -base.W + small()).normalize();
        core::quaternion q(unit(), unit(), unit(), unit());
        return q.normalize();
    }
    // Zeros, exact ones and fractions, normalised to sum 1 or not.
    std::vector<f32> weights(s32 count)
    {
        std::vector<f32> w(static_cast<size_t>(count));
        for (f32& x : w) {
            const u32 kind = pick(5);
            x = kind == 0 ? 0.0f : kind == 1 ? 1.0f : std::uniform_real_distribution<f32>(0.0f, 1.0f)(m_random);
        }
        if (pick(2) == 0) {
            f32 sum = 0.0f;
            for (f32 x : w)
                sum += x;
            for (f32& x : w)
                x = sum == 0.0f ? x : x / sum;
        }
        return w;
    }
    u32 pick(u32 n) { return std::uniform_int_distribution<u32>(0, n - 1)(m_random); }

private:
    f32 unit() { return std::uniform_real_distribution<f32>(-1.0f, 1.0f)(m_random); }
    f32 small() { return std::uniform_real_distribution<f32>(-0.01f, 0.01f)(m_random); }

    std::mt19937 m_random;
};

// Runs trials of random weights over 0 to 5 values in random lane counts:
// the plan made by walk and mixed by move must give, in every lane, what
// former and blend give.
template <class V, class Walk, class Move, class Make, class Blend, class Former>
void expectSameMixes(Walk walk, const V& identity, Move move, Make make, Blend blend, Former former)
{
    RandomBlends random(20261214);
    CBlendPlan plan;
    constexpr u32 Lanes = CBlendPlan::Lanes;
    for (int trial = 0; trial < 3000; ++trial) {
        const s32 count = s32(random.pick(6));
        const std::vector<f32> weights = random.weights(count);
        const u32 lanes = 1 + random.pick(Lanes);
        std::vector<V> values(Lanes * 6);
        make(random, values);
        plan.plan(walk, weights.data(), count);
        const V* slots[Lanes];
        V mixed[Lanes];
        V* targets[Lanes];
        for (u32 l = 0; l < lanes; ++l) {
            slots[l] = &values[l * 6];
            mixed[l] = values[Lanes * 6 - 1 - l];
            targets[l] = &mixed[l];
        }
        plan.mix(slots, targets, lanes, identity, move);
        for (u32 l = 0; l < lanes; ++l) {
            V expected = values[Lanes * 6 - 1 - l], blended = expected;
            former(slots[l], weights.data(), count, expected);
            blend(slots[l], weights.data(), count, blended);
            ASSERT_TRUE(sameBits(mixed[l], expected)) << "trial " << trial << ", lane " << l << ", count " << count;
            ASSERT_TRUE(sameBits(blended, expected)) << "trial " << trial << ", lane " << l << ", count " << count;
        }
    }
}

TEST(BlendPlan, RotationLanesAndTheBlendMatchTheFormerRunningSlerpBitForBit)
{
    expectSameMixes<core::quaternion>(
        [](const f32* w, s32 n, auto start, auto step) { walkRotationBlend(w, n, start, step); }, core::quaternion(),
        slerpTowards,
        [](RandomBlends& random, std::vector<core::quaternion>& values) {
            const core::quaternion base = random.rotation(core::quaternion());
            for (core::quaternion& q : values)
                q = random.rotation(base);
        },
        blendRotations, formerRotationBlend);
}

TEST(BlendPlan, PositionLanesAndTheBlendMatchTheFormerRunningMeanBitForBit)
{
    expectSameMixes<core::vector3df>(
        [](const f32* w, s32 n, auto start, auto step) { walkRunningMean(w, n, start, step); }, core::vector3df(),
        movePosition,
        [](RandomBlends& random, std::vector<core::vector3df>& values) {
            for (core::vector3df& v : values)
                v = random.position();
        },
        blendPositions, formerPositionBlend);
}

} // namespace
} // namespace blendplantest
