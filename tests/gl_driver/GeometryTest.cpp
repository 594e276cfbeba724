/*
 * Draws small coloured shapes through the driver and judges the result by pixels read back, by
 * counts of GL calls and by the state the driver keeps. A drawing test usually opens a frame with
 * startFrame, draws, and closes it with endScene before reading pixels, since batched geometry may
 * reach GL only then. Call counts are reset after the setup, so they cover just the draws under
 * test. Other tests record draws between beginCompile and endCompile and inspect the batches,
 * segments and mesh bindings that result. The last ones follow buffer objects and process buffer
 * memory through creation, reuse and release.
 */
#include "support/GlCallCounter.h"
#include "support/GlDriverTestContext.h"
#include "support/RecordingBatchList.h"

#include "CProcessBufferHeap.h"
#include "scene/CBatchBuffer.h"
#include "scene/CBatchMesh.h"
#include "scene/CMeshBuffer.h"
#include "video/CBatchListCompileData.h"
#include "video/IBatchBinding.h"
#include "video/IMaterialRenderer.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;
using testsupport::GlCallCounter;
using testsupport::Rgba;
using video::SColor;

// Shared helpers for the tests below; the driver, the logger and the pixel reading come from the
// base class. Coordinates are in pixels once startFrame has set the projection, so a test can
// compare the corners it draws with the pixels it reads.
class Geometry : public testsupport::GlDriverTestContext
{
protected:
    // SColor takes alpha first, then red, green and blue, while Rgba puts alpha last. The same red
    // is therefore written (255, 255, 0, 0) here and { 255, 0, 0, 0 } in the expected pixels.
    static constexpr SColor Red = SColor(255, 255, 0, 0);
    // Must match the clear colour in startFrame, because the checks for untouched pixels compare
    // against it.
    static constexpr Rgba Background = { 0, 0, 0, 255 };

    // Leaves the scene open with the material set; the caller has to end it with endScene. Tests
    // that count GL calls reset the counter after this call, so that the clear and the projection
    // stay out of the count.
    void startFrame(const video::SMaterial& material)
    {
        // The colour has to be set before the clear that uses it.
        driver->setClearColor(SColor(255, 0, 0, 0));
        driver->clearBuffers(video::ECB_COLOR);
        setPixelProjection();
        driver->beginScene();
        driver->setMaterial(material);
    }

    // Colour at a pixel, alpha ignored.
    ::testing::AssertionResult colourIs(int x, int y, Rgba expected)
    {
        // Taking over the alpha that was read makes that channel match itself, so only red, green
        // and blue can fail the comparison.
        expected.a = readPixel(x, y).a;
        return pixelIs(x, y, expected);
    }

    // Small fans, strips and lists at different places and colours.
    void drawScene()
    {
        // Rectangles are 15 wide and start 20 apart, so none overlaps its neighbour and blending
        // touches a pixel once at most. Draw 0 covers x 10 to 25 and y 10 to 50; draw 1 starts at
        // x 30 and y 22.
        for (int i = 0; i < 20; ++i) {
            core::matrix4 world;
            world.setTranslation(core::vector3df(f32(20 * i + 10), f32(10 + 12 * (i % 5)), 0.0f));
            driver->setTransform(video::ETS_WORLD, world);
            const auto vertices = rectangle(0, 0, 15, 40, SColor(255, u32(40 + 10 * i), u32(250 - 10 * i), 128));
            // Three index orders for the same rectangle. The fan walks round the corners, the
            // strip swaps the last two because it zigzags, and the list spells out two triangles.
            // Each amounts to 2 primitives, which is why the call below can pass one count for the
            // three kinds.
            const u16 fan[] = { 0, 1, 2, 3 };
            const u16 strip[] = { 0, 1, 3, 2 };
            const auto list = rectangleIndices();
            const int kind = i % 3;
            driver->drawVertexPrimitiveList(vertices.data(),
                                            kind == 0       ? fan
                                                : kind == 1 ? strip
                                                            : list.data(),
                                            0, 4, 2, video::EVT_STANDARD,
                                            kind == 0       ? scene::EPT_TRIANGLE_FAN
                                                : kind == 1 ? scene::EPT_TRIANGLE_STRIP
                                                            : scene::EPT_TRIANGLES,
                                            video::EIT_16BIT, nullptr);
        }
    }
};

// Draws one square in many ways and checks a pixel that must be covered and, where given, one that
// must not. OpenGL ES 1 has no quads, quad strips, polygons or polygon mode, so those cases and
// the wireframe ones pass only if the driver turns them into something GL accepts.
TEST_F(Geometry, EveryPrimitiveTypeDraws)
{
    struct Case
    {
        const char* name;
        scene::E_PRIMITIVE_TYPE type;
        std::vector<u16> indices;
        // Counted in the unit of the type: the four corners make 2 triangles in a strip or fan, 1
        // quad, 4 lines in a loop, and 4 for a polygon, which counts its corners.
        u32 primitives;
        // A single material flag to switch on, or 0 for a plain filled draw.
        u32 flags;
        int x, y; // a pixel that must be drawn
        int emptyX, emptyY; // one that must stay empty (-1: none)
    };
    // A square (100.5, 100.5)-(200.5, 200.5): corners 0 to 3 counter-clockwise.
    const Case cases[] = {
        { "points", scene::EPT_POINTS, { 0 }, 1, 0, 101, 101, 150, 150 },
        { "point sprites", scene::EPT_POINT_SPRITES, { 0 }, 1, 0, 101, 101, 150, 150 },
        { "line strip", scene::EPT_LINE_STRIP, { 0, 1, 2 }, 2, 0, 200, 150, 100, 150 },
        { "line loop", scene::EPT_LINE_LOOP, { 0, 1, 2, 3 }, 4, 0, 100, 150, 150, 150 },
        { "lines", scene::EPT_LINES, { 0, 1 }, 1, 0, 150, 100, 150, 150 },
        { "triangle strip", scene::EPT_TRIANGLE_STRIP, { 0, 1, 3, 2 }, 2, 0, 150, 150, -1, -1 },
        { "triangle fan", scene::EPT_TRIANGLE_FAN, { 0, 1, 2, 3 }, 2, 0, 150, 150, -1, -1 },
        { "triangles", scene::EPT_TRIANGLES, { 0, 1, 2, 0, 2, 3 }, 2, 0, 150, 150, -1, -1 },
        { "quad strip", scene::EPT_QUAD_STRIP, { 0, 1, 3, 2 }, 1, 0, 150, 150, -1, -1 },
        { "quads", scene::EPT_QUADS, { 0, 1, 2, 3 }, 1, 0, 150, 150, -1, -1 },
        { "polygon", scene::EPT_POLYGON, { 0, 1, 2, 3 }, 4, 0, 150, 150, -1, -1 },
        { "wireframe triangles",
          scene::EPT_TRIANGLES,
          { 0, 1, 2, 0, 2, 3 },
          2,
          video::EMF_WIREFRAME,
          150,
          100,
          160,
          120 },
        { "wireframe strip", scene::EPT_TRIANGLE_STRIP, { 0, 1, 3, 2 }, 2, video::EMF_WIREFRAME, 150, 100, 160, 120 },
        { "wireframe fan", scene::EPT_TRIANGLE_FAN, { 0, 1, 2, 3 }, 2, video::EMF_WIREFRAME, 150, 150, 160, 120 },
        { "wireframe quad strip", scene::EPT_QUAD_STRIP, { 0, 1, 3, 2 }, 1, video::EMF_WIREFRAME, 200, 150, 160, 120 },
        { "wireframe quads", scene::EPT_QUADS, { 0, 1, 2, 3 }, 1, video::EMF_WIREFRAME, 150, 200, 160, 120 },
        { "point cloud", scene::EPT_TRIANGLES, { 0, 1, 2, 0, 2, 3 }, 2, video::EMF_POINTCLOUD, 199, 199, 150, 150 },
    };
    // Corner 0 is at (100.5, 100.5), corner 1 at (200.5, 100.5) and corner 2 at (200.5, 200.5).
    // The line strip 0, 1, 2 thus colours the edge at x 200 and leaves the one at x 100 empty,
    // which only the loop closes.
    const auto vertices = rectangle(100.5f, 100.5f, 200.5f, 200.5f, Red);
    for (const Case& c : cases) {
        video::SMaterial material = flatMaterial();
        // Lines reach 3 pixels to either side and points cover about 97.5 to 103.5 round corner 0.
        // The empty wireframe pixel (160, 120) lies some 28 pixels from one diagonal and 15 from
        // the other, so it stays clear whichever way the square is split.
        material.setThickness(6.0f);
        if (c.flags)
            material.setFlag(video::E_MATERIAL_FLAG(c.flags), true);
        startFrame(material);
        driver->drawVertexPrimitiveList(vertices.data(), c.indices.data(), 0, 4, c.primitives, video::EVT_STANDARD,
                                        c.type, video::EIT_16BIT, nullptr);
        driver->endScene();
        EXPECT_TRUE(colourIs(c.x, c.y, Rgba{ 255, 0, 0, 0 })) << c.name;
        if (c.emptyX >= 0) {
            EXPECT_TRUE(colourIs(c.emptyX, c.emptyY, Background)) << c.name;
        }
        // Reading the error also clears it, so a failure here is reported under the name of the
        // case that raised it.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
    }
}

// Renders the same scene with batching on and off and compares the frames. The call counts prove
// that the two runs took different paths; without them, equal images would also result if the
// option did nothing.
TEST_F(Geometry, BatchedAndDirectDrawsGiveTheSameImage)
{
    video::SMaterial material = flatMaterial(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    material.setTexture(0, solidTexture("t", SColor(200, 255, 255, 255)));

    driver->setOption(video::EDO_BATCHING, true);
    startFrame(material);
    GlCallCounter::reset();
    drawScene();
    driver->endScene();
    const auto batched = readFrame();
    // Counted after endScene, which sends what is still waiting. A single call means that fans,
    // strips and lists, each with its own world matrix, were merged into one batch.
    EXPECT_EQ(GlCallCounter::count("glDrawElements"), 1u);

    driver->setOption(video::EDO_BATCHING, false);
    startFrame(material);
    GlCallCounter::reset();
    drawScene();
    driver->endScene();
    EXPECT_EQ(GlCallCounter::count("glDrawElements"), 20u);
    EXPECT_TRUE(batched == readFrame()) << "batched and direct frames differ";
    // Pixel (17, 30) belongs to draw 0, whose colour is (40, 250, 128). The texture is white with
    // alpha 200, so blending over black gives 40 x 200 / 255 = 31, 250 x 200 / 255 = 196 and 128 x
    // 200 / 255 = 100.
    EXPECT_TRUE(colourIs(17, 30, Rgba{ 31, 196, 100, 0 }));
}

// Pins down both sides of the vertex threshold: draws of 12 vertices are held back and merged,
// while one of 16 goes out at once after whatever was waiting.
TEST_F(Geometry, SmallDrawsOfOneMaterialMakeOneGLDraw)
{
    driver->setOption(video::EDO_BATCHING, true);
    std::vector<video::S3DVertex> vertices;
    std::vector<u16> indices;
    for (u16 r = 0; r < 3; ++r) {
        const auto quad = rectangle(10.0f + 20 * r, 10, 25.0f + 20 * r, 30, Red);
        vertices.insert(vertices.end(), quad.begin(), quad.end());
        // The quads share one vertex array, so the indices of quad r start at 4 x r: 0, 4 and 8.
        const auto list = rectangleIndices(u16(4 * r));
        indices.insert(indices.end(), list.begin(), list.end());
    }
    // Each draw sets its material, as scene nodes do; a lit one has its
    // diffuse colour baked into the batch, which must not split it.
    video::SMaterial lit = flatMaterial();
    lit.setFlag(video::EMF_LIGHTING, true);
    lit.setFlag(video::EMF_COLOR_MATERIAL, false);
    for (const video::SMaterial& material : { flatMaterial(), lit }) {
        startFrame(material);
        GlCallCounter::reset();
        for (int draw = 0; draw < 3; ++draw) { // three 12-vertex lists
            driver->setMaterial(material);
            driver->drawVertexPrimitiveList(vertices.data(), indices.data(), 0, 12, 6, video::EVT_STANDARD,
                                            scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
        }
        // Nothing may reach GL before the frame ends. The single call then carries 3 x 12 = 36
        // vertices.
        EXPECT_EQ(GlCallCounter::count("glDrawElements"), 0u);
        driver->endScene();
        EXPECT_EQ(GlCallCounter::count("glDrawElements"), 1u) << "lit: " << material.getFlag(video::EMF_LIGHTING);
    }

    // Sixteen vertices are not below the threshold: the batch is flushed
    // and the draw goes directly.
    std::vector<video::S3DVertex> sixteen;
    std::vector<u16> sixteenIndices;
    for (u16 r = 0; r < 4; ++r) {
        const auto quad = rectangle(10.0f + 20 * r, 50, 25.0f + 20 * r, 70, Red);
        sixteen.insert(sixteen.end(), quad.begin(), quad.end());
        const auto list = rectangleIndices(u16(4 * r));
        sixteenIndices.insert(sixteenIndices.end(), list.begin(), list.end());
    }
    startFrame(flatMaterial());
    // Leaves one small rectangle waiting in the batch, so that the large draw has something to
    // flush. It has to come before the reset to show that its GL call is made only later.
    drawRectangle(200, 10, 210, 20, Red);
    GlCallCounter::reset();
    driver->drawVertexPrimitiveList(sixteen.data(), sixteenIndices.data(), 0, 16, 8, video::EVT_STANDARD,
                                    scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    EXPECT_EQ(GlCallCounter::count("glDrawElements"), 2u) << "the flush, then the draw itself";
    driver->endScene();
    // One pixel from the waiting rectangle and one from the fourth quad, which spans x 70 to 85,
    // show that neither draw was lost in the flush.
    EXPECT_TRUE(colourIs(205, 15, Rgba{ 255, 0, 0, 0 }));
    EXPECT_TRUE(colourIs(75, 60, Rgba{ 255, 0, 0, 0 }));
}

// With just 4 vertices this draw is far below the vertex threshold, so the index count alone
// decides that it cannot be batched.
TEST_F(Geometry, DrawsWithMoreIndicesThanTheBatchHoldsGoDirect)
{
    driver->setOption(video::EDO_BATCHING, true);
    startFrame(flatMaterial());
    const auto vertices = rectangle(50, 50, 100, 100, Red);
    std::vector<u16> indices;
    for (int i = 0; i < 700; ++i) { // 2100 indices, the frame block holds 2048
        const auto list = rectangleIndices();
        // Appends one triangle on even rounds and both on odd ones, 350 x 3 + 350 x 6 = 3150
        // indices. The resize cuts this to 700 x 3 = 2100, a multiple of three, so no triangle is
        // split.
        indices.insert(indices.end(), list.begin(), list.begin() + 3 + 3 * (i & 1));
    }
    indices.resize(2100);
    GlCallCounter::reset();
    driver->drawVertexPrimitiveList(vertices.data(), indices.data(), 0, 4, 700, video::EVT_STANDARD,
                                    scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    // Checked before endScene: a batched draw would still count 0 here.
    EXPECT_EQ(GlCallCounter::count("glDrawElements"), 1u);
    driver->endScene();
    EXPECT_TRUE(colourIs(60, 60, Rgba{ 255, 0, 0, 0 }));
}

// Core OpenGL ES 1 accepts only 8-bit and 16-bit indices in glDrawElements, so the error check
// matters as much as the pixel.
TEST_F(Geometry, ThirtyTwoBitIndicesDraw)
{
    startFrame(flatMaterial());
    const auto vertices = rectangle(50, 50, 100, 100, Red);
    const u32 indices[] = { 0, 1, 2, 0, 2, 3 };
    driver->drawVertexPrimitiveList(vertices.data(), indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                    video::EIT_32BIT, nullptr);
    driver->endScene();
    EXPECT_TRUE(colourIs(75, 75, Rgba{ 255, 0, 0, 0 }));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Geometry, QuantisedPositionsAreDecodedByAPushedMatrix)
{
    startFrame(flatMaterial());
    // 16-bit positions 0..100 standing for 50 + 0.5 x value.
    const s16 positions[] = { 0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0 };
    const SColor colours[] = { Red, Red, Red, Red };
    video::S3DVertexComponentArrays arrays;
    // The stride is 6 bytes, three 16-bit values with no padding. The accessor holds a writable
    // pointer, hence the const_cast.
    arrays.Position = { video::EVCT_SHORT, const_cast<s16*>(positions), 6 };
    arrays.PositionScale = core::vector3df(0.5f, 0.5f, 1.0f);
    arrays.PositionOffset = core::vector3df(50.0f, 50.0f, 0.0f);
    arrays.Color = { video::EVCT_UNSIGNED_BYTE, const_cast<SColor*>(colours), 4 };
    // A null pointer marks a texture coordinate set as absent.
    arrays.TexCoord[0].Accessor.Data = nullptr;
    arrays.TexCoord[1].Accessor.Data = nullptr;
    const auto indices = rectangleIndices();
    GlCallCounter::reset();
    driver->drawVertexPrimitiveList(&arrays, indices.data(), 0, 4, 2, video::EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    // The decoding matrix must be popped again, or the scale and offset would carry over into
    // later draws.
    EXPECT_EQ(GlCallCounter::count("glPushMatrix"), 1u);
    EXPECT_EQ(GlCallCounter::count("glPopMatrix"), 1u);
    driver->endScene();
    // Position 100 decodes to 50 + 0.5 x 100 = 100, so 98 is inside and 102 outside. Without the
    // scale the square would reach 150 and colour 102; without the offset it would end at 50 and
    // miss 98.
    EXPECT_TRUE(colourIs(98, 98, Rgba{ 255, 0, 0, 0 }));
    EXPECT_TRUE(colourIs(102, 102, Background));
}

// The material asks for both arrays, through lighting and a texture, so it is the point type that
// must keep them switched off.
TEST_F(Geometry, PointsSendNoNormalsOrTextureCoordinates)
{
    video::SMaterial material = flatMaterial();
    material.setFlag(video::EMF_LIGHTING, true); // wants normals
    material.setTexture(0, solidTexture("t", Red));
    startFrame(material);
    const auto vertices = rectangle(50, 50, 100, 100, Red);
    const u16 indices[] = { 0 };
    driver->drawVertexPrimitiveList(vertices.data(), indices, 0, 4, 4, video::EVT_STANDARD, scene::EPT_POINTS,
                                    video::EIT_16BIT, nullptr);
    // Read straight after the draw, while the client state is still what the draw left.
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    driver->endScene();
}

// Records three draws instead of rendering them: a triangle list, a line list that has to be left
// out, and a mesh buffer under another material. Afterwards the mesh must carry a binding that
// names its batch and segment.
TEST_F(Geometry, CompilingKeepsEveryBatchableDraw)
{
    testsupport::RecordingBatchList list;
    // The driver is given the address of this object, so it has to stay alive until endCompile.
    video::CBatchListCompileData data(&list, 65536, 16384);
    driver->beginCompile(&data);

    // Twenty vertices: above the per-frame threshold, still compiled.
    std::vector<video::S3DVertex> vertices;
    std::vector<u16> indices;
    for (u16 r = 0; r < 5; ++r) {
        const auto quad = rectangle(10.0f * r, 0, 10.0f * r + 5, 5, Red);
        vertices.insert(vertices.end(), quad.begin(), quad.end());
        const auto more = rectangleIndices(u16(4 * r));
        indices.insert(indices.end(), more.begin(), more.end());
    }
    driver->setMaterial(flatMaterial());
    driver->drawVertexPrimitiveList(vertices.data(), indices.data(), 0, 20, 10, video::EVT_STANDARD,
                                    scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    driver->drawVertexPrimitiveList(vertices.data(), indices.data(), 0, 20, 10, video::EVT_STANDARD, scene::EPT_LINES,
                                    video::EIT_16BIT, nullptr);

    scene::CMeshBuffer<video::S3DVertex>* mesh = new scene::CMeshBuffer<video::S3DVertex>();
    mesh->append(vertices.data(), 4, indices.data(), 6);
    video::SMaterial other = flatMaterial();
    // The differing thickness is what keeps the mesh out of the first batch.
    other.setThickness(2.0f);
    driver->setMaterial(other); // a second batch
    driver->drawMeshBuffer(mesh);
    driver->endCompile();

    // The size checks are assertions because the lines after them index into these lists.
    ASSERT_EQ(list.Batches.size(), 2u);
    ASSERT_EQ(list.Batches[0].Segments.size(), 1u) << "lines cannot be compiled";
    // Five quads give 5 x 4 = 20 vertices and 5 x 6 = 30 indices. The first segment starts at
    // zero, so its ends equal the totals of the buffer.
    EXPECT_EQ(list.Batches[0].Segments[0].VertexEnd, 20);
    EXPECT_EQ(list.Batches[0].Segments[0].IndexEnd, 30u);
    ASSERT_NE(list.Batches[0].Buffer, nullptr);
    EXPECT_EQ(list.Batches[0].Buffer->getVertexCount(), 20u);
    EXPECT_EQ(list.Batches[0].Buffer->getIndexCount(), 30u);
    ASSERT_EQ(list.Batches[1].Segments.size(), 1u);
    EXPECT_EQ(list.Batches[1].Segments[0].Source, mesh);
    ASSERT_NE(list.Batches[1].Buffer, nullptr);
    EXPECT_EQ(list.Batches[1].Buffer->getMaterial().getThickness(), 2.0f);

    auto* binding = static_cast<video::IBatchBinding*>(mesh->getDriverBinding());
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->BatchList, &list);
    // Batch 1 is the second one, and the mesh is the first segment in it.
    EXPECT_EQ(binding->Batch, 1u);
    EXPECT_EQ(binding->Segment, 0u);
    const auto warnings = logger->at(ELL_WARNING);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(driver->getOption(video::EDO_BATCHING)) << "the batching option is restored";
    mesh->drop();
}

// Static mesh buffers compiled into a batch mesh: their bindings follow the
// sort and let go of the mesh when it is cleared or destroyed (under ASan a
// stale binding reads freed memory here).
TEST_F(Geometry, CompiledBindingsFollowTheirBatchMeshThroughSortClearAndDestruction)
{
    using Mesh = scene::CMeshBuffer<video::S3DVertex>;
    const auto indices = rectangleIndices();
    // The x passed in becomes the first vertex's X, which lets firstX tell which mesh the batch
    // data belongs to.
    const auto makeSource = [&](float x) {
        Mesh* source = new Mesh();
        const auto vertices = rectangle(x, 0, x + 5, 5, Red);
        source->append(vertices.data(), 4, indices.data(), 6);
        return source;
    };
    Mesh* glass = makeSource(10);
    Mesh* stone = makeSource(30);
    auto* batches = new scene::CBatchMesh<scene::SBoundedSegment>();
    // Glass is compiled first, so it starts as batch 0 and stone as batch 1. The sort then has to
    // swap them and correct the batch number in both bindings.
    const auto compile = [&] {
        video::CBatchListCompileData data(batches, 65536, 16384);
        driver->beginCompile(&data);
        driver->setMaterial(flatMaterial(video::EMT_TRANSPARENT_VERTEX_ALPHA));
        driver->drawMeshBuffer(glass);
        driver->setMaterial(flatMaterial());
        driver->drawMeshBuffer(stone);
        driver->endCompile();
    };
    // Looks up the vertices of a mesh through its binding and returns the first X found in the
    // batch, or -1 if the binding leads to none. The status goes to the caller through result,
    // because after a clear only that matters.
    const auto firstX = [&](Mesh* source, u32& result) {
        video::S3DVertexComponentArrays arrays;
        video::IDriverBinding* binding = source->getDriverBinding();
        result = driver->getProcessBuffer(0, 4, video::EVA_POSITION, video::EPBT_PERSISTENT, arrays, &binding, false);
        return result == video::EPBR_FILL_IN_BATCH ? static_cast<const f32*>(arrays.Position.Data)[0] : -1.0f;
    };
    u32 result = 0;

    compile();
    ASSERT_EQ(batches->sort(driver), 1u);
    EXPECT_EQ(firstX(stone, result), 30.0f) << "the solid batch moved to the front";
    EXPECT_EQ(static_cast<video::IBatchBinding*>(stone->getDriverBinding())->Batch, 0u);
    EXPECT_EQ(firstX(glass, result), 10.0f);
    EXPECT_EQ(static_cast<video::IBatchBinding*>(glass->getDriverBinding())->Batch, 1u);

    batches->clear();
    firstX(stone, result);
    EXPECT_EQ(result, video::EPBR_NONE) << "cleared: the binding names no list";

    // The meshes still have their bindings from the first round, so this also checks that a
    // cleared binding can be attached again.
    compile();
    // Gives up the only reference held here; batches must not be used from this point on, whereas
    // both meshes live on.
    batches->drop();
    firstX(glass, result);
    EXPECT_EQ(result, video::EPBR_NONE) << "destroyed: the binding names no list";

    driver->beginScene();
    driver->setMaterial(flatMaterial());
    // Stone still has a binding, but one without a list, so the mesh has to draw from its own
    // vertices.
    driver->drawMeshBuffer(stone);
    driver->endScene();
    EXPECT_EQ(driver->getDrawCallCount(), 1u);
    glass->drop();
    stone->drop();
}

// Compiles a draw that must be refused and then a good one into the same batch, to show that a
// refusal leaves nothing behind that would shift what follows.
TEST_F(Geometry, CompiledDrawsWhoseIndicesTheBatchRefusesLeaveNoSegment)
{
    testsupport::RecordingBatchList list;
    video::CBatchListCompileData data(&list, 65536, 16384);
    driver->beginCompile(&data);
    driver->setMaterial(flatMaterial());
    const auto vertices = rectangle(0, 0, 5, 5, Red);
    // The first draw claims to start at vertex 1 but uses index 0, which would land at 0 - 1 = -1
    // in an empty batch. The second starts at 0 and fits.
    const auto good = rectangleIndices();
    // Indices below the first vertex cannot be moved into the empty batch.
    driver->drawVertexPrimitiveList(vertices.data(), good.data(), 1, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    driver->drawVertexPrimitiveList(vertices.data(), good.data(), 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    driver->endCompile();

    ASSERT_EQ(list.Batches.size(), 1u);
    ASSERT_EQ(list.Batches[0].Segments.size(), 1u);
    ASSERT_NE(list.Batches[0].Buffer, nullptr);
    EXPECT_EQ(list.Batches[0].Buffer->getIndexCount(), 6u);
    EXPECT_EQ(list.Batches[0].Buffer->getVertexCount(), 4u) << "the refused draw's vertices stay out too";
    EXPECT_FALSE(logger->at(ELL_ERROR).empty());
}

// Follows one static mesh through first use, an unchanged redraw and a changed vertex.
TEST_F(Geometry, HardwareBuffersUploadOnlyChanges)
{
    scene::CMeshBuffer<video::S3DVertex>* mesh = new scene::CMeshBuffer<video::S3DVertex>();
    const auto vertices = rectangle(50, 50, 100, 100, Red);
    const auto indices = rectangleIndices();
    mesh->append(vertices.data(), 4, indices.data(), 6);
    mesh->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX_AND_INDEX);

    startFrame(flatMaterial());
    GlCallCounter::reset();
    driver->drawMeshBuffer(mesh);
    driver->endScene();
    // One upload for the vertices and one for the indices, as the hint covers both.
    EXPECT_EQ(GlCallCounter::count("glBufferData"), 2u);
    EXPECT_TRUE(colourIs(75, 75, Rgba{ 255, 0, 0, 0 }));

    startFrame(flatMaterial());
    GlCallCounter::reset();
    driver->drawMeshBuffer(mesh);
    EXPECT_EQ(GlCallCounter::count("glBufferData") + GlCallCounter::count("glBufferSubData"), 0u);
    mesh->Vertices[2].Pos = core::vector3df(150, 150, 0);
    // Writing to the vertex array alone does not announce the change; this call does. Only the
    // vertex part is marked, so the indices are not sent again.
    mesh->setDirty(scene::EBT_VERTEX);
    driver->drawMeshBuffer(mesh);
    // The vertex count is unchanged, so the existing buffer can be updated in place.
    EXPECT_EQ(GlCallCounter::count("glBufferSubData"), 1u);
    driver->endScene();
    // This pixel was outside the old square, which ended at 100, and is inside only when corner 2
    // has moved to (150, 150).
    EXPECT_TRUE(colourIs(120, 115, Rgba{ 255, 0, 0, 0 }));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Done while the mesh still exists, since the driver's links refer to it.
    driver->removeAllHardwareBuffers();
    mesh->drop();
}

// A mesh buffer whose vertices can switch to separate arrays, which buffer
// objects cannot take.
class SplitMeshBuffer : public scene::CMeshBuffer<video::S3DVertex>
{
public:
    // The type and the pointer from getVertices must switch together: the driver uses the type to
    // decide how to read what the pointer leads to.
    video::E_VERTEX_TYPE getVertexType() const override
    {
        return Split ? video::EVT_COMPONENT_ARRAYS : video::EVT_STANDARD;
    }
    const void* getVertices() const override
    {
        return Split ? static_cast<const void*>(&Arrays) : Vertices.const_pointer();
    }
    void* getVertices() override { return Split ? static_cast<void*>(&Arrays) : Vertices.pointer(); }

    bool Split = false;
    // Points into Vertices and Colors once filled in, so neither may be resized while Split is on.
    video::S3DVertexComponentArrays Arrays;
    std::vector<SColor> Colors;
};

// The first frame puts red vertices into a buffer object. The mesh then turns into separate arrays
// with green colours, so a green pixel proves that the old buffer was not drawn again.
TEST_F(Geometry, AFailedBufferUpdateDrawsFromClientMemory)
{
    SplitMeshBuffer* mesh = new SplitMeshBuffer();
    const auto vertices = rectangle(50, 50, 100, 100, Red);
    const auto indices = rectangleIndices();
    mesh->append(vertices.data(), 4, indices.data(), 6);
    mesh->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX);
    startFrame(flatMaterial());
    driver->drawMeshBuffer(mesh);
    driver->endScene();

    mesh->Colors.assign(4, SColor(255, 0, 255, 0));
    mesh->Arrays.assign(mesh->Vertices.const_pointer(), video::EVT_STANDARD);
    // Set after assign, so that the green colours replace the ones from the vertices while the
    // positions stay shared.
    mesh->Arrays.Color = { video::EVCT_UNSIGNED_BYTE, mesh->Colors.data(), 4 };
    mesh->Split = true;
    mesh->setDirty(scene::EBT_VERTEX);
    startFrame(flatMaterial());
    driver->drawMeshBuffer(mesh);
    driver->endScene();
    EXPECT_TRUE(colourIs(75, 75, Rgba{ 0, 255, 0, 0 }));
    driver->removeAllHardwareBuffers();
    mesh->drop();
}

// Without a hardware hint the mesh must still draw, but with no link kept for it and no buffer
// bound.
TEST_F(Geometry, MeshBuffersWithoutHintsGetNoBufferObjects)
{
    scene::CMeshBuffer<video::S3DVertex>* mesh = new scene::CMeshBuffer<video::S3DVertex>();
    const auto vertices = rectangle(50, 50, 100, 100, Red);
    const auto indices = rectangleIndices();
    mesh->append(vertices.data(), 4, indices.data(), 6);
    startFrame(flatMaterial());
    GlCallCounter::reset();
    driver->drawMeshBuffer(mesh);
    driver->endScene();
    EXPECT_EQ(driver->getBufferLink(mesh), nullptr);
    EXPECT_EQ(GlCallCounter::count("glBindBuffer"), 0u);
    EXPECT_TRUE(colourIs(75, 75, Rgba{ 255, 0, 0, 0 }));
    mesh->drop();
}

// Covers persistent memory, which stays with a binding and is found again, and scratch memory,
// which is taken from the heap and has to be released.
TEST_F(Geometry, KeptProcessBuffersAreMadeOnce)
{
    video::IDriverBinding* binding = nullptr;
    video::S3DVertexComponentArrays first, second;
    // The binding starts as null and is created by the driver; the test owns it and deletes it
    // below.
    EXPECT_EQ(driver->getProcessBuffer(10, 20, 0x17, video::EPBT_PERSISTENT, first, &binding, true), 4u);
    EXPECT_EQ(driver->getProcessBuffer(10, 20, 0x17, video::EPBT_PERSISTENT, second, &binding, false), 4u);
    // Same range and same attributes, so the second request has to find the first one's memory.
    EXPECT_EQ(first.Position.Data, second.Position.Data);
    EXPECT_EQ(first.Position.Stride, 12u + 12u + 4u + 8u);
    EXPECT_EQ(static_cast<u8*>(first.Normal.Data) - static_cast<u8*>(first.Position.Data), 12);
    // Vertices 0 to 5 lie outside the kept range of 10 to 20, so the kept array cannot serve them.
    EXPECT_EQ(driver->getProcessBuffer(0, 5, 0x17, video::EPBT_PERSISTENT, second, &binding, false), 9u);
    EXPECT_EQ(driver->getProcessBuffer(0, 5, 0x17, video::EPBT_SCRATCH, second, &binding, false), 16u)
        << "a binding that keeps an array gets no scratch memory";
    delete binding;

    // The heap has to be sized before the scratch requests that draw on it.
    ASSERT_EQ(setProcessBufferHeapSize(1 << 16), CProcessBufferHeap::ERR_OK);
    video::S3DVertexComponentArrays scratch;
    EXPECT_EQ(driver->getProcessBuffer(4, 8, 0x3, video::EPBT_SCRATCH, scratch, nullptr, false), 4u);
    EXPECT_EQ(scratch.Position.Stride, 24u);
    // The stride of 24 bytes is 6 floats, so vertex 4 starts at float 4 x 6 = 24. Position.Data
    // thus lies 96 bytes before the block, and indexing below vertex 4 would leave it.
    static_cast<f32*>(scratch.Position.Data)[4 * 6] = 1.0f; // vertex 4 is the block's first
    EXPECT_GT(CProcessBufferHeap::instance().used(), 0u);
    // First vertex and stride are passed along because the shifted pointer alone does not tell
    // where the block begins: 4 x 24 bytes have to be added back.
    driver->releaseProcessBuffer(video::EPBT_SCRATCH, scratch.Position.Data, 4, 24);
    EXPECT_EQ(CProcessBufferHeap::instance().used(), 0u);
    // An empty range, from 4 to 4, gets a status of its own instead of memory.
    EXPECT_EQ(driver->getProcessBuffer(4, 4, 0x3, video::EPBT_SCRATCH, scratch, nullptr, false), 8u);
}

} // namespace
