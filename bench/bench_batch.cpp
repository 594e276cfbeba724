// Static-geometry batching: how fast geometry enters a batch buffer, runs
// of small lit draws of one material (they must merge into one GL draw per
// run: draw_calls_per_run 1), and a scene of 1,000 static quads under a
// camera that sweeps across it, drawn node by node against drawn from a
// compiled batched node (draw calls and CPU time per frame; GL's own
// rendering on llvmpipe is left out).

#include "support/QuadSceneNode.h"
#include "support/RecordingVideoDriver.h"

#include "SEngineCreationParameters.h"
#include "io/CFileSystem.h"
#include "os/Timer.h"
#include "platform/window/EglOffscreenContext.h"
#include "platform/window/GlExtensions.h"
#include "scene/CBatchBuffer.h"
#include "scene/CBatchSceneNode.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "video/COpenGLESDriver.h"
#include "video/CImage.h"
#include "video/IMaterialRenderer.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Vertices of quads appended to a batch buffer, under an identity world
// matrix (copied) or a turned one (transformed).
void BM_BatchBufferAppend(benchmark::State& state)
{
    testsupport::RecordingVideoDriver driver;
    if (state.range(0)) {
        core::matrix4 world;
        world.setRotationDegrees(core::vector3df(10, 20, 30));
        world.setTranslation(core::vector3df(5, 6, 7));
        driver.setTransform(video::ETS_WORLD, world);
    }
    scene::CBatchBuffer buffer(&driver);
    buffer.commitMaterialChanges(video::EVA_POSITION | video::EVA_NORMAL | video::EVA_COLOR | video::EVA_TEXCOORD0);
    buffer.setVertexBuffer(nullptr, 4096 * buffer.getVertexSize(), true, false);
    buffer.setIndexBuffer(nullptr, 6144 * 2, true, false);

    std::vector<video::S3DVertex> quad(4);
    for (u32 i = 0; i < 4; ++i)
        quad[i] = video::S3DVertex(core::vector3df(f32(i & 1), f32(i >> 1), 0), core::vector3df(0, 0, 1),
                                   video::SColor(255, 255, 255, 255), core::vector2df(f32(i & 1), f32(i >> 1)));
    video::S3DVertexComponentArrays arrays;
    arrays.assign(quad.data(), video::EVT_STANDARD);
    const u16 indices[6] = { 0, 1, 2, 2, 1, 3 };

    for (auto _ : state) {
        if (buffer.getFreeVertexBytes() < 4 * buffer.getVertexSize())
            buffer.clear();
        buffer.append(indices, 0, 2, scene::EPT_TRIANGLES);
        buffer.append(arrays, 0, 4);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_BatchBufferAppend)->Arg(0)->Arg(1)->ArgName("transformed");

constexpr int SceneWidth = 480;
constexpr int SceneHeight = 320;

// Runs of 64 small lit quads of one material through the public draw, the
// way props and particles reach the driver; CPU time per quad, and GL draws
// per run (must be 1: the batch merges them all).
void BM_LitQuadRun(benchmark::State& state)
{
    platform::EglOffscreenContext context;
    if (!context.create(SceneWidth, SceneHeight)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    SEngineCreationParameters params;
    params.WindowSize = core::dimension2d<s32>(SceneWidth, SceneHeight);
    params.GLLoader = platform::GlExtensions::loader();
    auto* driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
    driver->setOption(video::EDO_BATCHING, true);
    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, true);
    material.setFlag(video::EMF_COLOR_MATERIAL, false); // the diffuse colour stands for the vertex colours
    std::vector<video::S3DVertex> quad(4);
    for (u32 i = 0; i < 4; ++i)
        quad[i] = video::S3DVertex(core::vector3df(f32(i & 1), f32(i >> 1), 0), core::vector3df(0, 0, -1),
                                   video::SColor(255, 255, 255, 255), core::vector2df(f32(i & 1), f32(i >> 1)));
    const u16 indices[6] = { 0, 1, 2, 2, 1, 3 };
    constexpr u32 QuadsPerRun = 64;

    u64 drawCalls = 0;
    f64 seconds = 0.0;
    for (auto _ : state) {
        driver->beginScene();
        const auto start = std::chrono::steady_clock::now();
        for (u32 q = 0; q < QuadsPerRun; ++q) {
            driver->setMaterial(material);
            driver->drawVertexPrimitiveList(quad.data(), indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                            video::EIT_16BIT, nullptr);
        }
        driver->flush();
        const auto end = std::chrono::steady_clock::now();
        driver->endScene();
        drawCalls += driver->getDrawCallCount();
        glFinish();
        const f64 run = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(run);
        seconds += run;
    }
    state.counters["draw_calls_per_run"] = f64(drawCalls) / f64(state.iterations());
    state.counters["cpu_ns_per_quad"] = seconds * 1e9 / f64(state.iterations() * QuadsPerRun);
    driver->drop();
}
BENCHMARK(BM_LitQuadRun)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr u32 NodeCount = 1000;
constexpr u32 TextureCount = 4;

// A GL driver over an offscreen context with a grid of 1,000 quads in four
// textures, each culled against the view, optionally compiled into a batched
// node (which culls its segments the same way).
class BatchScene
{
public:
    explicit BatchScene(bool compiled)
    {
        Valid = Context.create(SceneWidth, SceneHeight);
        if (!Valid)
            return;
        SEngineCreationParameters params;
        params.WindowSize = core::dimension2d<s32>(SceneWidth, SceneHeight);
        params.GLLoader = platform::GlExtensions::loader();
        params.Stencilbuffer = true;
        Driver = static_cast<video::COpenGLESDriver*>(video::createOpenGLES1Driver(params, nullptr, nullptr));
        FileSystem = new io::CFileSystem;
        Manager = new scene::CSceneManager(Driver, FileSystem, nullptr);
        Camera = Manager->addCameraSceneNode();
        Camera->setFarValue(400.0f);
        scene::ISceneNode* group = new scene::CEmptySceneNode(-1);
        Manager->getRootSceneNode()->addChild(group);
        group->drop();

        video::ITexture* textures[TextureCount];
        for (u32 t = 0; t < TextureCount; ++t) {
            video::CImage* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
            image->fill(video::SColor(255, 60 * t, 255 - 60 * t, 128));
            textures[t] = Driver->addTexture(("tile" + std::to_string(t)).c_str(), image);
            image->drop();
        }
        // 40 x 25 quads over a 200 x 125 area, textures mixed so that
        // neighbours differ.
        for (u32 i = 0; i < NodeCount; ++i) {
            auto* quad = new testsupport::QuadSceneNode(f32(i % 40) * 5.0f, f32(i / 40) * 5.0f, 0.0f,
                                                        video::SColor(255, 255, 255, 255), video::EMT_SOLID,
                                                        textures[(i * 7) % TextureCount]);
            quad->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
            group->addChild(quad);
            quad->drop();
        }
        if (compiled) {
            auto* batched = new scene::CBatchSceneNode<scene::SBoundedSegment>(-1, nullptr, false);
            Manager->getRootSceneNode()->addChild(batched);
            batched->drop();
            batched->compile(group, false, 65535 * 36, 65535 * 6);
            group->setVisible(false);
        }
    }
    ~BatchScene()
    {
        if (!Valid)
            return;
        Manager->drop();
        FileSystem->drop();
        Driver->drop();
    }

    bool isValid() const { return Valid; }

    // One frame with the camera at a point of its sweep across the grid;
    // returns the CPU time spent in the engine, in seconds.
    double drawFrame(u32 frame)
    {
        const f32 x = 100.0f + 90.0f * std::sin(f32(frame) * 0.05f);
        Camera->setPosition(core::vector3df(x, 62.0f, -40.0f));
        Camera->setTarget(core::vector3df(x, 62.0f, 0.0f));
        ++os::Timer::TickCount;
        const auto start = std::chrono::steady_clock::now();
        Manager->update(16.0f);
        Driver->beginScene();
        Driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        Manager->drawAll();
        Driver->endScene();
        const auto end = std::chrono::steady_clock::now();
        glFinish();
        return std::chrono::duration<double>(end - start).count();
    }
    u32 drawCalls() const { return Driver->getDrawCallCount(); }

private:
    platform::EglOffscreenContext Context;
    bool Valid = false;
    video::COpenGLESDriver* Driver = nullptr;
    io::CFileSystem* FileSystem = nullptr;
    scene::CSceneManager* Manager = nullptr;
    scene::ICameraSceneNode* Camera = nullptr;
};

void BM_SweepingCamera(benchmark::State& state)
{
    BatchScene scene(state.range(0) != 0);
    if (!scene.isValid()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    u32 frame = 0;
    u64 drawCalls = 0;
    for (auto _ : state) {
        state.SetIterationTime(scene.drawFrame(frame++));
        drawCalls += scene.drawCalls();
    }
    state.counters["draw_calls_per_frame"] = f64(drawCalls) / f64(state.iterations());
}
BENCHMARK(BM_SweepingCamera)->Arg(0)->Arg(1)->ArgName("compiled")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
