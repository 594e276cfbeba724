/*
 * Tests the buffer that gathers vertices and indices for batched drawing, and the helpers that lay
 * out its packed vertices. A component mask decides which components a vertex has and so its size;
 * storage is attached next, and appends then fill it. The tests compare raw bytes in the vertex
 * block, the description from getVertices() and the counts. Offsets in the checks follow from the
 * mask: position 12 bytes, normal 12, colour 4, each texture coordinate pair 8, in that order.
 */
#include "scene/CBatchBuffer.h"

#include "support/RecordingLogger.h"
#include "support/RecordingVideoDriver.h"
#include "video/IMaterialRenderer.h"
#include "video/ProcessBufferLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace engine;
using scene::CBatchBuffer;
using video::S3DVertex;
using video::S3DVertexComponentArrays;

namespace {

// 12 + 12 + 4 + 8 = 36 bytes: normal at 12, colour at 24, texture coordinates at 28.
constexpr u32 PositionNormalColorTex0 =
    video::EVA_POSITION | video::EVA_NORMAL | video::EVA_COLOR | video::EVA_TEXCOORD0;

// The buffer keeps using the driver it is given, so driver is declared first: it is then built
// before the buffer and destroyed after it.
struct Fixture : ::testing::Test
{
    testsupport::RecordingVideoDriver driver;
    CBatchBuffer buffer{ &driver };

    void prepare(u32 mask, u32 vertexBytes = 4096, u32 indexBytes = 512)
    {
        // The mask comes first because it sets the vertex size by which the storage is divided. A
        // null block with true makes the buffer allocate and own its storage; the last false asks
        // it not to keep earlier contents.
        buffer.commitMaterialChanges(mask);
        buffer.setVertexBuffer(nullptr, vertexBytes, true, false);
        buffer.setIndexBuffer(nullptr, indexBytes, true, false);
    }
    std::vector<u16> indices() const
    {
        return std::vector<u16>(buffer.getIndices(), buffer.getIndices() + buffer.getIndexCount());
    }
    // Reads a component of vertex i at a byte offset of the packed layout.
    template <class T>
    T read(u32 i, u32 offset) const
    {
        T value;
        // Copying bytes works for any offset and type, where a cast pointer could break alignment
        // or aliasing rules. With 36-byte vertices, read<f32>(2, 4) starts at 2 * 36 + 4 = 76. T
        // must have the size of the stored component.
        std::memcpy(&value, buffer.getVertexBlock() + i * buffer.getVertexSize() + offset, sizeof value);
        return value;
    }
};

std::vector<S3DVertex> square()
{
    std::vector<S3DVertex> v(4);
    const f32 xy[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    // Red is 10 * i and the texture coordinates repeat the position, so each vertex can be
    // recognised in the output. The corners are in strip order.
    for (u32 i = 0; i < 4; ++i)
        v[i] = S3DVertex(core::vector3df(xy[i][0], xy[i][1], 0), core::vector3df(0, 0, 1),
                         video::SColor(255, u32(10 * i), 20, 30), core::vector2df(xy[i][0], xy[i][1]));
    return v;
}

S3DVertexComponentArrays describe(const std::vector<S3DVertex>& vertices)
{
    S3DVertexComponentArrays arrays;
    // The description holds addresses inside the vector, so the vector must outlive it and must
    // not grow while it is in use.
    arrays.assign(vertices.data(), video::EVT_STANDARD);
    return arrays;
}

// Lets a test choose the components a material type asks for.
class MaskRenderer : public video::IMaterialRenderer
{
public:
    explicit MaskRenderer(u32 mask) : Mask(mask) { }
    u32 getVertexAttributeMask() const override { return Mask; }
    u32 Mask;
};

} // namespace

using BatchBuffer = Fixture;

TEST_F(BatchBuffer, StripsAndFansBecomeListsThatKeepTheirWinding)
{
    prepare(video::EVA_POSITION);
    const u16 quad[] = { 10, 11, 12, 13 };
    // The 10 is taken off each index, so 10 to 13 become 0 to 3. The strip's second triangle 1, 2,
    // 3 is written as 2, 1, 3, since every other strip triangle turns the opposite way.
    EXPECT_EQ(buffer.append(quad, 10, 2, scene::EPT_TRIANGLE_STRIP), 0u);
    EXPECT_EQ(indices(), (std::vector<u16>{ 0, 1, 2, 2, 1, 3 }));
    // The return value is the index count before the call, where the new indices start: 0, then 6,
    // 12 and 15.
    EXPECT_EQ(buffer.append(quad, 10, 2, scene::EPT_TRIANGLE_FAN), 6u);
    EXPECT_EQ(buffer.append(quad, 10, 1, scene::EPT_TRIANGLES), 12u);
    EXPECT_EQ(buffer.append(quad, 10, 3, scene::EPT_LINES), 15u); // appends nothing
    EXPECT_EQ(indices(), (std::vector<u16>{ 0, 1, 2, 2, 1, 3, 0, 1, 2, 0, 2, 3, 0, 1, 2 }));
}

TEST_F(BatchBuffer, IndicesOutsideTheSixteenBitRangeAreRefusedAndLogged)
{
    // The logger is handed to nobody: creating it is enough for it to receive messages, so it must
    // exist before the calls that log.
    testsupport::RecordingLogger logger;
    prepare(video::EVA_POSITION);
    const u16 big[] = { 0xFFFF, 0, 1 };
    std::vector<S3DVertex> vertices = square();
    const S3DVertexComponentArrays arrays = describe(vertices);
    buffer.append(arrays, 0, 2); // two vertices in: base 2 pushes 0xFFFF over
    // 0xFFFF + 2 is 65537, above the limit of 65535. The other two indices would fit as 2 and 3,
    // but the append is refused as a whole. Returning 0 looks like success in an empty buffer, so
    // the index count and the log are checked as well.
    EXPECT_EQ(buffer.append(big, 0, 1, scene::EPT_TRIANGLES), 0u);
    EXPECT_EQ(buffer.getIndexCount(), 0u);
    EXPECT_FALSE(logger.at(ELL_ERROR).empty());

    u16 out[3];
    EXPECT_FALSE(buffer.overwrite(big + 1, -1, 2, scene::EPT_TRIANGLES, out)); // 0 - 1 is negative
}

TEST_F(BatchBuffer, MeshBufferAppendTakesWholeTrianglesAndChecksRoom)
{
    testsupport::RecordingLogger logger;
    // Room for exactly four vertices of 12 bytes and six 16-bit indices.
    prepare(video::EVA_POSITION, 4 * 12, 6 * 2);
    std::vector<S3DVertex> vertices = square();
    const S3DVertexComponentArrays arrays = describe(vertices);
    const u16 five[] = { 0, 1, 2, 3, 2 };
    // Five indices hold one whole triangle; the last two, 3 and 2, are left out. So index 3 does
    // no harm although only three vertices are given.
    buffer.append(&arrays, 3, five, 5);
    EXPECT_EQ(buffer.getVertexCount(), 3u);
    EXPECT_EQ(indices(), (std::vector<u16>{ 0, 1, 2 }));

    buffer.append(&arrays, 2, five, 3); // index 2 names a vertex it does not give
    buffer.append(&arrays, 4, five, 3); // four more vertices do not fit
    // A refused append must leave no part behind. In the second one the indices would fit, 3 + 3 =
    // 6, but the vertices would not, 3 + 4 = 7 against 4.
    EXPECT_EQ(buffer.getVertexCount(), 3u);
    EXPECT_EQ(buffer.getIndexCount(), 3u);
    EXPECT_EQ(logger.at(ELL_ERROR).size(), 2u);
}

TEST_F(BatchBuffer, VerticesEnterInWorldAndTextureSpace)
{
    prepare(PositionNormalColorTex0);
    buffer.getMaterial().setTexture(0, nullptr);
    core::matrix4 world;
    world.setRotationDegrees(core::vector3df(0, 0, 90));
    world.setTranslation(core::vector3df(100, 0, 0));
    driver.setTransform(video::ETS_WORLD, world);
    core::matrix4 texture;
    texture.setScale(core::vector3df(2, 3, 1));
    // Element 8 shifts u; the scale sits in the diagonal, so the two do not disturb each other.
    texture[8] = 0.5f;
    driver.setTransform(video::ETS_TEXTURE_0, texture);

    std::vector<S3DVertex> vertices = square();
    // The range ends before 4, so vertices 1, 2 and 3 go in, and source vertex 1 becomes buffer
    // vertex 0. The result is the position of the first new vertex.
    EXPECT_EQ(buffer.append(describe(vertices), 1, 4), 0u);
    ASSERT_EQ(buffer.getVertexCount(), 3u);
    // Vertex 1 of the source (1, 0, 0) turns to (0, 1, 0) and moves by 100.
    EXPECT_NEAR(read<f32>(0, 0), 100.0f, 1e-5f);
    EXPECT_NEAR(read<f32>(0, 4), 1.0f, 1e-5f);
    // Normals turn but do not move.
    EXPECT_NEAR(read<f32>(0, 12 + 8), 1.0f, 1e-5f);
    // If the translation were applied to normals too, x would be 100 here.
    EXPECT_NEAR(read<f32>(0, 12), 0.0f, 1e-5f);
    // Texture coordinates (1, 0) scale to (2, 0) and shift by 0.5.
    EXPECT_FLOAT_EQ(read<f32>(0, 28), 2.5f);
    EXPECT_FLOAT_EQ(read<f32>(0, 32), 0.0f);
    // Lit with colour material: the vertex colours stay.
    EXPECT_EQ(read<video::SColor>(2, 24), video::SColor(255, 30, 20, 30));
}

TEST_F(BatchBuffer, SixteenBitSourcesAreDecodedWithTheirScaleAndOffset)
{
    prepare(video::EVA_POSITION | video::EVA_TEXCOORD0);
    const s16 positions[] = { 100, -100, 0 };
    const s16 uv[] = { 10, 20 };
    S3DVertexComponentArrays arrays;
    // The last value is the stride: three 16-bit numbers take 6 bytes, and the two of a coordinate
    // pair take 4.
    arrays.Position = { video::EVCT_SHORT, const_cast<s16*>(positions), 6 };
    arrays.PositionScale = core::vector3df(0.5f, 0.25f, 1.0f);
    arrays.PositionOffset = core::vector3df(1.0f, 2.0f, 3.0f);
    arrays.TexCoord[0].Accessor = { video::EVCT_SHORT, const_cast<s16*>(uv), 4 };
    arrays.TexCoord[0].Scale = core::vector3df(0.1f, 0.1f, 0.0f);
    arrays.TexCoord[0].Offset = core::vector3df(1.0f, 0.0f, 0.0f);
    buffer.overwrite(arrays, 0, 1, buffer.getVertexBlock(), video::EVA_POSITION | video::EVA_TEXCOORD0, nullptr);
    // Each value is scaled, then offset: 100 * 0.5 + 1 = 51 and -100 * 0.25 + 2 = -23. The
    // coordinates give 10 * 0.1 + 1 = 2 and 20 * 0.1 + 0 = 2. They are stored as floats, so the
    // pair starts at byte 12.
    EXPECT_FLOAT_EQ(read<f32>(0, 0), 51.0f);
    EXPECT_FLOAT_EQ(read<f32>(0, 4), -23.0f);
    EXPECT_FLOAT_EQ(read<f32>(0, 8), 3.0f);
    EXPECT_FLOAT_EQ(read<f32>(0, 12), 2.0f);
    EXPECT_FLOAT_EQ(read<f32>(0, 16), 2.0f);
}

TEST_F(BatchBuffer, ComponentMaskFollowsTheMaterial)
{
    const s32 type = driver.addMaterialRenderer(
        new MaskRenderer(video::EVA_POSITION | video::EVA_COLOR | video::EVA_TEXCOORD0 | video::EVA_TEXCOORD1));
    // Drops the reference from new; the driver keeps its own, so the type stays usable.
    driver.getMaterialRenderer(u32(type))->drop();
    video::SMaterial material;
    material.setMaterialType(video::E_MATERIAL_TYPE(type));
    material.setFlag(video::EMF_LIGHTING, false);
    // The renderer asks for two coordinate sets, but the material has no textures, so both are
    // left out.
    EXPECT_EQ(CBatchBuffer::getMaterialVertexMask(&driver, material), u32(video::EVA_POSITION | video::EVA_COLOR));

    // Lit without colour material (ambient differs from diffuse): normal in, colour out.
    material.setFlag(video::EMF_LIGHTING, true);
    material.setFlag(video::EMF_COLOR_MATERIAL, false);
    material.setDiffuseColor(video::SColor(255, 1, 2, 3));
    EXPECT_EQ(CBatchBuffer::getMaterialVertexMask(&driver, material), u32(video::EVA_POSITION | video::EVA_NORMAL));
}

TEST_F(BatchBuffer, ItsOwnLitMaterialBakesTheDiffuseColourAndSwitchesColourMaterialOn)
{
    prepare(video::EVA_POSITION | video::EVA_COLOR);
    video::SMaterial& material = buffer.getMaterial();
    material.setFlag(video::EMF_COLOR_MATERIAL, false);
    material.setAmbientColor(video::SColor(255, 40, 50, 60));
    // Ambient and diffuse are equal on purpose. Colour material feeds the vertex colour to both,
    // so one baked colour can stand for the two only when they match.
    material.setDiffuseColor(video::SColor(255, 40, 50, 60));
    std::vector<S3DVertex> vertices = square();
    buffer.append(describe(vertices), 0, 2);
    // Vertex 1 came with (10, 20, 30) and now carries the diffuse colour. Colour material must
    // then be on, or the baked colours would be ignored.
    EXPECT_EQ(read<video::SColor>(1, 12), video::SColor(255, 40, 50, 60));
    EXPECT_TRUE(material.getColorMaterialSetting());

    // Another material, or none, leaves the buffer's own alone.
    CBatchBuffer other(&driver);
    other.commitMaterialChanges(video::EVA_POSITION | video::EVA_COLOR);
    other.setVertexBuffer(nullptr, 256, true, false);
    other.getMaterial().setFlag(video::EMF_COLOR_MATERIAL, false);
    // The last argument is the material to bake. With null, overwrite() has none and must not
    // change the flag of the buffer's own.
    other.overwrite(describe(vertices), 0, 1, other.getVertexBlock(), video::EVA_COLOR, nullptr);
    EXPECT_FALSE(other.getMaterial().getColorMaterialSetting());
}

TEST_F(BatchBuffer, QuantisingHalvesTheVerticesAndKeepsTheBox)
{
    prepare(video::EVA_POSITION | video::EVA_NORMAL | video::EVA_TEXCOORD0 | video::EVA_TEXCOORD1);
    // 12 + 12 + 8 + 8 = 40 bytes. As 16-bit values they take 6 + 6 + 4 + 4 = 20.
    EXPECT_EQ(buffer.getVertexSize(), 40u);
    std::vector<video::S3DVertex2TCoords> vertices(3);
    const f32 xs[] = { -10.0f, 30.0f, 5.0f };
    for (u32 i = 0; i < 3; ++i) {
        vertices[i].Pos = core::vector3df(xs[i], 1.0f, f32(i));
        vertices[i].Normal = core::vector3df(0.0f, -1.0f, 0.0f);
        vertices[i].TCoords = core::vector2df(0.5f, f32(i));
    }
    S3DVertexComponentArrays arrays;
    arrays.assign(vertices.data(), video::EVT_2TCOORDS);
    buffer.append(arrays, 0, 3);
    // The box is taken from the float positions first, to compare with the decoded ones later.
    buffer.recalculateBoundingBox();
    const core::aabbox3df before = buffer.getBoundingBox();

    buffer.quantizeComponents(true, true);
    EXPECT_EQ(buffer.getVertexSize(), 20u);
    EXPECT_EQ(buffer.getVertexCount(), 3u);
    const auto* description = static_cast<const S3DVertexComponentArrays*>(buffer.getVertices());
    // X runs from -10 to 30, so the offset is the centre, 10, and the scale 40 / 65535. The ends
    // come to -32767.5 and 32767.5, which are stored as -32767 and 32767.
    EXPECT_EQ(read<s16>(0, 0), -32767);
    EXPECT_EQ(read<s16>(1, 0), 32767);
    EXPECT_FLOAT_EQ(description->PositionOffset.X, 10.0f);
    EXPECT_FLOAT_EQ(description->PositionScale.X, 40.0f / 65535.0f);
    EXPECT_EQ(read<s16>(0, 6 + 2), -32767); // normal y
    EXPECT_EQ(read<s16>(2, 12), 0); // unit 0's u, all 0.5
    // A component with the same value everywhere has no range. Scale 0 with the value as offset
    // still decodes exactly, 0 * 0 + 0.5, and avoids dividing by zero.
    EXPECT_FLOAT_EQ(description->TexCoord[0].Scale.X, 0.0f);
    EXPECT_FLOAT_EQ(description->TexCoord[0].Offset.X, 0.5f);

    core::aabbox3df after;
    // This box is computed from the stored 16-bit values, so it may be off by up to one step per
    // axis.
    buffer.getBoundingBox(0, 3, after);
    const f32 step = 40.0f / 65535.0f;
    EXPECT_NEAR(after.MinEdge.X, before.MinEdge.X, step);
    EXPECT_NEAR(after.MaxEdge.X, before.MaxEdge.X, step);
    EXPECT_NEAR(after.MaxEdge.Z, before.MaxEdge.Z, 2.0f / 65535.0f);
    // Components no longer stored as floats have no address.
    buffer.getPosition(0) = core::vector3df(7, 7, 7);
    EXPECT_EQ(read<s16>(0, 0), -32767);
}

TEST_F(BatchBuffer, StorageCanBeKeptLentAndReclaimed)
{
    // Vertices of 12 + 4 = 16 bytes, so 160 bytes hold ten and the four appended take 64.
    prepare(video::EVA_POSITION | video::EVA_COLOR, 160);
    std::vector<S3DVertex> vertices = square();
    buffer.append(describe(vertices), 0, 4);
    u8* block = buffer.getVertexBlock();

    // The owned block of the same size is kept, and emptied.
    buffer.setVertexBuffer(nullptr, 160, true, false);
    EXPECT_EQ(buffer.getVertexBlock(), block);
    EXPECT_EQ(buffer.getVertexCount(), 0u);

    // A lent block with keep: the used bytes and offsets carry over.
    buffer.append(describe(vertices), 0, 4);
    std::vector<u8> lent(64);
    // The bytes are copied out before the switch, because block may no longer be valid once the
    // buffer uses other storage.
    std::memcpy(lent.data(), block, 64);
    buffer.setVertexBuffer(lent.data(), u32(lent.size()), false, true);
    EXPECT_EQ(buffer.getVertexCount(), 4u);
    const auto* description = static_cast<const S3DVertexComponentArrays*>(buffer.getVertices());
    // The component addresses must move to the new block; the colour stays at offset 12 within it.
    EXPECT_EQ(description->Color.Data, lent.data() + 12);
    EXPECT_EQ(buffer.getPosition(3), core::vector3df(1, 1, 0));

    // Detaching leaves nothing; the box of an empty range is the zero box.
    buffer.setVertexBuffer(nullptr, 0, false, false);
    EXPECT_EQ(buffer.getVertexBlock(), nullptr);
    buffer.setVertexBuffer(nullptr, 160, true, false);
    core::aabbox3df box;
    buffer.getBoundingBox(2, 2, box);
    EXPECT_EQ(box, core::aabbox3df(0, 0, 0, 0, 0, 0));
}

TEST_F(BatchBuffer, UnitsThatAreNotFloatsHaveNoCoordinates)
{
    prepare(video::EVA_POSITION | video::EVA_TEXCOORD0);
    std::vector<S3DVertex> vertices = square();
    buffer.append(describe(vertices), 0, 4);
    // The vertex number comes first, the texture unit second.
    EXPECT_EQ(buffer.getTCoords(3, 0), core::vector2df(1, 1));
    buffer.getTCoords(0, 1) = core::vector2df(5, 5); // unit 1 absent: a scratch value
    EXPECT_EQ(buffer.getTCoords(0, 0), core::vector2df(0, 0));
}

TEST_F(BatchBuffer, CopiesOwnTheirDataAndLayout)
{
    prepare(PositionNormalColorTex0);
    std::vector<S3DVertex> vertices = square();
    const u16 quad[] = { 0, 1, 2, 3 };
    // The indices go in while there are no vertices, so nothing is added to them and they fit the
    // four vertices that follow. After the vertices they would be shifted by 4.
    buffer.append(quad, 0, 2, scene::EPT_TRIANGLE_STRIP);
    buffer.append(describe(vertices), 0, 4);
    buffer.recalculateBoundingBox();

    CBatchBuffer copy(&buffer);
    // The source loses its storage before the copy is read, so a copy that shared it would fail
    // the checks below.
    buffer.setVertexBuffer(nullptr, 0, false, false);
    buffer.setIndexBuffer(nullptr, 0, false, false);
    EXPECT_EQ(copy.getVertexCount(), 4u);
    EXPECT_EQ(copy.getComponentMask(), PositionNormalColorTex0);
    EXPECT_EQ(std::vector<u16>(copy.getIndices(), copy.getIndices() + copy.getIndexCount()),
              (std::vector<u16>{ 0, 1, 2, 2, 1, 3 }));
    EXPECT_EQ(copy.getTCoords(3, 0), core::vector2df(1, 1));
    EXPECT_EQ(copy.getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 0));
}

TEST(ProcessBufferLayout, StridesAndPointersFollowTheMask)
{
    S3DVertexComponentArrays arrays;
    const u32 mask = video::EVA_NORMAL | video::EVA_COLOR | video::EVA_TEXCOORD1;
    const u32 stride = video::detail::getStrides(mask, arrays);
    // 12 + 4 + 8 = 24. Absent components take no space: the normal starts at 0, and unit 1 follows
    // the colour at 16.
    EXPECT_EQ(stride, 24u);
    u8 block[48];
    // The block is left unfilled, as only addresses inside it are compared.
    video::detail::assignPointers(block, stride, mask, arrays);
    EXPECT_EQ(arrays.Normal.Data, block);
    EXPECT_EQ(arrays.Color.Data, block + 12);
    EXPECT_EQ(arrays.TexCoord[1].Accessor.Data, block + 16);
    EXPECT_EQ(arrays.TexCoord[1].Accessor.Stride, 24u);

    S3DVertexComponentArrays simple;
    EXPECT_EQ(video::detail::getStrides(video::EVA_POSITION | video::EVA_NORMAL, simple), 24u);
    video::detail::assignPointers(block, 24, video::EVA_POSITION | video::EVA_NORMAL, simple);
    EXPECT_EQ(simple.Normal.Data, block + 12);
    EXPECT_EQ(video::detail::getStrides(video::EVA_POSITION, simple), 12u);
}
