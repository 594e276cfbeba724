// The rotation mix of a blender against the formula it replaced: on many
// random rotations and weights (zeros, exact ones, near and opposite
// rotations), the per-target blend and every lane of the batched mix give,
// bit for bit, what a running slerp by the weights' ratios gives.

#include "collada/animation_track/CQuaternion.h"
#include "collada/animation_track/CRotationMix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace rotationmixtest {
namespace {

using namespace engine;
using engine::collada::animation_track::blendRotations;
using engine::collada::animation_track::CRotationMix;

// The blend as it was written before the mix was planned once a frame.
void formerBlend(const core::quaternion* values, const f32* weights, s32 count, core::quaternion& out)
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

bool sameBits(const core::quaternion& a, const core::quaternion& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class RandomBlends
{
public:
    explicit RandomBlends(u32 seed) : m_random(seed) { }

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

TEST(RotationMix, EveryLaneAndTheBlendMatchTheFormerFormulaBitForBit)
{
    RandomBlends random(20261214);
    CRotationMix mix;
    constexpr u32 Lanes = CRotationMix::Lanes;
    for (int trial = 0; trial < 3000; ++trial) {
        const s32 count = s32(random.pick(6));
        const std::vector<f32> weights = random.weights(count);
        const u32 lanes = 1 + random.pick(Lanes);
        std::vector<core::quaternion> values(Lanes * 6);
        const core::quaternion base = random.rotation(core::quaternion());
        for (core::quaternion& q : values)
            q = random.rotation(base);
        mix.plan(weights.data(), count);
        const core::quaternion* slots[Lanes];
        core::quaternion mixed[Lanes];
        core::quaternion* targets[Lanes];
        for (u32 l = 0; l < lanes; ++l) {
            slots[l] = &values[l * 6];
            mixed[l].set(9, 9, 9, 9);
            targets[l] = &mixed[l];
        }
        mix.mix(slots, targets, lanes);
        for (u32 l = 0; l < lanes; ++l) {
            core::quaternion expected(9, 9, 9, 9), blended(9, 9, 9, 9);
            formerBlend(slots[l], weights.data(), count, expected);
            blendRotations(slots[l], weights.data(), count, blended);
            ASSERT_TRUE(sameBits(mixed[l], expected)) << "trial " << trial << ", lane " << l << ", count " << count;
            ASSERT_TRUE(sameBits(blended, expected)) << "trial " << trial << ", lane " << l << ", count " << count;
        }
    }
}

} // namespace
} // namespace rotationmixtest
