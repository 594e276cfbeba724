// The material sort key, its dirty bits and the layer copies.
#include "support/ImageTexture.h"
#include "video/SMaterial.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::video;

namespace {

// Checks the 32-bit key SMaterial computes from its state, the change bits that say which parts of
// it are stale, and how copies treat textures and matrices. Setters mark a group as changed, and
// updateHashValue or getHashValue then brings the key up to date, so a test has to cause a change
// before it can look at some groups. In the key, bit 0 is the colour-material setting, 1 to 11 the
// parameter hash, 12 to 23 the textures, 24 to 27 flags and 28 to 31 the type; this helper cuts
// out such a field.
u32 bits(u32 key, u32 first, u32 count)
{
    return (key >> first) & ((1u << count) - 1);
}

} // namespace

TEST(Material, NewMaterialKeyHoldsOnlyTheSettingAndTheParameterHash)
{
    SMaterial material;
    EXPECT_EQ(903u, material.getFlags());
    // The lowest two bits are clear, so the type and flag group does not count as stale yet. That
    // is why the key below is still zero from bit 12 up.
    EXPECT_EQ(252u, material.getChangedFlags());
    material.updateHashValue();
    const u32 key = material.getHashValue();
    EXPECT_EQ(1u, key & 1);
    EXPECT_EQ(0u, key >> 12);
    EXPECT_NE(0u, bits(key, 1, 11));
    // The update took the parameter bit away: 252 - 4 = 248.
    EXPECT_EQ(248u, material.getChangedFlags());
}

TEST(Material, LightingOffKeepsTheDerivedColourMaterialFlag)
{
    SMaterial material;
    material.updateHashValue();
    material.setFlag(EMF_LIGHTING, false);
    // Lighting is bit 2 of the flags, so 903 becomes 901, and the type and flag group is marked:
    // 248 + 1 = 249.
    EXPECT_EQ(901u, material.getFlags());
    EXPECT_EQ(249u, material.getChangedFlags());
    const u32 key = material.getHashValue();
    EXPECT_EQ(2u, bits(key, 24, 4)); // only the colour-material bit
    EXPECT_EQ(0u, bits(key, 28, 4));
}

TEST(Material, ColourMaterialFollowsLightingSettingAndColours)
{
    SMaterial material;
    material.updateHashValue();
    // The flag is worked out from the colours as well as the setting. Turning the setting off
    // therefore changes the setting but not the flag, and marks no type or flag change.
    material.setFlag(EMF_COLOR_MATERIAL, false); // ambient still equals diffuse
    EXPECT_TRUE(material.getFlag(EMF_COLOR_MATERIAL));
    EXPECT_FALSE(material.getColorMaterialSetting());
    EXPECT_EQ(0u, material.getChangedFlags() & SMaterial::ED_TYPE_AND_FLAGS);

    // Ambient now differs from diffuse and the setting is off, so the flag falls. One setter marks
    // two groups: the parameters and, through the flag, the flags.
    material.setAmbientColor(SColor(255, 10, 20, 30));
    EXPECT_FALSE(material.getFlag(EMF_COLOR_MATERIAL));
    EXPECT_EQ(SMaterial::ED_TYPE_AND_FLAGS | SMaterial::ED_PARAMETERS, material.getChangedFlags() & 7);

    material.updateHashValue();
    // With the colours equal again the flag returns, although the setting is still off.
    material.setDiffuseColor(SColor(255, 10, 20, 30));
    EXPECT_TRUE(material.getFlag(EMF_COLOR_MATERIAL));
    EXPECT_NE(0u, material.getChangedFlags() & SMaterial::ED_DIFFUSE);
}

TEST(Material, TypeBitsAndUnchangedSettersFollowTheRules)
{
    struct Case
    {
        E_MATERIAL_TYPE Type;
        u32 TopBits;
    };
    const Case cases[] = {
        { EMT_SOLID, 0 }, { EMT_SOLID_2_LAYER, 0xE }, { EMT_SOLID_2_LAYER_DECAL, 0xC }, { EMT_LIGHTMAP_LIGHTING_M2, 0 }
    };
    for (const Case& c : cases) {
        SMaterial material;
        material.setMaterialType(c.Type);
        material.setFlag(EMF_FOG_ENABLE, true);
        material.setFlag(EMF_FOG_ENABLE, false); // type 0 needs a change to mark the bits stale
        EXPECT_EQ(c.TopBits, bits(material.getHashValue(), 28, 4)) << c.Type;
    }

    SMaterial material;
    material.updateHashValue();
    // Setting values the material already has must mark nothing, or keys would be computed again
    // without need.
    const u32 before = material.getChangedFlags();
    material.setFlag(EMF_ZBUFFER, true);
    material.setFlag(EMF_LIGHTING, true);
    material.setShininess(0.0f);
    material.setMaterialType(EMT_SOLID);
    EXPECT_EQ(before, material.getChangedFlags());
}

TEST(Material, KeyIgnoresDiffuseAndShadingButSeesEverythingElse)
{
    // Keys compare once their groups have been computed.
    SMaterial base;
    // Switching off and on ends in the same state but marks the flags as changed, so this key
    // includes them and can be compared with the others.
    base.setFlag(EMF_GOURAUD_SHADING, false);
    base.setFlag(EMF_GOURAUD_SHADING, true);
    SMaterial diffuse = base;
    diffuse.setDiffuseColor(SColor(255, 1, 2, 3));
    SMaterial flat = base;
    flat.setFlag(EMF_GOURAUD_SHADING, false);
    EXPECT_EQ(base.getHashValue(), diffuse.getHashValue());
    EXPECT_EQ(base.getHashValue(), flat.getHashValue());
    // Equal keys do not mean equal materials: the comparison sees the diffuse colour that the key
    // leaves out.
    EXPECT_NE(base, diffuse);

    SMaterial wire;
    wire.setFlag(EMF_WIREFRAME, true);
    EXPECT_NE(base.getHashValue(), wire.getHashValue());

    testsupport::ImageTexture* texture = new testsupport::ImageTexture("t", nullptr);
    SMaterial textured;
    textured.setTexture(0, texture);
    EXPECT_NE(0u, bits(textured.getHashValue(), 12, 12));
    // One reference belongs to the test and one to the material; the assigned copy below adds a
    // third.
    EXPECT_EQ(2, texture->getReferenceCount());

    SMaterial copy;
    copy = textured;
    EXPECT_EQ(3, texture->getReferenceCount());
    EXPECT_EQ(textured.getHashValue(), copy.getHashValue());
    EXPECT_EQ(textured, copy);
    texture->drop();
}

TEST(Material, LayerAssignmentCopiesOrDropsTheMatrix)
{
    SMaterialLayer withMatrix;
    // Asking a layer for its matrix creates one if it has none, so this line is what sets it apart
    // from the plain layer.
    withMatrix.getTextureMatrix()[12] = 5.0f;
    SMaterialLayer plain;
    SMaterialLayer target;
    target = withMatrix;
    // Asked before the matrix is fetched, because fetching would create one and hide a failed
    // copy.
    ASSERT_TRUE(target.hasTextureMatrix());
    EXPECT_EQ(5.0f, target.getTextureMatrix()[12]);
    // Assigning from a layer without a matrix has to remove the one held, not leave the old values
    // in place.
    target = plain;
    EXPECT_FALSE(target.hasTextureMatrix());
    target = target;
    EXPECT_FALSE(target.hasTextureMatrix());
}
