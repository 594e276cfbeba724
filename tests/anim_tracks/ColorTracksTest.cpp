// The twenty material colour kinds: which colour of the material each one
// writes and marks, whole colours and single bytes, rest colours, clamping,
// blending, and the material's derived colour flag.

#include "TrackTestSupport.h"

#include "video/SMaterial.h"

namespace animtest {
namespace {

// Builds byte tracks with one or two keys, loads them through TrackPair and checks the bound form,
// the stateless form or both. Results land either in a loose SColor, where the key arithmetic
// shows, or in an SMaterial, where the change marks and the colour-material flag show too. Tests
// that look at marks bring the material's key up to date first, since marks left by earlier
// setters would hide what the track did. Expected colours are written red first through rgba,
// which reorders them for SColor's alpha-first constructor.
video::SColor rgba(u32 r, u32 g, u32 b, u32 a)
{
    return video::SColor(a, r, g, b);
}

enum ColourField
{
    DIFFUSE,
    AMBIENT,
    SPECULAR,
    EMISSIVE
};

video::SColor field(const video::SMaterial& m, ColourField which)
{
    switch (which) {
    case DIFFUSE:
        return m.getDiffuseColor();
    case AMBIENT:
        return m.getAmbientColor();
    case SPECULAR:
        return m.getSpecularColor();
    default:
        return m.getEmissiveColor();
    }
}

// A material whose four colours all differ, with its key up to date.
video::SMaterial paintedMaterial()
{
    video::SMaterial m;
    m.setDiffuseColor(rgba(1, 1, 1, 1));
    m.setAmbientColor(rgba(2, 2, 2, 2));
    m.setSpecularColor(rgba(3, 3, 3, 3));
    m.setEmissiveColor(rgba(4, 4, 4, 4));
    m.updateHashValue();
    return m;
}

// Four different bytes, none of them a key value in the tests that pass it, so a byte taken from
// the wrong place shows up.
const std::vector<uint8_t> REST = { 10, 20, 30, 40 };

TEST(ColorTracks, EachChannelTypeWritesItsColourOrByteAndMarksTheMaterial)
{
    const ColourField fields[4] = { DIFFUSE, AMBIENT, SPECULAR, EMISSIVE };
    // Parallel to fields: the whole-colour type of each colour, with its four single-byte types
    // right after it. Colour 1 with part 2 gives 47 + 2 = 49, the green byte of ambient.
    const int32_t firstTypes[4] = { 21, 47, 52, 57 };
    for (int colour = 0; colour < 4; ++colour)
        for (int part = 0; part < 5; ++part) {
            const int32_t type = firstTypes[colour] + part;
            const bool whole = part == 0;
            const std::vector<uint8_t> key =
                whole ? std::vector<uint8_t>{ 200, 201, 202, 203 } : std::vector<uint8_t>{ 200 };
            TrackPair pair(byteKeys(type, { 0 }, key, REST));
            ASSERT_TRUE(pair.bound && pair.stateless) << type;
            EXPECT_EQ(pair.bound->getValueSize(), 4) << type;
            // A single-byte kind replaces one byte of the rest colour. Part 2 shifts by 8, so bits
            // 8 to 15 are cleared and filled with 200: rgba(10, 20, 30, 40) becomes rgba(10, 200,
            // 30, 40).
            video::SColor expected = rgba(10, 20, 30, 40);
            if (whole)
                expected = rgba(200, 201, 202, 203);
            else
                expected.color = (expected.color & ~(0xFFu << (8 * (part - 1)))) | (200u << (8 * (part - 1)));

            // The nines must vanish even for a single-byte kind: with a rest colour given, the
            // other three bytes come from it and not from the buffer.
            video::SColor got = rgba(9, 9, 9, 9);
            pair.stateless->getValue(pair.animation, 0, &got, true);
            EXPECT_EQ(got, expected) << type;

            video::SMaterial material = paintedMaterial();
            const video::SMaterial before = material;
            pair.bound->applyValue(0, &material, true);
            for (ColourField other : fields)
                EXPECT_EQ(field(material, other), other == fields[colour] ? expected : field(before, other))
                    << type << " field " << other;
            if (fields[colour] != DIFFUSE) {
                EXPECT_NE(material.getChangedFlags() & video::SMaterial::ED_PARAMETERS, 0u) << type;
            }
            video::SColor read;
            pair.stateless->retrieveValue(&material, &read);
            EXPECT_EQ(read, expected) << "reads the colour back, " << type;
        }
}

TEST(ColorTracks, WholeColoursClampTheRatioAndComponentsDoNot)
{
    TrackPair whole(byteKeys(21, { 0, 100 }, { 255, 0, 0, 255, 0, 0, 255, 255 }));
    video::SColor out;
    // Halfway between 255 and 0 lies 127.5, cut to 127. The ratios 1.5 and -0.5 are held to 1 and
    // 0 and give the second and the first key exactly.
    whole.bound->getKeyBasedValue(0, 1, 0.5f, &out);
    EXPECT_EQ(out, rgba(127, 0, 127, 255));
    whole.bound->getKeyBasedValue(0, 1, 1.5f, &out);
    EXPECT_EQ(out, rgba(0, 0, 255, 255));
    whole.stateless->getKeyBasedValue(whole.animation, 0, 1, -0.5f, &out);
    EXPECT_EQ(out, rgba(255, 0, 0, 255));

    // A component runs on past its last key: 0 + 100 * 1.5 = 150. The key values are small enough
    // for that result to fit in a byte.
    TrackPair green(byteKeys(23, { 0, 100 }, { 0, 100 }));
    out = rgba(1, 2, 3, 4);
    green.bound->getKeyBasedValue(0, 1, 1.5f, &out);
    EXPECT_EQ(out, rgba(1, 150, 3, 4));
    green.bound->getValue(50, &out, true);
    EXPECT_EQ(out, rgba(1, 50, 3, 4));
}

TEST(ColorTracks, ComponentsStartFromTheRestColourOrKeepTheOtherBytes)
{
    TrackPair withRest(byteKeys(22, { 0 }, { 200 }, REST));
    video::SMaterial material;
    withRest.bound->applyValue(0, &material, true);
    EXPECT_EQ(material.getDiffuseColor(), rgba(200, 20, 30, 40));

    // Blue is halfway from 0 to 100. Red goes back to 10 although the apply before left 200 in the
    // material, so the rest colour is the starting point, not the material.
    TrackPair twoKeys(byteKeys(24, { 0, 100 }, { 0, 100 }, REST));
    twoKeys.bound->applyValue(50, &material, true);
    EXPECT_EQ(material.getDiffuseColor(), rgba(10, 20, 50, 40)) << "between two keys as well";

    // With no rest colour the other bytes come from where the value is written: the buffer for
    // getValue, the material's present colour for applyValue.
    TrackPair noRest(byteKeys(22, { 0 }, { 200 }));
    video::SColor buffer = rgba(1, 2, 3, 4);
    noRest.bound->getValue(0, &buffer, true);
    EXPECT_EQ(buffer, rgba(200, 2, 3, 4));
    material.setDiffuseColor(rgba(5, 6, 7, 8));
    noRest.stateless->applyValue(noRest.animation, 0, &material, true);
    EXPECT_EQ(material.getDiffuseColor(), rgba(200, 6, 7, 8)) << "the material's other bytes stay";
}

TEST(ColorTracks, TheColourAMaterialAlreadyHasMarksNothing)
{
    TrackPair ambient(byteKeys(47, { 0 }, { 2, 2, 2, 2 }));
    video::SMaterial material = paintedMaterial();
    const u32 clean = material.getChangedFlags();
    ambient.bound->applyValue(0, &material, true);
    EXPECT_EQ(material.getChangedFlags(), clean);
}

TEST(ColorTracks, BlendsMixBytesInFloatAndTruncate)
{
    const video::SColor values[3] = { rgba(255, 0, 0, 255), rgba(0, 0, 255, 255), rgba(0, 100, 255, 0) };
    // The nines have weight 0 and must not show: 255 * 0.5 is cut to 127 and 100 * 0.5 gives 50.
    const video::SColor skipped[3] = { rgba(255, 0, 0, 255), rgba(9, 9, 9, 9), rgba(0, 100, 255, 0) };
    IAnimationTrackEx* diffuse = animation_track::getAnimationTrackEx(21);
    struct Case
    {
        const video::SColor* colours;
        std::vector<float> weights;
        video::SColor expected;
        const char* what;
    };
    // In the first case 255 * 0.75 = 191.25 is cut to 191 and 255 * 0.25 = 63.75 to 63. With two
    // colours, a weight of 0 must give the other one unchanged.
    const Case cases[] = {
        { values, { 0.75f, 0.25f }, rgba(191, 0, 63, 255), "two colours" },
        { values, { 0, 1 }, values[1], "first weight 0: the second exactly" },
        { values, { 1, 0 }, values[0], "second weight 0: the first exactly" },
        { skipped, { 0.5f, 0, 0.5f }, rgba(127, 50, 127, 127), "the middle colour skipped" },
    };
    for (const Case& c : cases) {
        video::SColor out;
        diffuse->getBlendedValue(c.colours, c.weights.data(), s32(c.weights.size()), &out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
    // Both forms write a blend through the material's setter.
    TrackPair specular(byteKeys(52, { 0 }, { 0, 0, 0, 0 }));
    const f32 weights[2] = { 0.75f, 0.25f };
    // Both start out alike, so comparing the whole materials also catches a side effect that only
    // one form has.
    video::SMaterial material, materialEx;
    specular.bound->applyBlendedValue(values, weights, 2, &material);
    specular.stateless->applyBlendedValue(values, weights, 2, &materialEx);
    EXPECT_EQ(material.getSpecularColor(), rgba(191, 0, 63, 255));
    EXPECT_TRUE(material == materialEx);
}

// With lighting on and the colour-material setting off, the derived flag
// is set exactly while ambient equals diffuse; each change marks the
// material's type and flags.
TEST(ColorTracks, AmbientAndDiffuseRederiveTheColourFlag)
{
    video::SMaterial material = paintedMaterial();
    material.setFlag(video::EMF_COLOR_MATERIAL, false);
    material.updateHashValue();
    ASSERT_FALSE(material.getFlag(video::EMF_COLOR_MATERIAL));

    TrackPair sameAsDiffuse(byteKeys(47, { 0 }, { 1, 1, 1, 1 }));
    sameAsDiffuse.bound->applyValue(0, &material, true);
    EXPECT_TRUE(material.getFlag(video::EMF_COLOR_MATERIAL));
    EXPECT_NE(material.getChangedFlags() & video::SMaterial::ED_TYPE_AND_FLAGS, 0u);
    material.updateHashValue();

    // Type 25 writes alpha only: diffuse becomes rgba(1, 1, 1, 77) and no longer equals ambient.
    TrackPair otherDiffuse(byteKeys(25, { 0 }, { 77 }));
    otherDiffuse.stateless->applyValue(otherDiffuse.animation, 0, &material, true);
    EXPECT_FALSE(material.getFlag(video::EMF_COLOR_MATERIAL)) << "a diffuse alpha change counts as well";
    EXPECT_NE(material.getChangedFlags() & video::SMaterial::ED_TYPE_AND_FLAGS, 0u);
    material.updateHashValue();

    // Specular goes from threes to ones, a real change, so the absent mark cannot come from
    // writing a colour that was already there.
    TrackPair specular(byteKeys(52, { 0 }, { 1, 1, 1, 1 }));
    specular.bound->applyValue(0, &material, true);
    EXPECT_EQ(material.getChangedFlags() & video::SMaterial::ED_TYPE_AND_FLAGS, 0u) << "specular derives nothing";
}

} // namespace
} // namespace animtest
