// Geometry submission of the OpenGL ES driver on Mesa's llvmpipe: 2D quads
// through the dynamic batch (CPU time per quad), GL draws per texture
// change, and GL calls per draw when every draw has the same material.

#include "support/GlCallCounter.h"

#include "SEngineCreationParameters.h"
#include "platform/window/EglOffscreenContext.h"
#include "platform/window/GlExtensions.h"
#include "video/CImage.h"
#include "video/COpenGLESDriver.h"
#include "video/ITexture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;
using testsupport::GlCallCounter;

// The surface and the projection share this size, so one unit of a quad's position is one pixel.
constexpr int Width = 480;
constexpr int Height = 320;

// One context and driver for the whole program.
struct Fixture
{
    // When the context cannot be created, the driver stays null and the texture list empty, so
    // each benchmark tests the driver before it asks for a material.
    Fixture()
    {
        if (!context.create(Width, Height))
            return;
        SEngineCreationParameters params;
        params.WindowSize = core::dimension2d<s32>(Width, Height);
        params.GLLoader = platform::GlExtensions::loader();
        driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
        // Maps pixels to clip space with the origin at the top left: x = 0 gives -1 and x = 480
        // gives 1, while y = 0 gives 1 and y = 320 gives -1.
        core::matrix4 pixels;
        pixels[0] = 2.0f / Width;
        pixels[5] = -2.0f / Height;
        pixels[12] = -1.0f;
        pixels[13] = 1.0f;
        driver->setTransform(video::ETS_PROJECTION, pixels);
        for (int i = 0; i < 4; ++i) {
            video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
            image->fill(video::SColor(255, 60 * i, 255 - 60 * i, 128));
            const char name[] = { 't', char('0' + i), 0 };
            textures.push_back(driver->addTexture(name, image));
            // Gives up the reference taken by new; from here on the fixture keeps only the texture
            // pointer.
            image->drop();
        }
    }
    // The body runs before the members are destroyed, so the driver is released while its context
    // still exists.
    ~Fixture()
    {
        if (driver)
            driver->drop();
    }

    // The index must be below 4, the number of textures made. Materials from here differ only in
    // their texture, so a switch between them changes no other state.
    video::SMaterial material(u32 texture) const
    {
        video::SMaterial m;
        m.setMaterialType(video::EMT_2D_ALPHA);
        m.setFlag(video::EMF_LIGHTING, false);
        m.setFlag(video::EMF_ZBUFFER, false);
        m.setFlag(video::EMF_ZWRITE_ENABLE, false);
        m.setFlag(video::EMF_BACK_FACE_CULLING, false);
        m.setFlag(video::EMF_2D_USE_TEXTURE_ALPHA, true);
        m.setTexture(0, textures[texture]);
        return m;
    }

    platform::EglOffscreenContext context;
    video::COpenGLESDriver* driver = nullptr;
    std::vector<video::ITexture*> textures;
};

Fixture& fixture()
{
    // Built at the first call, from inside a benchmark, and kept until the program exits. Driver
    // options therefore carry over from one benchmark to the next, which is why each one sets
    // batching itself.
    static Fixture instance;
    return instance;
}

// The 2D pass's quad: position, texture coordinate and colour interleaved,
// described as component arrays.
struct Quad
{
    struct Vertex
    {
        f32 x, y, z, u, v;
        video::SColor color;
    } vertices[4];
    video::S3DVertexComponentArrays arrays;

    // The accessors point into this object's own vertices, with the vertex size as stride. A
    // copied Quad would still point at the vertices of its source.
    Quad()
    {
        arrays.Position = { video::EVCT_FLOAT, &vertices[0].x, sizeof(Vertex) };
        arrays.TexCoord[0].Accessor = { video::EVCT_FLOAT, &vertices[0].u, sizeof(Vertex) };
        arrays.TexCoord[1].Accessor.Data = nullptr;
        arrays.Color = { video::EVCT_UNSIGNED_BYTE, &vertices[0].color, sizeof(Vertex) };
    }

    // Corners go bottom right, top right, bottom left, top left, for a square of 4 pixels whose
    // top left is (x, y).
    void place(f32 x, f32 y)
    {
        const f32 corners[4][4] = { { x + 4, y + 4, 1, 1 }, { x + 4, y, 1, 0 }, { x, y + 4, 0, 1 }, { x, y, 0, 0 } };
        for (int i = 0; i < 4; ++i)
            vertices[i] = { corners[i][0], corners[i][1], 0.0f,
                            corners[i][2], corners[i][3], video::SColor(255, 255, 255, 255) };
    }
};

// Two triangles that share the edge between corners 1 and 2 and wind the same way.
const u16 QuadIndices[6] = { 0, 1, 2, 2, 1, 3 };

// Sets a new material every quadsPerTexture quads, which must not be 0, and cycles through the
// four textures. With 256 quads and 4 per texture, that is 64 materials, at i = 0, 4, 8 and so on.
void drawQuads(video::COpenGLESDriver* driver, Quad& quad, int count, int quadsPerTexture)
{
    Fixture& f = fixture();
    for (int i = 0; i < count; ++i) {
        if (i % quadsPerTexture == 0)
            driver->setMaterial(f.material(u32(i / quadsPerTexture) % 4));
        // The remainders keep each quad on the screen: x ends at 469 + 4 = 473 at most and y at
        // 309 + 4 = 313. The same vertices are overwritten for every draw.
        quad.place(f32((i * 7) % 470), f32((i * 13) % 310));
        driver->drawVertexPrimitiveList(&quad.arrays, QuadIndices, 0, 4, 2, video::EVT_COMPONENT_ARRAYS,
                                        scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    }
}

void BM_QuadsThroughTheDynamicBatch(benchmark::State& state)
{
    video::COpenGLESDriver* driver = fixture().driver;
    if (!driver) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const int quads = int(state.range(0));
    driver->setOption(video::EDO_BATCHING, true);
    Quad quad;
    // The library may call this function several times while it settles the iteration count, so
    // the count starts afresh for each run.
    GlCallCounter::reset();
    for (auto _ : state) {
        driver->beginScene();
        // Passing quads as the group size too sets the material once a frame, so no texture change
        // splits the frame.
        drawQuads(driver, quad, quads, quads);
        driver->endScene();
    }
    state.SetItemsProcessed(state.iterations() * quads);
    state.counters["GL draws/frame"] =
        benchmark::Counter(double(GlCallCounter::count("glDrawElements")) / double(state.iterations()));
}
BENCHMARK(BM_QuadsThroughTheDynamicBatch)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_DrawsPerTextureChange(benchmark::State& state)
{
    video::COpenGLESDriver* driver = fixture().driver;
    if (!driver) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    const int quadsPerTexture = int(state.range(0));
    const int quads = 256;
    driver->setOption(video::EDO_BATCHING, true);
    Quad quad;
    GlCallCounter::reset();
    for (auto _ : state) {
        driver->beginScene();
        drawQuads(driver, quad, quads, quadsPerTexture);
        driver->endScene();
    }
    // The group sizes 1, 4 and 32 divide 256 exactly, giving 256, 64 and 8 changes a frame. Each
    // frame ends on texture 3 and the next starts on texture 0, so a frame's first material is a
    // change as well.
    const double changes = double(quads / quadsPerTexture) * double(state.iterations());
    state.SetItemsProcessed(state.iterations() * quads);
    state.counters["GL draws/texture change"] =
        benchmark::Counter(double(GlCallCounter::count("glDrawElements")) / changes);
    state.counters["binds/texture change"] =
        benchmark::Counter(double(GlCallCounter::count("glBindTexture")) / changes);
}
BENCHMARK(BM_DrawsPerTextureChange)->Arg(1)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_GLCallsPerDrawWithEqualMaterials(benchmark::State& state)
{
    video::COpenGLESDriver* driver = fixture().driver;
    if (!driver) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    // Without batching, the calls are measured for each draw on its own.
    driver->setOption(video::EDO_BATCHING, false);
    Quad quad;
    quad.place(10, 10);
    const video::SMaterial material = fixture().material(0);
    driver->beginScene();
    // One draw before the reset puts the material's state in place, so the count covers only what
    // a repeated, equal material costs.
    driver->setMaterial(material);
    driver->drawVertexPrimitiveList(&quad.arrays, QuadIndices, 0, 4, 2, video::EVT_COMPONENT_ARRAYS,
                                    scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    GlCallCounter::reset();
    long draws = 0;
    for (auto _ : state) {
        driver->setMaterial(material);
        driver->drawVertexPrimitiveList(&quad.arrays, QuadIndices, 0, 4, 2, video::EVT_COMPONENT_ARRAYS,
                                        scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
        ++draws;
        if (draws % 4096 == 0)
            glFinish(); // keep llvmpipe's queue short
    }
    // Read before endScene, so that the calls it makes are not spread over the draws.
    state.counters["GL calls/draw"] = benchmark::Counter(double(GlCallCounter::total()) / double(draws));
    driver->endScene();
}
BENCHMARK(BM_GLCallsPerDrawWithEqualMaterials);

} // namespace
