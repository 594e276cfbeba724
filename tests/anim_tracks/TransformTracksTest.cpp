// The values of the transform and scalar kinds: positions and vectors,
// rotations, floats, visibility, light colours, transparency, texture
// transforms and flip-books, each evaluated, mixed by weight, blended and
// applied to its target.

#include "TrackTestSupport.h"

#include "collada/animation_track/CImageFileList.h"
#include "collada/animation_track/CTextureTransform.h"
#include "scene/CEmptySceneNode.h"
#include "video/SColorf.h"
#include "video/SMaterial.h"

#include <cmath>

namespace animtest {
namespace {

// Sine and cosine of 45 degrees. A quaternion stores half its angle, so a quarter turn of 90
// degrees has this value both in its axis component and in W.
constexpr float HALF_SQRT2 = 0.70710678f;

// Compares each component within a few units in the last place, which suits results that are
// nearly exact in floats. The checks do not stop the test, so one failure can report X, Y and Z
// together, each tagged with the case's name.
void expectVector(const core::vector3df& v, float x, float y, float z, const char* what = "")
{
    EXPECT_FLOAT_EQ(v.X, x) << what;
    EXPECT_FLOAT_EQ(v.Y, y) << what;
    EXPECT_FLOAT_EQ(v.Z, z) << what;
}

// Uses an absolute tolerance, because components that should be 0 come out of sines and cosines as
// tiny residues that a relative comparison would reject. The sign counts: q and -q are the same
// rotation but fail against each other here, so expected values must use the sign the track really
// yields.
void expectRotation(const core::quaternion& q, float x, float y, float z, float w, const char* what = "")
{
    EXPECT_NEAR(q.X, x, 1e-6f) << what;
    EXPECT_NEAR(q.Y, y, 1e-6f) << what;
    EXPECT_NEAR(q.Z, z, 1e-6f) << what;
    EXPECT_NEAR(q.W, w, 1e-6f) << what;
}

// Positions and vectors ----------------------------------------------------------

TEST(VectorTracks, PositionInterpolatesAndMixesByWeightInBothForms)
{
    // Each key takes three floats, so the six values are (0, 0, 0) at time 0 and (10, 20, 30) at
    // time 100. Time 25 is a quarter of the way, which gives (2.5, 5, 7.5).
    TrackPair pair(floatKeys(1, { 0, 100 }, { 0, 0, 0, 10, 20, 30 }));
    core::vector3df out, outEx;
    pair.bound->getValue(25, &out, true);
    expectVector(out, 2.5f, 5.0f, 7.5f);
    out.set(4, 4, 4);
    outEx.set(4, 4, 4);
    // The weight moves out from what it holds toward the track's value: 4 + (2.5 - 4) * 0.5 = 3.25
    // for X, and likewise 4.5 and 5.75. That is why both buffers are set to (4, 4, 4) before each
    // weighted call.
    pair.bound->getValue(25, &out, 0.5f, true);
    pair.stateless->getValue(pair.animation, 25, &outEx, 0.5f, true);
    expectVector(out, 3.25f, 4.5f, 5.75f, "bound");
    expectVector(outEx, 3.25f, 4.5f, 5.75f, "stateless");
    out.set(4, 4, 4);
    outEx.set(4, 4, 4);
    // The overload with a hint stores the index of the key it found, here 1 for time 100. Exactly
    // on a key there is nothing to interpolate, so the weight acts on the key itself: 4 + (10 - 4)
    // * 0.25 = 5.5.
    s32 hint = -1, hintEx = -1;
    pair.bound->getValue(100, &out, hint, 0.25f, true);
    pair.stateless->getValue(pair.animation, 100, &outEx, hintEx, 0.25f, true);
    expectVector(out, 5.5f, 8.0f, 10.5f, "weighted key");
    EXPECT_EQ(outEx, out);
    EXPECT_EQ(hint, 1);
    EXPECT_EQ(hintEx, 1);
}

TEST(VectorTracks, SingleComponentKindsWriteAndMixOnlyTheirComponent)
{
    // Kind 3 has one float per key and drives Y. Halfway between 1 and 3 is 2, and the distinct 7
    // and 9 in X and Z would show a write to the wrong component.
    TrackPair pair(floatKeys(3, { 0, 100 }, { 1, 3 }));
    core::vector3df out(7, 8, 9), outEx(7, 8, 9), target(7, 8, 9);
    pair.bound->getValue(50, &out, true);
    pair.bound->applyValue(50, &target, true);
    expectVector(out, 7, 2, 9, "get");
    expectVector(target, 7, 2, 9, "apply");
    // Y becomes 8 + (2 - 8) * 0.5 = 5, while X and Z must keep their values instead of being mixed
    // with something the track does not hold.
    out.set(7.1f, 8, 9.3f);
    outEx.set(7.1f, 8, 9.3f);
    pair.bound->getValue(50, &out, 0.5f, true);
    pair.stateless->getValue(pair.animation, 50, &outEx, 0.5f, true);
    expectVector(out, 7.1f, 5.0f, 9.3f, "weighted bound");
    EXPECT_EQ(outEx, out) << "weighted stateless";
    // A finished value is written whole.
    const core::vector3df value(1, 2, 3);
    // This overload takes a complete vector, not a time. Although the kind animates Y alone, X and
    // Z are overwritten too, so a caller must pass a value whose other components are already
    // right.
    pair.stateless->applyValue(&value, &target);
    EXPECT_EQ(target, value);
}

TEST(VectorTracks, PositionAndVectorBlending)
{
    const core::vector3df values[3] = { { 1, 2, 3 }, { 5, 6, 7 }, { -4, 8, 0 } };
    IAnimationTrackEx* position = animation_track::getAnimationTrackEx(1);
    IAnimationTrackEx* vector = animation_track::getAnimationTrackEx(33);
    struct Case
    {
        IAnimationTrackEx* kind;
        std::vector<float> weights;
        core::vector3df expected;
        const char* what;
    };
    // Weights are plain factors, with shortcuts for zeros. With { 0.5, 0, 0.5 } X is 1 * 0.5 + -4
    // * 0.5 = -1.5, and the middle value adds nothing. With { 0.5, 0 } the first value comes back
    // whole, not halved, because a second weight of 0 selects the other value outright.
    const Case cases[] = {
        { position, { 0, 0, 1 }, values[2], "position, only the last weighs" },
        { position, { 0, 1 }, values[1], "position, two values, first weight 0" },
        { position, { 0.5f, 0 }, values[0], "position, two values, second weight 0" },
        { position, { 0.25f, 0.75f }, { 4, 5, 6 }, "position, two values" },
        { position, { 0.5f, 0, 0.5f }, { -1.5f, 5, 1.5f }, "position, zero weight skipped" },
        { vector, { 0.25f, 0.75f }, { 4, 5, 6 }, "vector, two values" },
        { vector, { 0, 0, 1 }, values[2], "vector, leading zero weights" },
        { vector, { 0.25f, 0.25f, 0.5f }, { -0.5f, 6, 2.5f }, "vector, three values" },
    };
    for (const Case& c : cases) {
        // The start value of 99 matches no expected result, so a blend that writes nothing, or
        // that adds to what out held, fails.
        core::vector3df out(99, 99, 99);
        c.kind->getBlendedValue(values, c.weights.data(), s32(c.weights.size()), &out);
        expectVector(out, c.expected.X, c.expected.Y, c.expected.Z, c.what);
    }
    // Of two values, a weight of 0 takes the other one exactly for positions;
    // vectors always mix (1e8 and 1 differ by less than 1e8's precision).
    const core::vector3df far[2] = { { 1e8f, 1e8f, 1e8f }, { 1, 1, 1 } };
    // Near 1e8 neighbouring floats lie 8 apart, so 1 - 1e8 rounds to -1e8. Mixing as first +
    // (second - first) * 1 then gives 0 instead of 1, which is what the vector kind returns; the
    // position kind copies the second value and keeps the 1.
    const f32 second[2] = { 0, 1 };
    core::vector3df exact, mixed;
    position->getBlendedValue(far, second, 2, &exact);
    vector->getBlendedValue(far, second, 2, &mixed);
    expectVector(exact, 1, 1, 1, "position");
    expectVector(mixed, 0, 0, 0, "vector");
    // With a count of 0 the weights may be null and out keeps its contents. Callers therefore
    // cannot count on a position blend to initialise the buffer.
    core::vector3df untouched(99, 99, 99);
    position->getBlendedValue(values, nullptr, 0, &untouched);
    expectVector(untouched, 99, 99, 99, "no values");
    // The weighted blend mixes the blend into what out holds.
    core::vector3df out(0, 0, 0);
    // The inner blend of the first two values is (3, 4, 5); half of the way there from (0, 0, 0)
    // is (1.5, 2, 2.5).
    const f32 halves[2] = { 0.5f, 0.5f };
    position->getBlendedValue(values, halves, 2, &out, 0.5f);
    expectVector(out, 1.5f, 2.0f, 2.5f, "weighted blend");
}

// Rotations --------------------------------------------------------------------

TEST(RotationTracks, QuaternionKeysSlerpAndMixByWeight)
{
    // The identity and half a turn about Z: halfway is a quarter turn.
    TrackPair pair(floatKeys(5, { 0, 100, 200 }, { 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, -1, 0 }));
    core::quaternion out;
    pair.bound->getValue(50, &out, true);
    expectRotation(out, 0, 0, HALF_SQRT2, HALF_SQRT2, "slerp");
    // q and -q: the flip makes them one rotation, with no division by zero.
    pair.bound->getValue(150, &out, true);
    expectRotation(out, 0, 0, -1, 0, "q to -q");
    // Half of the way from the identity to the half turn held by key 100 is again a quarter turn,
    // so the weight works as the slerp fraction from out toward the key.
    out.set(0, 0, 0, 1);
    pair.bound->getValue(100, &out, 0.5f, true);
    expectRotation(out, 0, 0, HALF_SQRT2, HALF_SQRT2, "weighted key");
    // Two keys weighted: the slerp of the keys slerped into out; the
    // stateless form alike.
    core::quaternion outEx(0, 0, 0, 1);
    out.set(0, 0, 0, 1);
    pair.bound->getValue(100 + 50, &out, 1.0f, true);
    pair.stateless->getValue(pair.animation, 150, &outEx, 1.0f, true);
    expectRotation(out, 0, 0, -1, 0, "weighted two keys");
    EXPECT_EQ(outEx.Z, out.Z);
    EXPECT_EQ(outEx.W, out.W);
}

TEST(RotationTracks, QuaternionBlending)
{
    // A quarter turn about Z, then half turns about X and Y. The expected mixtures come from slerp
    // itself, so the cases below check which values and which fraction the blend picks, not the
    // slerp arithmetic.
    const core::quaternion values[3] = { { 0, 0, HALF_SQRT2, HALF_SQRT2 }, { 1, 0, 0, 0 }, { 0, 1, 0, 0 } };
    core::quaternion halfway, threeQuarters;
    halfway.slerp(values[1], values[2], 0.5f);
    threeQuarters.slerp(values[0], values[1], 0.75f);
    struct Case
    {
        std::vector<float> weights;
        core::quaternion expected;
        const char* what;
    };
    // The fraction for two values is the second weight's share of their sum: 0.75 / (0.25 + 0.75)
    // = 0.75, and 0.5 / (0.5 + 0.5) = 0.5 once a leading zero is passed over. Weights need not add
    // up to 1; { 1, 0.5, 0.5 } ends with the first value because its weight is already full.
    const Case cases[] = {
        { { 1 }, values[0], "one value" },
        { { 0.7f, 0 }, values[0], "second weight 0" },
        { { 0, 1 }, values[1], "second weight 1" },
        { { 0, 0.5f, 0.5f }, halfway, "first of three weighs nothing" },
        { { 0, 0, 0 }, { 0, 0, 0, 1 }, "no weight: the identity" },
        { { 1, 0.5f, 0.5f }, values[0], "a first weight of 1 takes all" },
        { { 0.25f, 0.75f }, threeQuarters, "two values" },
    };
    // Kinds 5 and 9 store different key data, a quaternion and an angle, but both yield
    // quaternions, so they must blend alike.
    for (const Case& c : cases)
        for (s32 type : { 5, 9 }) {
            core::quaternion out(9, 9, 9, 9);
            animation_track::getAnimationTrackEx(type)->getBlendedValue(values, c.weights.data(), s32(c.weights.size()),
                                                                        &out);
            expectRotation(out, c.expected.X, c.expected.Y, c.expected.Z, c.expected.W, c.what);
        }
    // No values at all leaves out alone, unlike three values that each weigh 0, which produce the
    // identity.
    core::quaternion untouched(9, 9, 9, 9);
    animation_track::getAnimationTrackEx(5)->getBlendedValue(values, nullptr, 0, &untouched);
    expectRotation(untouched, 9, 9, 9, 9, "no values");
    // The weighted blend slerps the blend (the identity for none) into out.
    const f32 halves[2] = { 0.5f, 0.5f };
    core::quaternion blended;
    blended.slerp(values[1], values[2], 0.5f);
    core::quaternion expected;
    expected.slerp(values[0], blended, 0.5f);
    for (s32 type : { 5, 9 }) {
        core::quaternion out = values[0];
        // A key of kind 5 needs four floats and one of kind 9 a single angle, so the size of the
        // key data depends on the kind. The zeros themselves do not matter: the blend works on the
        // values passed in.
        TrackPair pair(floatKeys(type, { 0 }, std::vector<float>(type == 5 ? 4 : 1, 0.0f)));
        pair.bound->getBlendedValue(values + 1, halves, 2, &out, 0.5f);
        expectRotation(out, expected.X, expected.Y, expected.Z, expected.W, "weighted blend");
        // The count of 0 makes the blend the identity although the pointers are valid, and a
        // weight of 1 then replaces out completely. The unweighted form would have left out as it
        // was.
        out = values[0];
        pair.bound->getBlendedValue(values, halves, 0, &out, 1.0f);
        expectRotation(out, 0, 0, 0, 1, "weighted blend of nothing");
    }
}

TEST(RotationTracks, AngleTurnsAboutTheCurrentAxisAndWeightedAboutY)
{
    const float quarter = 1.5707963f;
    // The keys hold angles in radians, a quarter and three quarters of a turn. Time 50 therefore
    // means half a turn, pi.
    TrackPair pair(floatKeys(9, { 0, 100 }, { quarter, 3 * quarter }));
    // The axis is taken from what out already holds, so out is an input here and must be set
    // before the call. The identity has a zero vector part and names no axis, which is the case
    // that falls back to Y.
    core::quaternion out(0, 0, 0, 1);
    pair.bound->getValue(0, &out, true);
    expectRotation(out, 0, HALF_SQRT2, 0, HALF_SQRT2, "a zero axis turns about Y");
    // A turn of 0.6 radians about X. Its axis survives while its angle is replaced by pi, and a
    // half turn about X is (1, 0, 0, 0).
    out.set(std::sin(0.3f), 0, 0, std::cos(0.3f));
    pair.stateless->getValue(pair.animation, 50, &out, true);
    expectRotation(out, 1, 0, 0, 0, "about X, the axis out held");
    // Only the bound form has weighted forms; they turn about Y.
    out.set(1, 0, 0, 0);
    // With a weight of 1 nothing of the old rotation remains. The result is a turn about Y
    // although out held a turn about X, so the weighted form ignores the current axis.
    pair.bound->getValue(0, &out, 1.0f, true);
    expectRotation(out, 0, HALF_SQRT2, 0, HALF_SQRT2, "weighted");
    out.set(1, 0, 0, 0);
    // The call leaves out as it was, so code that mixes by weight has to go through the bound form
    // for this kind.
    pair.stateless->getValue(pair.animation, 0, &out, 1.0f, true);
    expectRotation(out, 1, 0, 0, 0, "no stateless weighted form");
    // Weighted between keys: the interpolated angle, about Y (pi here).
    out.set(1, 0, 0, 0);
    pair.bound->getValue(50, &out, 1.0f, true);
    expectRotation(out, 0, 1, 0, 0, "weighted two keys");
}

// Floats, visibility, light colour ---------------------------------------------------

TEST(ScalarTracks, FloatsInterpolateAndBlendAsAWeightedSum)
{
    TrackPair pair(floatKeys(14, { 0, 100 }, { 1, 3 }));
    f32 out = 0;
    pair.bound->getValue(25, &out, true);
    EXPECT_FLOAT_EQ(out, 1.5f);
    // The weights add up to 1.5 and are not normalised: 2 * 0.5 + 4 * 1 = 5. With a count of 0 the
    // empty sum 0 is written, unlike positions, which leave out unchanged.
    const f32 values[2] = { 2, 4 }, weights[2] = { 0.5f, 1.0f };
    pair.stateless->getBlendedValue(values, weights, 2, &out);
    EXPECT_FLOAT_EQ(out, 5.0f);
    pair.stateless->getBlendedValue(values, weights, 0, &out);
    EXPECT_FLOAT_EQ(out, 0.0f);
}

TEST(ScalarTracks, VisibilityKeysBlendsAndNodes)
{
    TrackPair pair(floatKeys(20, { 0, 100 }, { 0.5f, 1.0f }));
    u32 out = 7;
    pair.bound->getValue(0, &out, true);
    EXPECT_EQ(out, 0u) << "0.5 means hidden";
    pair.bound->getValue(100, &out, true);
    EXPECT_EQ(out, 1u) << "1.0 means visible";
    pair.bound->getValue(99, &out, true);
    EXPECT_EQ(out, 0u) << "between keys the first decides";

    const u32 values[3] = { 1, 0, 1 };
    // The blend is visible if no hidden value carries weight. A weight of 0 removes the hidden one
    // from the decision, while 0.1 is enough to hide the result against 0.9 of visible weight, so
    // this is neither a sum nor a majority.
    const f32 skipped[3] = { 0.5f, 0, 0.5f }, counted[3] = { 0.5f, 0.1f, 0.4f };
    pair.stateless->getBlendedValue(values, skipped, 3, &out);
    EXPECT_EQ(out, 1u);
    pair.stateless->getBlendedValue(values, counted, 3, &out);
    EXPECT_EQ(out, 0u);

    scene::CEmptySceneNode node(-1);
    pair.bound->applyValue(0, &node, true);
    EXPECT_FALSE(node.isVisible());
    pair.stateless->applyBlendedValue(values, skipped, 3, &node);
    EXPECT_TRUE(node.isVisible());
    pair.bound->applyBlendedValue(values, counted, 3, &node);
    EXPECT_FALSE(node.isVisible()) << "the bound blend goes through setVisible as well";
    // Reading a node writes the first byte only.
    u32 read = 0xAABBCC00u;
    node.setVisible(true);
    pair.stateless->retrieveValue(&node, &read);
    EXPECT_EQ(read, 0xAABBCC01u);
}

TEST(ScalarTracks, LightColourKeysLeaveAlpha)
{
    // Each key is three bytes, red, green and blue, scaled by 1/255: 128 becomes 0.50196. With no
    // alpha in the keys, the 0.25 already in out has to stay.
    TrackPair pair(byteKeys(16, { 0, 100 }, { 255, 128, 0, 0, 0, 255 }));
    video::SColorf out(9, 9, 9, 0.25f);
    pair.bound->getValue(0, &out, true);
    EXPECT_FLOAT_EQ(out.r, 1.0f);
    EXPECT_NEAR(out.g, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(out.b, 0.0f);
    EXPECT_FLOAT_EQ(out.a, 0.25f);
    pair.stateless->applyValue(pair.animation, 50, &out, true);
    EXPECT_FLOAT_EQ(out.r, 0.5f);
    EXPECT_FLOAT_EQ(out.b, 0.5f);
    EXPECT_FLOAT_EQ(out.a, 0.25f);
    // Unlike the keys, a blend covers alpha as well: 0 * 0.5 + 1 * 0.25 + 1 * 0.25 = 0.5. A first
    // weight of 0 with two values gives the second one exactly.
    const video::SColorf values[3] = { { 0, 0, 0, 0 }, { 1, 1, 1, 1 }, { 0, 1, 0, 1 } };
    const f32 weights[3] = { 0.5f, 0.25f, 0.25f };
    pair.stateless->getBlendedValue(values, weights, 3, &out);
    EXPECT_FLOAT_EQ(out.r, 0.25f);
    EXPECT_FLOAT_EQ(out.g, 0.5f);
    EXPECT_FLOAT_EQ(out.a, 0.5f);
    const f32 firstNothing[2] = { 0, 1 };
    pair.stateless->getBlendedValue(values, firstNothing, 2, &out);
    EXPECT_EQ(out, values[1]);
}

// Transparency ---------------------------------------------------------------------

TEST(TransparencyTracks, OpacityBecomesDiffuseAlphaAndMarksOnlyAChange)
{
    // Opacity is scaled by 255 and cut to an integer, so 0.5 gives 127.5 and then 127. A value of
    // 2 gives 510, or 0x1FE, whose low byte is 254: too large an opacity wraps instead of
    // clamping, while a negative one ends at 0.
    TrackPair pair(floatKeys(26, { 0, 100, 200, 300 }, { 0.5f, 0.5f, 2.0f, -1.0f }));
    video::SMaterial material;
    material.updateHashValue();
    const u32 clean = material.getChangedFlags();
    pair.bound->applyValue(0, &material, true);
    EXPECT_EQ(material.getDiffuseColor().getAlpha(), 127u);
    EXPECT_EQ(material.getDiffuseColor().getRed(), 255u);
    const video::SMaterial before = material;
    pair.stateless->applyValue(pair.animation, 50, &material, true);
    EXPECT_EQ(material.getChangedFlags(), clean) << "the same alpha changes nothing";
    EXPECT_TRUE(material == before);
    pair.bound->applyValue(200, &material, true);
    EXPECT_EQ(material.getDiffuseColor().getAlpha(), 254u) << "510: its low byte";
    pair.bound->applyValue(300, &material, true);
    EXPECT_EQ(material.getDiffuseColor().getAlpha(), 0u) << "below 0";
}

// Texture transforms ---------------------------------------------------------------

Animation textureChannel(int32_t type, std::vector<int32_t> times, std::vector<float> values)
{
    return floatKeys(type, std::move(times), std::move(values));
}

std::vector<uint8_t> restTransform(std::vector<float> transform)
{
    // Packs the floats into raw bytes as the animation's rest pose. The order is offset U, offset
    // V, rotation in degrees, scale U, scale V, and components without a channel of their own are
    // filled from it.
    std::vector<uint8_t> bytes(transform.size() * 4);
    std::memcpy(bytes.data(), transform.data(), bytes.size());
    return bytes;
}

TEST(TextureTransformTracks, RotationAndScalesBuildTheTextureMatrix)
{
    // Kind 259 animates the rotation, and the rest supplies a U scale of 2. The turn is about the
    // texture's centre and the scale follows: u' = 2 * (0.5 - (v - 0.5)) = 2 - 2v, hence -2 in
    // m[4] and 2 in m[8], while v' = u puts 1 in m[1].
    Animation rotation = textureChannel(259, { 0 }, { 90 });
    rotation.rest = restTransform({ 0, 0, 0, 2, 1 });
    TrackPair pair(rotation);
    video::SMaterial material;
    s32 hint = -1;
    pair.bound->applyValue(0, &material, hint, true);
    ASSERT_TRUE(material.getLayer(0).hasTextureMatrix());
    const core::matrix4& m = material.getTextureMatrix(0);
    EXPECT_NEAR(m[0], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m[1], 1.0f);
    EXPECT_FLOAT_EQ(m[4], -2.0f);
    EXPECT_NEAR(m[5], 0.0f, 1e-5f);
    EXPECT_NEAR(m[8], 2.0f, 1e-5f);
    EXPECT_NEAR(m[9], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
    EXPECT_EQ(hint, -1) << "hint is not written";
    EXPECT_NE(material.getChangedFlags() & video::SMaterial::ED_TEXTURE_MATRIX, 0u);
}

TEST(TextureTransformTracks, EachSamplerDecidesAloneAndNoRestMeansIdentity)
{
    // The first channel drives offset U and the second offset V, each with its own key times. At
    // time 100, U sits on its last key while V is halfway between 0 and 1, so the key search
    // cannot be shared between channels.
    Animation offsets = textureChannel(257, { 0, 100 }, { 0.1f, 0.2f });
    offsets.channels.push_back(textureChannel(258, { 0, 200 }, { 0, 1 }));
    offsets.channels.push_back(textureChannel(300, { 0 }, { 5 })); // names no component
    TrackPair pair(offsets);
    // All five fields start at 9, so a component that no channel drives must be written
    // explicitly: 0 for the rotation, 1 for the scales.
    animation_track::STextureTransform out{ 9, 9, 9, 9, 9 };
    s32 hint = -1;
    pair.stateless->getValue(pair.animation, 100, &out, hint, true);
    EXPECT_FLOAT_EQ(out.offsetU, 0.2f) << "on its key";
    EXPECT_FLOAT_EQ(out.offsetV, 0.5f) << "between its keys";
    EXPECT_FLOAT_EQ(out.rotation, 0.0f);
    EXPECT_FLOAT_EQ(out.scaleU, 1.0f);
    EXPECT_FLOAT_EQ(out.scaleV, 1.0f);
    EXPECT_EQ(hint, -1);

    // The bound form computes nothing into a buffer.
    animation_track::STextureTransform untouched{ 9, 9, 9, 9, 9 };
    pair.bound->getValue(100, &untouched, hint, true);
    EXPECT_FLOAT_EQ(untouched.offsetU, 9.0f);

    // With no rotation and unit scales the matrix is the identity but for
    // its flag.
    video::SMaterial material;
    const animation_track::STextureTransform identity{ 0, 0, 0, 1, 1 };
    pair.stateless->applyValue(&identity, &material);
    const core::matrix4& m = material.getTextureMatrix(0);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], core::IdentityMatrix[i], 1e-6f) << i;
    EXPECT_FALSE(m.getDefinitelyIdentityMatrix());
}

TEST(TextureTransformTracks, BlendsSumComponentsAndWriteTheMatrix)
{
    Animation offsets = textureChannel(257, { 0 }, { 0 });
    TrackPair pair(offsets);
    // The five components are summed separately, each times its weight: the rotation is 0 * 0.5 +
    // 90 * 0.5 = 45 and the U scale 1 * 0.5 + 3 * 0.5 = 2.
    const animation_track::STextureTransform values[2] = { { 1, 0, 0, 1, 1 }, { 0, 1, 90, 3, 1 } };
    const f32 weights[2] = { 0.5f, 0.5f };
    animation_track::STextureTransform out;
    pair.stateless->getBlendedValue(values, weights, 2, &out);
    EXPECT_FLOAT_EQ(out.offsetU, 0.5f);
    EXPECT_FLOAT_EQ(out.offsetV, 0.5f);
    EXPECT_FLOAT_EQ(out.rotation, 45.0f);
    EXPECT_FLOAT_EQ(out.scaleU, 2.0f);
    animation_track::STextureTransform boundOut;
    pair.bound->getBlendedValue(values, weights, 2, &boundOut);
    // The two forms must agree bit for bit, not just within a tolerance.
    EXPECT_EQ(std::memcmp(&boundOut, &out, sizeof out), 0);
    pair.stateless->getBlendedValue(values, weights, 0, &out);
    EXPECT_FLOAT_EQ(out.scaleU, 1.0f) << "no values: the identity transform";
    EXPECT_FLOAT_EQ(out.offsetU, 0.0f);
    // Both forms write a blend into the material as a matrix.
    video::SMaterial material, materialEx;
    const video::SMaterial fresh;
    pair.bound->applyBlendedValue(values, weights, 2, &material);
    pair.stateless->applyBlendedValue(values, weights, 2, &materialEx);
    EXPECT_TRUE(material == materialEx);
    // At 45 degrees the sine and cosine terms of the turn about the centre cancel, which leaves 2
    // * 0.5 = 1 from the scaled centre. The offset is added after scaling, so the result is 1.5
    // and not 2.
    EXPECT_NEAR(material.getTextureMatrix(0)[8], 1.5f, 1e-5f) << "offset 0.5, scale 2, rotated 45 degrees";
    EXPECT_EQ(material.getDiffuseColor(), fresh.getDiffuseColor());
}

// Flip-books -----------------------------------------------------------------------

// Slots are 32-bit words, written here through floats of the same bits.
Animation slotKeys(std::vector<int32_t> times, std::vector<int32_t> slots)
{
    // Copying bytes keeps the bit patterns. Converting the integers to float would store the
    // encoding of 7.0f, and reading that word back as a slot would not give 7.
    std::vector<float> words(slots.size());
    std::memcpy(words.data(), slots.data(), slots.size() * 4);
    return floatKeys(15, std::move(times), std::move(words));
}

TEST(ImageFileListTracks, LoopsOverTheListLength)
{
    TrackPair pair(slotKeys({ 0, 100, 200 }, { 7, 8, 9 }));
    auto* list = dynamic_cast<animation_track::CImageFileList*>(pair.bound);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pair.stateless, nullptr);
    EXPECT_EQ(list->getAnimationTrackEx(), nullptr);
    EXPECT_EQ(list->getLoopLength(), 200);
    // The loop length is the time of the last key, 200, so 250 reads as 50 and 330 as 130, and 400
    // starts over at slot 7. Slot 9 never shows, since its key lies where the loop restarts.
    // Negative times are not wrapped: -50 shows the first image, whereas 150 would have shown 8.
    const std::pair<s32, s32> cases[] = { { 50, 7 }, { 130, 8 }, { 250, 7 }, { 330, 8 }, { -50, 7 }, { 400, 7 } };
    for (const auto& c : cases) {
        s32 slot = -1, hint = -1;
        list->getValue(c.first, &slot, hint);
        EXPECT_EQ(slot, c.second) << c.first;
        EXPECT_EQ(hint, -1);
    }
    s32 slot = -1;
    // The last argument picks the overload: a hint variable selects the looping form, a bool the
    // track interface. There, 250 lies past the last key and holds its slot 9.
    list->getValue(250, &slot, true);
    EXPECT_EQ(slot, 9) << "the track interface does not loop";
    list->getValue(150, &slot, true);
    EXPECT_EQ(slot, 8) << "and never interpolates";
}

TEST(ImageFileListTracks, ALastKeyAtZeroShowsTheFirstImage)
{
    // The last key's time gives a loop length of 0, by which no time can be divided, so the first
    // slot has to come back whatever the time.
    TrackPair pair(slotKeys({ -100, 0 }, { 5, 6 }));
    auto* list = dynamic_cast<animation_track::CImageFileList*>(pair.bound);
    ASSERT_NE(list, nullptr);
    s32 slot = -1;
    list->getValue(123, &slot);
    EXPECT_EQ(slot, 5);
}

} // namespace
} // namespace animtest
