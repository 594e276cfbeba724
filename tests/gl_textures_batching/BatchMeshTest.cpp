/*
 * Checks how a batch mesh orders its batches and segments, and how segments stay tied to mesh
 * buffers that change after compiling. The fixture holds a driver and a mesh; addBatch gives the
 * mesh an empty buffer, and addTriangle appends one draw, makes a segment of it and hands over its
 * compile info. Most tests then call sort and read the result back, often through firstX. In the
 * ordering tests the triangles start at different x positions, so an x value tells which triangle
 * a segment holds.
 */
#include "scene/CBatchBuffer.h"
#include "scene/CBatchMesh.h"
#include "scene/CMeshBuffer.h"

#include "os/Timer.h"
#include "support/RecordingLogger.h"
#include "support/RecordingVideoDriver.h"
#include "video/IBatchBinding.h"
#include "video/IMaterialRenderer.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace engine;
using scene::CBatchBuffer;
using Mesh = scene::CBatchMesh<scene::SBoundedSegment>;

namespace {

class TransparentRenderer : public video::IMaterialRenderer
{
public:
    bool isTransparent() const override { return true; }
    u32 getVertexAttributeMask() const override { return video::EVA_POSITION; }
};

struct TestBinding : video::IBatchBinding
{
    u32 getDriverType() const override { return 0; }
};

// A mesh buffer whose geometry the game rewrites: a dynamic segment's source.
scene::CMeshBuffer<video::S3DVertex>* dynamicSource(f32 x)
{
    // Places three vertices at x, x + 1 and x + 2 with y and z zero, so a source made at 50 has a
    // box from 50 to 52. The buffer comes back with one reference, which the caller has to drop.
    auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
    for (u32 i = 0; i < 3; ++i)
        buffer->Vertices.push_back(video::S3DVertex(core::vector3df(x + f32(i), 0, 0), core::vector3df(0, 0, 1),
                                                    video::SColor(255, 255, 255, 255), core::vector2df()));
    for (u16 i = 0; i < 3; ++i)
        buffer->Indices.push_back(i);
    buffer->recalculateBoundingBox();
    // This flag decides whether a segment keeps the buffer as its source: once a test switches it
    // off, the compile info leaves the segment's Source null.
    buffer->setDynamic(true);
    // The mesh notes in this binding which list and segment the buffer belongs to, and clears the
    // list again when it lets the buffer go.
    buffer->setDriverBinding(new TestBinding);
    return buffer;
}

struct BatchMesh : ::testing::Test
{
    testsupport::RecordingVideoDriver driver;
    Mesh* mesh = new Mesh();
    u32 transparentType = 0;

    BatchMesh()
    {
        auto* renderer = new TransparentRenderer;
        // The returned index doubles as the material type, so a batch given it counts as
        // transparent. The driver keeps the renderer, which is why the local reference can go.
        transparentType = u32(driver.addMaterialRenderer(renderer));
        renderer->drop();
    }
    // Drops whichever mesh is current, so a test that drops its mesh early must put another in its
    // place.
    ~BatchMesh() override { mesh->drop(); }

    // A new batch with a position-only buffer of the material type.
    u32 addBatch(bool transparent)
    {
        const u32 batch = mesh->addBatch();
        auto* buffer = new CBatchBuffer(&driver);
        buffer->getMaterial().setMaterialType(video::E_MATERIAL_TYPE(transparent ? transparentType : 0));
        buffer->commitMaterialChanges(video::EVA_POSITION);
        buffer->setVertexBuffer(nullptr, 4096, true, false);
        buffer->setIndexBuffer(nullptr, 1024, true, false);
        mesh->setBuffer(batch, buffer);
        buffer->drop();
        return batch;
    }
    // A triangle of three vertices from x along the x axis, as one draw.
    u32 addTriangle(u32 batch, f32 x, const scene::IMeshBuffer* source = nullptr)
    {
        CBatchBuffer* buffer = mesh->getBuffer(batch);
        // These indices count from the triangle's own first vertex. When firstX reads them after a
        // sort they point into the whole buffer, so the second triangle of a batch starts at
        // vertex 3 rather than 0.
        const u16 indices[] = { 0, 1, 2 };
        const u32 firstIndex = buffer->append(indices, 0, 1, scene::EPT_TRIANGLES);
        std::vector<video::S3DVertex> v(3);
        // y runs 0, 1, 0, which gives the triangle a box from (x, 0, 0) to (x + 2, 1, 0).
        for (u32 i = 0; i < 3; ++i)
            v[i].Pos = core::vector3df(x + f32(i), f32(i % 2), 0);
        video::S3DVertexComponentArrays arrays;
        arrays.assign(v.data(), video::EVT_STANDARD);
        const u32 firstVertex = buffer->append(arrays, 0, 3);
        // Both ranges are half open: a second triangle in the same batch gets vertices 3 to 6 and
        // indices 3 to 6, with 6 left out.
        const u32 segment = mesh->addSegment(batch, u16(firstVertex), u16(firstVertex + 3), firstIndex, firstIndex + 3);
        scene::SCompileInfo info;
        info.MeshBuffer = source;
        mesh->setSegmentCompileInfo(batch, segment, info);
        return segment;
    }
    // Goes through the index list instead of straight to the segment's first vertex, so it gives
    // the right x only if indices and vertices were moved together.
    f32 firstX(u32 batch, u32 segment) const
    {
        const CBatchBuffer* buffer = mesh->getBuffer(batch);
        u32 first = 0, end = 0;
        mesh->getSegmentIndexRange(batch, segment, first, end);
        return const_cast<CBatchBuffer*>(buffer)->getPosition(buffer->getIndices()[first]).X;
    }
};

struct RecordingSortObserver : scene::IBatchMesh::ISortObserver
{
    std::vector<std::tuple<u32, u32, u32, u32>> moves;
    void operator()(u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment) override
    {
        moves.emplace_back(oldBatch, oldSegment, newBatch, newSegment);
    }
};

} // namespace

// The return value of sort is the number of solid batches. Solid batches 0 and 2 keep their order,
// while the transparent ones are expected as 3 and then 1, not in the order they were added.
TEST_F(BatchMesh, SortPutsSolidBatchesFirst)
{
    CBatchBuffer* buffers[4];
    const bool transparent[] = { false, true, false, true };
    for (u32 i = 0; i < 4; ++i) {
        addBatch(transparent[i]);
        addTriangle(i, f32(10 * i));
        buffers[i] = mesh->getBuffer(i);
    }
    EXPECT_EQ(mesh->sort(&driver), 2u);
    EXPECT_EQ(mesh->getBuffer(0), buffers[0]);
    EXPECT_EQ(mesh->getBuffer(1), buffers[2]);
    EXPECT_EQ(mesh->getBuffer(2), buffers[3]);
    EXPECT_EQ(mesh->getBuffer(3), buffers[1]);
    EXPECT_FLOAT_EQ(firstX(1, 0), 20.0f); // the segments went with their batch
}

// The triangles at 0, 10 and 20 end up as 0, 20, 10, because the one at 10 has a dynamic source.
// Its vertices move as well, from 3 to 6, so the vertex range has to follow the segment.
TEST_F(BatchMesh, DynamicSegmentsMoveBehindTheStaticOnesWithTheirData)
{
    RecordingSortObserver observer;
    mesh->setSortObserver(&observer);
    auto* source = dynamicSource(100);
    addBatch(false);
    addTriangle(0, 0);
    addTriangle(0, 10, source);
    addTriangle(0, 20);
    // One reference is the test's own, the other is held by the segment.
    EXPECT_EQ(source->getReferenceCount(), 2);

    EXPECT_EQ(mesh->sort(&driver), 1u);
    EXPECT_EQ(mesh->getStaticSegmentCount(0), 2u);
    EXPECT_EQ(mesh->getDynamicBatchCount(), 1u);
    EXPECT_FLOAT_EQ(firstX(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(firstX(0, 1), 20.0f);
    EXPECT_FLOAT_EQ(firstX(0, 2), 10.0f);
    u16 first = 0, end = 0;
    mesh->getSegmentVertexRange(0, 2, first, end);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(mesh->getBoundedSegment(0, 2).Source, source);
    auto* binding = dynamic_cast<video::IBatchBinding*>(source->getDriverBinding());
    EXPECT_EQ(binding->BatchList, mesh);
    EXPECT_EQ(binding->Segment, 2u);
    using Move = std::tuple<u32, u32, u32, u32>;
    // Segment 0 stays where it is and is not reported; the other two trade places, and each gets
    // one entry.
    EXPECT_EQ(observer.moves, (std::vector<Move>{ Move(0, 2, 0, 1), Move(0, 1, 0, 2) }));

    // Clearing gives back the segment's reference and detaches the binding. The test's own
    // reference keeps the source, and so the binding, alive for the checks that follow.
    mesh->clear();
    EXPECT_EQ(binding->BatchList, nullptr);
    EXPECT_EQ(source->getReferenceCount(), 1);
    source->drop();
}

TEST_F(BatchMesh, SourcesOutliveTheirOwnersWhileCompiledAndDetachWithTheMesh)
{
    auto* source = dynamicSource(5);
    addBatch(false);
    addTriangle(0, 0, source);
    mesh->sort(&driver);
    source->drop(); // its owner lets go; the segment still holds it
    // The source spans x from 5 to 7 and the appended triangle only 0 to 2, so a maximum of 7 must
    // come from the source.
    EXPECT_EQ(mesh->getBoundingBox().MaxEdge.X, 7.0f);
    mesh->drop();
    // The fixture's destructor drops a mesh, so it needs a new one here.
    mesh = new Mesh();
}

// Batch 0 shrinks from 12 to 6 bytes per position. Batch 1 mixes a static and a dynamic segment,
// and the single dynamic one is enough to keep the whole batch at 12.
TEST_F(BatchMesh, OnlyBatchesWithoutDynamicSegmentsAreQuantised)
{
    auto* source = dynamicSource(0);
    addBatch(false);
    addTriangle(0, 0);
    addBatch(false);
    addTriangle(1, 0);
    addTriangle(1, 5, source);
    mesh->sort(&driver);
    mesh->quantizeComponents(true, true);
    EXPECT_EQ(mesh->getBuffer(0)->getVertexSize(), 6u);
    EXPECT_EQ(mesh->getBuffer(1)->getVertexSize(), 12u);
    source->drop();
}

// The expected centre is the middle of the box, x 0 to 2 and y 0 to 1. Averaging the vertices
// would give a y of one third instead of 0.5.
TEST_F(BatchMesh, CompileInfoOfStaticBuffersOnlyReachesTheCallback)
{
    struct Callback : scene::IBatchCompileCallback
    {
        u32 calls = 0;
        void operator()(scene::IBatchList*, u32, u32, const scene::SCompileInfo&) override { ++calls; }
    } callback;
    mesh->setCompileCallback(&callback);
    auto* source = dynamicSource(0);
    source->setDynamic(false);
    addBatch(false);
    addTriangle(0, 0, source);
    EXPECT_EQ(callback.calls, 1u);
    EXPECT_EQ(mesh->getBoundedSegment(0, 0).Source, nullptr);
    // Without a box of its own, the centre is that of its vertices.
    EXPECT_EQ(mesh->getSegmentCenter(0, 0), core::vector3df(1.0f, 0.5f, 0.0f));
    source->drop();
}

TEST_F(BatchMesh, DynamicBoxesFollowTheirSourcesOncePerFrame)
{
    auto* source = dynamicSource(50);
    addBatch(false);
    addTriangle(0, 0);
    addBatch(false);
    addTriangle(1, 0, source);
    mesh->sort(&driver);
    // Batch 0 spans 0 to 2 in x and 0 to 1 in y; the source adds 50 to 52. The triangle appended
    // to batch 1 does not count, since the box of a dynamic segment is that of its source.
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 52, 1, 0));
    EXPECT_EQ(mesh->getBatchBoundingBox(1), source->getBoundingBox());

    source->setBoundingBox(core::aabbox3df(-5, -5, -5, 60, 1, 0));
    EXPECT_EQ(mesh->getBoundingBox().MinEdge.X, 0.0f); // same frame: kept
    // Source boxes are read again only after the tick has changed, so the new box shows from here
    // on.
    ++os::Timer::TickCount;
    EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-5, -5, -5, 60, 1, 0));
    source->drop();
}

TEST_F(BatchMesh, SegmentContentIsRewrittenWithinItsRoomOnly)
{
    testsupport::RecordingLogger logger;
    auto* source = dynamicSource(0);
    addBatch(false);
    addTriangle(0, 0);
    addTriangle(0, 10, source);
    mesh->sort(&driver);

    // Two vertices and one triangle of them, moved to x = 30.
    source->Vertices.set_used(2);
    source->Vertices[0].Pos = core::vector3df(30, 0, 0);
    source->Vertices[1].Pos = core::vector3df(31, 0, 0);
    source->Indices[2] = 0;
    mesh->updateSegmentContent(0, 1, source, video::EVA_POSITION, true, false);
    EXPECT_FLOAT_EQ(firstX(0, 1), 30.0f);
    u16 first = 0, end = 0;
    mesh->getSegmentVertexRange(0, 1, first, end);
    EXPECT_EQ(end - first, 2);
    // Segment 1 owns indices 3 to 5 and its vertices start at 3, so source index 0 becomes 3 + 0.
    EXPECT_EQ(mesh->getBuffer(0)->getIndices()[5], 3); // index 0 of the source, re-based
    EXPECT_TRUE(logger.at(ELL_ERROR).empty());

    // Four vertices need more room than the segment owns; an index beyond
    // the vertices given is refused as well.
    source->Vertices.set_used(4);
    mesh->updateSegmentContent(0, 1, source, video::EVA_POSITION, true, false);
    source->Vertices.set_used(2);
    source->Indices[2] = 2;
    mesh->updateSegmentContent(0, 1, source, video::EVA_POSITION, true, false);
    // Each refused update logs one error and leaves the segment as the accepted one wrote it: two
    // vertices, starting at x = 30.
    EXPECT_EQ(logger.at(ELL_ERROR).size(), 2u);
    EXPECT_FLOAT_EQ(firstX(0, 1), 30.0f);
    mesh->getSegmentVertexRange(0, 1, first, end);
    EXPECT_EQ(end - first, 2);
    source->drop();
}
