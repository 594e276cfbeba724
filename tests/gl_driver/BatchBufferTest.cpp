/*
 * Checks how CBatchBuffer gathers vertices and indices into triangle lists, and how a component
 * mask decides the layout of a vertex. The fixture lends the buffer two fixed arrays; tests that
 * need a certain layout set it with commitMaterialChanges before they append. Indices are appended
 * before the vertices they refer to, because they are shifted by the number of vertices already
 * held. The last test checks the layout functions alone, with the same mask bits: 0x1 position,
 * 0x2 normal, 0x4 colour, 0x10 and 0x20 the two coordinate pairs.
 */
#include "support/RecordingVideoDriver.h"

#include "scene/CBatchBuffer.h"
#include "video/IMaterialRenderer.h"
#include "video/ProcessBufferLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using scene::CBatchBuffer;
using video::SColor;

TEST(BatchBuffer, TurnsStripsAndFansIntoLists)
{
    const u16 source[] = { 10, 11, 12, 13 };
    u16 out[12] = {};
    // The second argument is added to each index, so -10 turns 10 to 13 into 0 to 3. The second
    // strip triangle swaps its first two corners, (1, 2, 3) becoming (2, 1, 3), so both triangles
    // keep one winding. A fan repeats its first index, and lines produce nothing.
    EXPECT_EQ(CBatchBuffer::overwrite(source, -10, 4, scene::EPT_TRIANGLE_STRIP, out), 6u);
    EXPECT_EQ(std::vector<u16>(out, out + 6), (std::vector<u16>{ 0, 1, 2, 2, 1, 3 }));
    EXPECT_EQ(CBatchBuffer::overwrite(source, 0, 6, scene::EPT_TRIANGLE_FAN, out), 6u);
    EXPECT_EQ(std::vector<u16>(out, out + 6), (std::vector<u16>{ 10, 11, 12, 10, 12, 13 }));
    EXPECT_EQ(CBatchBuffer::overwrite(source, 0, 4, scene::EPT_LINES, out), 0u);
}

class BatchBufferWithStorage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reference-counted, so it is released with drop() and not deleted. The sizes passed below
        // are in bytes: 128 for the 64 indices.
        buffer = new CBatchBuffer(static_cast<video::IVideoDriver*>(nullptr));
        buffer->setVertexBuffer(vertexBlock, sizeof vertexBlock, false, false);
        buffer->setIndexBuffer(indexBlock, sizeof indexBlock, false, false);
    }
    void TearDown() override { buffer->drop(); }

    std::vector<video::S3DVertex> quad(SColor color) const
    {
        const core::vector3df n(0, 0, 1);
        return { video::S3DVertex(core::vector3df(0, 0, 0), n, color, core::vector2df(0, 0)),
                 video::S3DVertex(core::vector3df(1, 0, 0), n, color, core::vector2df(1, 0)),
                 video::S3DVertex(core::vector3df(1, 1, 0), n, color, core::vector2df(1, 1)),
                 video::S3DVertex(core::vector3df(0, 1, 0), n, color, core::vector2df(0, 1)) };
    }

    CBatchBuffer* buffer = nullptr;
    alignas(16) u8 vertexBlock[1024];
    u16 indexBlock[64];
};

TEST_F(BatchBufferWithStorage, AppendsStripsAsTrianglesAfterWhatItHolds)
{
    buffer->commitMaterialChanges(0x1 | 0x4);
    // 12 bytes of position and 4 of colour.
    EXPECT_EQ(buffer->getVertexSize(), 16u);
    const auto vertices = quad(SColor(255, 1, 2, 3));
    video::S3DVertexComponentArrays arrays;
    arrays.assign(vertices.data(), video::EVT_STANDARD);
    const u16 list[] = { 0, 1, 2 };
    buffer->append(list, 0, 1, scene::EPT_TRIANGLES);
    buffer->append(arrays, 0, 3);
    const u16 strip[] = { 5, 6, 8, 7 }; // vertices 5 to 8 of some array
    // With three vertices held and 5 as the strip's lowest index, each index shifts by 3 - 5 = -2:
    // 5, 6, 8, 7 become 3, 4, 6, 5, which then split into two triangles.
    EXPECT_EQ(buffer->append(strip, 5, 2, scene::EPT_TRIANGLE_STRIP), 3u);
    EXPECT_EQ(buffer->getIndexCount(), 9u);
    const u16* indices = buffer->getIndices();
    EXPECT_EQ(std::vector<u16>(indices + 3, indices + 9), (std::vector<u16>{ 3, 4, 6, 6, 4, 5 }));
}

TEST_F(BatchBufferWithStorage, MeshBufferAppendTakesWholeTriangles)
{
    const auto vertices = quad(SColor(255, 1, 2, 3));
    video::S3DVertexComponentArrays arrays;
    arrays.assign(vertices.data(), video::EVT_STANDARD);
    const u16 indices[] = { 0, 1, 2, 0, 2 };
    // Five indices make one whole triangle; the two left over are dropped, while all four vertices
    // are taken.
    buffer->append(&arrays, 4, indices, 5);
    EXPECT_EQ(buffer->getIndexCount(), 3u);
    EXPECT_EQ(buffer->getVertexCount(), 4u);
    core::aabbox3df box;
    // Equal bounds make an empty range, which gives a zero box.
    buffer->getBoundingBox(2, 2, box);
    EXPECT_EQ(box, core::aabbox3df(0, 0, 0, 0, 0, 0));
    buffer->getBoundingBox(0, 4, box);
    EXPECT_EQ(box, core::aabbox3df(0, 0, 0, 1, 1, 0));
}

TEST_F(BatchBufferWithStorage, LitMaterialsBakeTheDiffuseColour)
{
    struct Renderer : video::IMaterialRenderer
    {
        u32 getVertexAttributeMask() const override { return 0x1 | 0x4 | 0x10; }
    };
    testsupport::RecordingVideoDriver* driver = new testsupport::RecordingVideoDriver();
    Renderer* renderer = new Renderer();
    const s32 type = driver->addMaterialRenderer(renderer, "colours");
    // The driver keeps its own reference, so the test gives up its one here.
    renderer->drop();
    CBatchBuffer* lit = new CBatchBuffer(driver);
    video::SMaterial& material = lit->getMaterial();
    material.setMaterialType(video::E_MATERIAL_TYPE(type));
    EXPECT_EQ(CBatchBuffer::getMaterialVertexMask(driver, material), 0x1u | 0x2u | 0x4u)
        << "lighting adds normals; no texture, no coordinates";
    material.setFlag(video::EMF_LIGHTING, true);
    material.setAmbientColor(SColor(255, 1, 1, 1));
    material.setDiffuseColor(SColor(255, 10, 20, 30));
    material.setFlag(video::EMF_COLOR_MATERIAL, false);
    EXPECT_EQ(CBatchBuffer::getMaterialVertexMask(driver, material) & 0x4, 0u)
        << "lighting without colour material drops the colour";

    // Mask 0x7 is position, normal and colour, 28 bytes a vertex, which puts the colour at byte
    // 24. The diffuse colour 10, 20, 30 replaces the vertices' 200s there, stored red first.
    lit->commitMaterialChanges(0x7);
    lit->setVertexBuffer(vertexBlock, sizeof vertexBlock, false, false);
    const auto vertices = quad(SColor(255, 200, 200, 200));
    video::S3DVertexComponentArrays arrays;
    arrays.assign(vertices.data(), video::EVT_STANDARD);
    lit->append(arrays, 0, 4);
    const u8* colour = vertexBlock + 24;
    EXPECT_EQ(colour[0], 10);
    EXPECT_EQ(colour[2], 30);
    EXPECT_TRUE(material.getColorMaterialSetting()) << "the baked colour is lit through colour material";
    lit->drop();
    driver->drop();
}

TEST_F(BatchBufferWithStorage, CopiesOwnTheirGeometry)
{
    buffer->commitMaterialChanges(0x11);
    const auto vertices = quad(SColor(255, 1, 2, 3));
    video::S3DVertexComponentArrays arrays;
    arrays.assign(vertices.data(), video::EVT_STANDARD);
    const u16 list[] = { 0, 1, 2, 0, 2, 3 };
    buffer->append(list, 0, 2, scene::EPT_TRIANGLES);
    buffer->append(arrays, 0, 4);
    CBatchBuffer* copy = new CBatchBuffer(buffer);
    buffer->clear();
    EXPECT_EQ(copy->getVertexCount(), 4u);
    EXPECT_EQ(copy->getIndexCount(), 6u);
    EXPECT_EQ(copy->getTCoords(2, 0), core::vector2df(1, 1));
    EXPECT_EQ(copy->getPosition(3), core::vector3df(0, 1, 0));
    EXPECT_EQ(copy->getComponentMask(), 0x11u);
    copy->drop();
}

TEST_F(BatchBufferWithStorage, KeepsAnOwnedBlockOfTheSameCapacity)
{
    // Replaces the fixture's array with a block the buffer owns. Asking for the same capacity
    // again keeps that block, so its address stays valid, and a size of 0 leaves the buffer
    // without one.
    buffer->setVertexBuffer(nullptr, 256, true, false);
    const u8* block = buffer->getVertexBlock();
    buffer->setVertexBuffer(nullptr, 256, true, false);
    EXPECT_EQ(buffer->getVertexBlock(), block);
    EXPECT_EQ(buffer->getVertexCount(), 0u);
    buffer->setVertexBuffer(nullptr, 0, false, false);
    EXPECT_EQ(buffer->getVertexBlock(), nullptr);
}

TEST(ProcessBufferLayout, PacksTheMaskedComponents)
{
    video::S3DVertexComponentArrays arrays;
    // Position 12, normal 12, colour 4 and one coordinate pair 8 make 36. The second pair starts
    // at byte 28 because the first, 0x10, is not in the mask and takes no space.
    const u32 stride = video::detail::getStrides(0x1 | 0x2 | 0x4 | 0x20, arrays);
    EXPECT_EQ(stride, 36u);
    alignas(16) u8 block[72];
    video::detail::assignPointers(block, stride, 0x1 | 0x2 | 0x4 | 0x20, arrays);
    EXPECT_EQ(arrays.Position.Data, block);
    EXPECT_EQ(arrays.Normal.Data, block + 12);
    EXPECT_EQ(arrays.Color.Data, block + 24);
    EXPECT_EQ(arrays.TexCoord[1].Accessor.Data, block + 28);
    EXPECT_EQ(arrays.Color.Stride, 36u);
    EXPECT_EQ(video::detail::getStrides(0x1, arrays), 12u);
}

} // namespace
