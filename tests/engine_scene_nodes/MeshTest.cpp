/*
 * Checks how mesh geometry and stored attributes behave at their limits. Mesh buffers come first:
 * what an append accepts or refuses, and how boxes, hints and change counters follow. One test
 * then puts two buffers into a mesh and wraps that mesh as the single frame of an animated mesh,
 * passing ownership along by reference count. The last test reads an attribute list by name and by
 * index, because entries may share a name. No state or order links the tests.
 */
#include "io/CAttributes.h"
#include "scene/CMeshBuffer.h"
#include "scene/SAnimatedMesh.h"
#include "scene/SMesh.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace engine;
using namespace engine::scene;

namespace {

video::S3DVertex vertexAt(f32 x, f32 y, f32 z)
{
    return video::S3DVertex(core::vector3df(x, y, z), core::vector3df(), video::SColor(), core::vector2df());
}

} // namespace

TEST(MeshBuffer, AppendOffsetsIndicesAndGrowsTheBox)
{
    SMeshBuffer buffer;
    const video::S3DVertex first[4] = { vertexAt(0, 0, 0), vertexAt(1, 0, 0), vertexAt(0, 1, 0), vertexAt(1, 1, 0) };
    const u16 firstIndices[3] = { 0, 1, 2 };
    buffer.append(first, 4, firstIndices, 3);
    EXPECT_EQ(buffer.getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 0));

    const video::S3DVertex more[3] = { vertexAt(5, 5, 5), vertexAt(-2, 0, 0), vertexAt(0, 0, 3) };
    const u16 moreIndices[3] = { 0, 1, 2 };
    // Four vertices are already stored, so the new indices 0, 1, 2 must shift to 4, 5, 6. The box
    // grows rather than restarts: x now runs from -2 to 5, while y and z keep their minimum of 0.
    buffer.append(more, 3, moreIndices, 3);
    ASSERT_EQ(buffer.getIndexCount(), 6u);
    EXPECT_EQ(std::vector<u16>(buffer.getIndices() + 3, buffer.getIndices() + 6), (std::vector<u16>{ 4, 5, 6 }));
    EXPECT_EQ(buffer.getBoundingBox(), core::aabbox3df(-2, 0, 0, 5, 5, 5));

    // The source is the buffer's own storage, which growing the array could move. The append is
    // refused, so the count stays 7, not 14.
    buffer.append(buffer.getVertices(), buffer.getVertexCount(), moreIndices, 3);
    EXPECT_EQ(buffer.getVertexCount(), 7u);
}

TEST(MeshBuffer, AppendRefusesWhatSixteenBitIndicesCannotReach)
{
    SMeshBuffer buffer;
    std::vector<video::S3DVertex> vertices(40000, vertexAt(0, 0, 0));
    const u16 index = 0;
    buffer.append(vertices.data(), 40000, &index, 1);
    // A second batch would make 80000 vertices, but a 16-bit index reaches no further than 65535.
    // The batch is refused whole, with no partial copy.
    buffer.append(vertices.data(), 40000, &index, 1);
    EXPECT_EQ(buffer.getVertexCount(), 40000u);
    const u16 pastTheEnd = 3;
    // Indices are relative to the batch, so three vertices allow 0 to 2. Index 3 gets the vertices
    // refused too.
    buffer.append(vertices.data(), 3, &pastTheEnd, 1);
    EXPECT_EQ(buffer.getVertexCount(), 40000u);
    // Growth follows the array's rule, not the exact size of each append.
    for (u32 i = 0; i < 10; ++i)
        buffer.append(vertices.data(), 1, &index, 1);
    EXPECT_GT(buffer.Vertices.allocated_size(), buffer.getVertexCount());

    // A buffer filled past the limit through its public array takes no more.
    SMeshBuffer overfull;
    // With the count already above the limit, an unsigned "limit minus count" would wrap to a huge
    // number and seem to leave room.
    overfull.Vertices.set_used(SMeshBuffer::MaxVertexCount + 1);
    overfull.append(vertices.data(), 1, &index, 1);
    EXPECT_EQ(overfull.getVertexCount(), SMeshBuffer::MaxVertexCount + 1);
    EXPECT_EQ(overfull.getIndexCount(), 0u);
}

TEST(MeshBuffer, BoxHintsCountersAndCoordinates)
{
    SMeshBuffer empty;
    empty.recalculateBoundingBox();
    EXPECT_EQ(empty.getBoundingBox(), core::aabbox3df(core::vector3df()));

    SMeshBufferLightMap buffer;
    EXPECT_EQ(buffer.getVertexType(), video::EVT_2TCOORDS);
    buffer.Vertices.push_back(video::S3DVertex2TCoords());
    buffer.Vertices[0].TCoords.set(0.25f, 0.5f);
    buffer.Vertices[0].TCoords2.set(9, 9);
    // The second argument does not select TCoords2: the first set comes back, not (9, 9).
    EXPECT_EQ(buffer.getTCoords(0, 1), core::vector2df(0.25f, 0.5f));

    buffer.setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
    EXPECT_EQ(buffer.getHardwareMappingHint_Vertex(), EHM_STATIC);
    EXPECT_EQ(buffer.getHardwareMappingHint_Index(), EHM_STATIC);
    // Read after the hints are set, so the checks below measure setDirty alone.
    const u32 vertexId = buffer.getChangedID_Vertex();
    const u32 indexId = buffer.getChangedID_Index();
    buffer.setDirty(EBT_INDEX);
    EXPECT_EQ(buffer.getChangedID_Vertex(), vertexId);
    EXPECT_EQ(buffer.getChangedID_Index(), indexId + 1);
}

TEST(Mesh, BuffersByMaterialAndAnimatedFrames)
{
    SMesh* mesh = new SMesh();
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
    SMeshBuffer* first = new SMeshBuffer();
    SMeshBuffer* second = new SMeshBuffer();
    mesh->addMeshBuffer(first);
    mesh->addMeshBuffer(second);
    first->drop();
    second->drop();
    // Both buffers carry the default material, so both match; the one added last wins.
    EXPECT_EQ(mesh->getMeshBuffer(video::SMaterial()), second);

    SAnimatedMesh empty;
    EXPECT_EQ(empty.getMeshBufferCount(), 0u);
    EXPECT_EQ(empty.getMesh(0), nullptr);
    SAnimatedMesh animated(mesh);
    // The animated mesh holds its own reference, which keeps the pointer valid for the checks
    // below.
    mesh->drop();
    EXPECT_EQ(animated.getMesh(0), mesh);
    EXPECT_EQ(animated.getMesh(1), nullptr);
    EXPECT_EQ(animated.getMeshBufferCount(), 2u);
}

TEST(Attributes, RepeatedNamesAndConversions)
{
    io::CAttributes attributes;
    const c8* const names[] = { "Zero", "One", nullptr };
    attributes.addEnum("Kind", 1, names);
    attributes.addEnum("Kind", 7, names);
    attributes.addFloat("Value", 2.75f);
    attributes.addColorf("Tint", video::SColorf(1, 0, 0, 1));
    EXPECT_EQ(attributes.getAttributeCount(), 4u);
    // A lookup by name stops at the first "Kind"; the second is reachable by index. Its value 7
    // survives although the table names just two.
    EXPECT_EQ(attributes.getAttributeAsEnumeration("Kind", names), 1);
    EXPECT_EQ(attributes.getAttributeAsEnumerationAt(1, names), 7);
    EXPECT_EQ(attributes.getAttributeAsInt("Value"), 2);
    attributes.addFloat("Huge", 1e20f);
    attributes.addFloat("Tiny", -1e20f);
    attributes.addFloat("Nan", std::nanf(""));
    EXPECT_EQ(attributes.getAttributeAsInt("Huge"), INT_MAX);
    // Seven entries are stored by now, so count minus 2 is index 5, "Tiny".
    EXPECT_EQ(attributes.getAttributeAsIntAt(attributes.getAttributeCount() - 2), INT_MIN);
    EXPECT_EQ(attributes.getAttributeAsInt("Nan"), 0);
    EXPECT_TRUE(attributes.getAttributeAsBool("Value"));
    EXPECT_EQ(attributes.getAttributeAsColor("Tint"), video::SColor(255, 255, 0, 0));
    EXPECT_EQ(attributes.getAttributeAsVector3d("Tint"), core::vector3df());
    EXPECT_EQ(attributes.getAttributeAsQuaternion("Missing"), core::quaternion());
    EXPECT_EQ(attributes.getAttributeName(9), nullptr);
}
