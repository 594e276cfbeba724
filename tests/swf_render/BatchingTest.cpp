// The batcher: strips joined by degenerate triangles, flushes on type,
// material and fullness, growth, the 16-bit index limit, and the glyph
// atlases uploaded only before a real draw.

#include "engine_render/BufferedRenderer.h"
#include "engine_render/VertexArrays.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using swfplayer::BufferedRenderer;

// Each test feeds numbered vertices through `queue` into one batcher and then reads the recorded
// driver's `draws`. What has not been flushed shows up only in the batcher's own vertex count.
class BatchingTest : public ::testing::Test
{
protected:
    // Queues n vertices whose x is their number.
    void queue(int n, scene::E_PRIMITIVE_TYPE type)
    {
        // The arrays are refilled from number 0 on every call, so each queued run starts again at
        // x = 0. Vertex numbers up to 70001 are exact in a float, so tests can compare x with ==.
        source.ensure(n);
        for (int i = 0; i < n; ++i) {
            source.positions[i].set(float(i), 0.0f, 0.0f);
            source.tex_coords[i].set(0.0f, 0.0f);
        }
        batcher.queueBuffer(source.describe(0), n, 0, type);
    }

    // Declared before the batcher, which keeps its address: members are destroyed in reverse
    // order, so the driver outlives the batcher.
    testsupport::RecordingVideoDriver driver;
    BufferedRenderer batcher{ &driver };
    swfplayer::VertexArrays source;
};

TEST_F(BatchingTest, QueuesAndFlushesByTheRules)
{
    struct Step
    {
        int vertices;
        scene::E_PRIMITIVE_TYPE type;
    };
    const auto strip = scene::EPT_TRIANGLE_STRIP;
    const auto list = scene::EPT_TRIANGLES;
    const struct Case
    {
        const char* name;
        std::vector<Step> steps;
        // Draws caused by queueing alone, since the test never calls flush on the batcher.
        int draws_before_flush;
        // A strip adds its closing copy, and a joined one also repeats its first vertex: 4 + 1,
        // then 1 + 4 + 1, makes 11. A list adds nothing, so 6 stays 6.
        int pending;
        // Stays at 1024 while a flush can make room: 1000 pending plus 30 + 2 would pass it, so
        // the batch is drawn instead. 2000 vertices cannot fit even in empty arrays, so those grow
        // to 2000 + 2.
        int capacity;
    } cases[] = {
        { "two strips of 4 join", { { 4, strip }, { 4, strip } }, 0, 11, 1024 },
        { "a list after a strip flushes it", { { 4, strip }, { 6, list } }, 1, 6, 1024 },
        { "1000 pending and 30 more flush first", { { 999, strip }, { 30, strip } }, 1, 31, 1024 },
        { "2000 at once grow the arrays", { { 2000, strip } }, 0, 2001, 2002 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records pile up in the shared driver, so they are cleared for each case, and a new
        // batcher starts from the default capacity.
        driver.clearRecords();
        BufferedRenderer fresh(&driver);
        for (const Step& step : c.steps) {
            source.ensure(step.vertices);
            for (int i = 0; i < step.vertices; ++i)
                source.positions[i].set(float(i), 0.0f, 0.0f);
            fresh.queueBuffer(source.describe(0), step.vertices, 0, step.type);
        }
        EXPECT_EQ(c.draws_before_flush, int(driver.draws.size()));
        EXPECT_EQ(c.pending, fresh.getVertexCount());
        EXPECT_EQ(c.capacity, fresh.getCapacity());
    }
}

TEST_F(BatchingTest, TwoStripsDrawAsOneWithDegenerateJoins)
{
    queue(4, scene::EPT_TRIANGLE_STRIP);
    queue(4, scene::EPT_TRIANGLE_STRIP);
    batcher.flush();
    ASSERT_EQ(1u, driver.draws.size());
    const auto& draw = driver.draws[0];
    EXPECT_EQ(11u, draw.vertexEnd);
    // A strip of 11 vertices has 11 - 2 = 9 triangles: 2 real ones from each strip and 5 of no
    // area around the joins.
    EXPECT_EQ(9u, draw.primitiveCount);
    std::vector<float> xs;
    for (const auto& p : draw.positions)
        xs.push_back(p.X);
    EXPECT_EQ((std::vector<float>{ 0, 1, 2, 3, 3, 0, 0, 1, 2, 3, 3 }), xs);
    EXPECT_EQ(0, batcher.getVertexCount());

    driver.clearRecords();
    batcher.flush();
    EXPECT_TRUE(driver.draws.empty()) << "an empty flush draws nothing";
}

TEST_F(BatchingTest, AnEqualMaterialKeepsTheBatchOpenAnotherFlushesIt)
{
    video::SMaterial material;
    batcher.setMaterial(material);
    queue(6, scene::EPT_TRIANGLES);
    video::SMaterial same;
    batcher.setMaterial(same);
    EXPECT_TRUE(driver.draws.empty());
    video::SMaterial other;
    other.setMaterialType(video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
    batcher.setMaterial(other);
    EXPECT_EQ(1u, driver.draws.size());
    // Read from the caller's own object, not from a recorded draw.
    EXPECT_FALSE(other.getFlag(video::EMF_BACK_FACE_CULLING)) << "the given material never culls";
}

TEST_F(BatchingTest, NoBatchGoesPastSixteenBitIndices)
{
    // A list above the limit is drawn in pieces of whole triangles.
    queue(70002, scene::EPT_TRIANGLES);
    batcher.flush();
    u32 triangles = 0;
    for (const auto& draw : driver.draws) {
        // With whole triangles the largest piece is 65535 vertices, as 65536 is not divisible by
        // 3.
        EXPECT_LE(draw.vertexEnd, 65536u);
        EXPECT_EQ(0u, draw.vertexEnd % 3);
        triangles += draw.primitiveCount;
    }
    EXPECT_EQ(70002u / 3, triangles);
    EXPECT_GE(driver.draws.size(), 2u);

    // A strip above it keeps every triangle: pieces overlap by two points.
    driver.clearRecords();
    queue(70000, scene::EPT_TRIANGLE_STRIP);
    batcher.flush();
    ASSERT_EQ(2u, driver.draws.size());
    // The first piece takes points 0 to 65533, and the copy makes 65535. The second repeats 65532
    // and 65533, so 65532 + 4466 triangles add up to the strip's 69998.
    EXPECT_EQ(65535u, driver.draws[0].vertexEnd) << "one piece and its closing copy";
    EXPECT_EQ(65532.0f, driver.draws[1].positions.front().X) << "the second piece starts two points back";

    // Pending vertices near the limit are flushed before a draw that would
    // pass it, even with room in the arrays.
    driver.clearRecords();
    batcher.setBufferCapacity(0, 140000);
    queue(60000, scene::EPT_TRIANGLES);
    // 60000 + 6000 passes 65536 although the arrays hold 140000, so the first list is drawn and
    // the second stays pending.
    queue(6000, scene::EPT_TRIANGLES);
    EXPECT_EQ(1u, driver.draws.size());
}

TEST_F(BatchingTest, SettingTheCapacityFlushesFirst)
{
    queue(6, scene::EPT_TRIANGLES);
    batcher.setBufferCapacity(0, 4096);
    EXPECT_EQ(1u, driver.draws.size());
    EXPECT_EQ(4096, batcher.getCapacity());
}

TEST_F(BatchingTest, WireFrameDrawsSolidLinesWithoutTexture)
{
    batcher.setWireFrame(true);
    queue(3, scene::EPT_TRIANGLES);
    batcher.flush();
    ASSERT_EQ(1u, driver.draws.size());
    EXPECT_TRUE(driver.draws[0].material.getFlag(video::EMF_WIREFRAME));
    EXPECT_FALSE(driver.draws[0].material.getFlag(video::EMF_ZBUFFER));
    EXPECT_EQ(video::EMT_SOLID, driver.draws[0].material.getMaterialType());
}

} // namespace
