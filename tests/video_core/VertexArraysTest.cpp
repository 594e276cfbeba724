// Component descriptions of the vertex types and software sphere maps.
#include "video/S3DVertexComponentArrays.h"
#include "video/SphereMapTexCoords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::video;

// assign points the component descriptions into the caller's vertex array without copying, so the
// array has to outlive their use.
TEST(VertexArrays, AssignDescribesEachInterleavedType)
{
    S3DVertex standard[2];
    S3DVertexComponentArrays arrays;
    arrays.assign(standard, EVT_STANDARD);
    EXPECT_EQ(&standard[0].Pos, arrays.Position.Data);
    EXPECT_EQ(&standard[0].Normal, arrays.Normal.Data);
    EXPECT_EQ(&standard[0].Color, arrays.Color.Data);
    EXPECT_EQ(u32(EVCT_UNSIGNED_BYTE), arrays.Color.Type);
    EXPECT_EQ(&standard[0].TCoords, arrays.TexCoord[0].Accessor.Data);
    EXPECT_EQ(&standard[0].TCoords, arrays.TexCoord[1].Accessor.Data) << "unit 1 reuses unit 0";
    EXPECT_EQ(nullptr, arrays.Extra.Data);
    // Position and normal take 12 bytes each, the colour 4 and the texture coordinates 8, which
    // makes 36. The second coordinate pair below adds 8 for 44.
    EXPECT_EQ(36u, arrays.Position.Stride);

    S3DVertex2TCoords two[1];
    arrays.assign(two, EVT_2TCOORDS);
    EXPECT_EQ(&two[0].TCoords2, arrays.TexCoord[1].Accessor.Data);
    EXPECT_EQ(44u, arrays.TexCoord[1].Accessor.Stride);

    S3DVertexTangents tangents[1];
    arrays.assign(tangents, EVT_TANGENTS);
    // Unit 1 still pointed into the previous array before this call. Assigning a type without that
    // unit's data clears it and leaves no stale pointer behind.
    EXPECT_EQ(nullptr, arrays.TexCoord[1].Accessor.Data);
    EXPECT_EQ(60u, arrays.Normal.Stride);

    S3DVertexComponentArrays copy;
    // For this type the pointer is taken as another set of descriptions, which is copied, and not
    // as vertex data.
    copy.assign(&arrays, EVT_COMPONENT_ARRAYS);
    EXPECT_EQ(arrays.Normal.Data, copy.Normal.Data);
    copy.assign(standard, E_VERTEX_TYPE(9));
    EXPECT_EQ(arrays.Normal.Data, copy.Normal.Data) << "unknown types change nothing";
}

// An accessor is given only for the type actually stored: 0 on a match, -1 otherwise. Nothing is
// converted.
TEST(VertexArrays, PositionAccessorsMatchTheStoredType)
{
    S3DVertex vertices[1];
    S3DVertexComponentArrays arrays;
    arrays.assign(vertices, EVT_STANDARD);
    SAccessorEx<f32> floats;
    ASSERT_EQ(0, arrays.getPositionAccessor(floats));
    EXPECT_EQ(&vertices[0].Pos.X, floats.Data);
    EXPECT_EQ(core::vector3df(1, 1, 1), floats.Scale);
    SAccessorEx<s16> shorts;
    EXPECT_EQ(-1, arrays.getPositionAccessor(shorts));

    s16 quantised[3] = { 1, 2, 3 };
    // Three 16-bit values per position give the stride of 6 bytes. The stored scale and offset are
    // handed over with the accessor.
    arrays.Position = { EVCT_SHORT, quantised, 6 };
    arrays.PositionScale = core::vector3df(0.5f, 0.5f, 0.5f);
    arrays.PositionOffset = core::vector3df(1, 2, 3);
    SAccessorEx<f32> untouched;
    EXPECT_EQ(-1, arrays.getPositionAccessor(untouched));
    // A failed request leaves the caller's accessor as it was.
    EXPECT_EQ(nullptr, untouched.Data);
    ASSERT_EQ(0, arrays.getPositionAccessor(shorts));
    EXPECT_EQ(quantised, shorts.Data);
    EXPECT_EQ(core::vector3df(1, 2, 3), shorts.Offset);
}

TEST(VertexArrays, SphereMapsFollowTheFixedFunctionFormula)
{
    // Camera at the origin: the vertex lies straight ahead on -Z and faces it.
    const f32 positions[] = { 0, 0, -1, 0, 0, 0, 0, 0, 1 };
    const f32 normals[] = { 0, 0, 1, 0, 0, 1, 0, 0, 1 };
    f32 out[6];
    const core::matrix4 identity;
    computeSphereMapTexCoords(identity, nullptr, 0, 1, positions, 12, normals, 12, out, 8, EOO_0);
    // The view direction (0, 0, -1) reflects off the normal to (0, 0, 1). Its x and y are zero, so
    // both coordinates land in the centre at 0.5.
    EXPECT_FLOAT_EQ(0.5f, out[0]);
    EXPECT_FLOAT_EQ(0.5f, out[1]);

    // A vertex at the eye and one reflecting straight into the screen stay finite.
    computeSphereMapTexCoords(identity, &identity, 1, 3, positions + 3, 12, normals + 3, 12, out + 2, 8, EOO_0);
    for (f32 value : out)
        EXPECT_TRUE(std::isfinite(value));

    // Orientations store (s, t), (t, 1 - s), (s, 1 - t), (t, s).
    const f32 tilted[] = { 0.6f, 0.0f, 0.8f };
    struct Case
    {
        E_ORTHO_ORIENTATION O;
        f32 S, T;
    };
    const Case cases[] = {
        { EOO_0, 0.8f, 0.5f }, { EOO_90, 0.5f, 0.2f }, { EOO_180, 0.8f, 0.5f }, { EOO_270, 0.5f, 0.8f }
    };
    for (const Case& c : cases) {
        f32 st[2];
        computeSimpleSphereMapTexCoords(identity, 0, 1, tilted, 12, st, 8, true, c.O);
        EXPECT_FLOAT_EQ(c.S, st[0]) << c.O;
        EXPECT_FLOAT_EQ(c.T, st[1]) << c.O;
    }
}
