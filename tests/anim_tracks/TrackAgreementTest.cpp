// For every channel type whose kind has both forms, the bound track and the
// stateless kind compute and apply the same values at random times over
// random keys (fixed seeds).

#include "TrackTestSupport.h"

#include "support/AnimationTargets.h"

#include <cstring>
#include <random>

namespace animtest {
namespace {

using testsupport::AnimationTargets;

// Types 12 and 15 are left out because they have no stateless kind, and 27 because it has no
// layout at all.
std::vector<int32_t> typesWithBothForms()
{
    std::vector<int32_t> types = { 1, 2, 3, 4, 5, 9, 10, 14, 16, 20 };
    for (int32_t type = 21; type <= 61; ++type)
        if (type != 27)
            types.push_back(type);
    for (int32_t type = 257; type <= 261; ++type)
        types.push_back(type);
    return types;
}

// The lower bound is enough for the types listed above, whose highest is 261.
bool isTextureTransform(int32_t type)
{
    return type >= 257;
}

// The key times repeat 40, so both forms must agree on which of two keys at one time counts.
// Scalars are drawn as bytes or floats as the layout asks, six keys times the scalars per key.
// Type 20 gets no negative values.
Animation randomKeys(int32_t type, const STrackLayout& layout, std::mt19937& random)
{
    std::uniform_real_distribution<float> floats(type == 20 ? 0.0f : -2.0f, 2.0f);
    Animation animation = floatKeys(type, { 0, 40, 40, 90, 150, 300 }, {});
    const size_t scalars = animation.times.size() * layout.perKey;
    for (size_t i = 0; i < scalars; ++i) {
        if (layout.scalarBytes == 1)
            animation.valueBytes.push_back(uint8_t(random()));
        else
            animation.values.push_back(floats(random));
    }
    if (layout.restBytes)
        for (u32 i = 0; i < layout.restBytes; ++i)
            animation.rest.push_back(uint8_t(random() % 4));
    return animation;
}

// Fills the whole buffer with finite floats, so that bytes a track leaves alone hold known
// contents. Copying with memcpy avoids any demand on the buffer's alignment.
void fillBuffer(AnimationTargets& targets, std::mt19937& random)
{
    std::uniform_real_distribution<float> floats(-1.0f, 1.0f);
    for (size_t i = 0; i < sizeof targets.buffer; i += 4) {
        const float value = floats(random);
        std::memcpy(targets.buffer + i, &value, 4);
    }
}

// Nodes are compared by visibility and materials by their own equality; only the remaining targets
// are plain bytes, and size matters for those alone.
void expectSameTargets(AnimationTargets& a, AnimationTargets& b, int32_t type, size_t size, int32_t time)
{
    switch (AnimationTargets::kindOf(type)) {
    case AnimationTargets::NODE:
        EXPECT_EQ(a.node->isVisible(), b.node->isVisible()) << type << " at " << time;
        break;
    case AnimationTargets::MATERIAL:
        EXPECT_TRUE(a.material == b.material) << type << " at " << time;
        break;
    default:
        EXPECT_EQ(std::memcmp(a.target(type), b.target(type), size), 0) << type << " at " << time;
    }
}

class BothForms : public ::testing::TestWithParam<int32_t>
{
};

// Seeding with the channel type makes each type's run repeatable on its own.
TEST_P(BothForms, ComputeAndApplyTheSameValues)
{
    const int32_t type = GetParam();
    const STrackLayout* layout = animation_track::getTrackLayout(type);
    ASSERT_NE(layout, nullptr);
    std::mt19937 random{ uint32_t(type) };
    Animation description = randomKeys(type, *layout, random);
    // The type under test stays the first channel, and the other four texture channels join it
    // with keys of their own, so the combined result is compared as well.
    if (isTextureTransform(type))
        for (int32_t other = 257; other <= 261; ++other)
            if (other != type)
                description.channels.push_back(randomKeys(other, *layout, random));
    TrackPair pair(description);
    ASSERT_TRUE(pair.bound && pair.stateless) << type;
    EXPECT_EQ(pair.bound->getValueSize(), pair.stateless->getValueSize());

    AnimationTargets bound, stateless;
    // The keys span 0 to 300, so these times also fall before the first key and after the last.
    std::uniform_int_distribution<s32> times(-100, 400);
    for (int i = 0; i < 200; ++i) {
        const s32 time = times(random);
        const bool interpolate = i % 3 != 0;
        // The hints start at -1 for each time. Where getValue runs, applyValue continues with the
        // hint it left, so both are tried with and without a prior lookup.
        s32 boundHint = -1, statelessHint = -1;
        // Texture types are compared through applyValue alone. For the others both buffers start
        // out identical, so a byte written by just one form shows up as a difference.
        if (!isTextureTransform(type)) {
            fillBuffer(bound, random);
            std::memcpy(stateless.buffer, bound.buffer, sizeof bound.buffer);
            pair.bound->getValue(time, bound.value(type), boundHint, interpolate);
            pair.stateless->getValue(pair.animation, time, stateless.value(type), statelessHint, interpolate);
            // This type's value is a material, which is compared with its own operator instead of
            // byte by byte.
            if (type == 26)
                EXPECT_TRUE(bound.valueMaterial == stateless.valueMaterial) << time;
            else
                EXPECT_EQ(std::memcmp(bound.buffer, stateless.buffer, size_t(pair.bound->getValueSize())), 0)
                    << type << " at " << time;
            EXPECT_EQ(boundHint, statelessHint);
        }
        // Both target sets live across all 200 rounds, so each value is applied on top of the
        // earlier ones.
        pair.bound->applyValue(time, bound.target(type), boundHint, interpolate);
        pair.stateless->applyValue(pair.animation, time, stateless.target(type), statelessHint, interpolate);
        expectSameTargets(bound, stateless, type, size_t(pair.bound->getValueSize()), time);
    }
}

INSTANTIATE_TEST_SUITE_P(ChannelTypes, BothForms, ::testing::ValuesIn(typesWithBothForms()));

} // namespace
} // namespace animtest
