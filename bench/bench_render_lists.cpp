// One frame of the scene manager's render lists: 5,000 solid and 1,000
// transparent entries registered, sorted and drawn (with a null driver, so
// the figure is the manager's own cost), and the allocations a steady-state
// frame makes, which must be none.

#include "HeapCounter.h"
#include "io/CFileSystem.h"
#include "scene/CSceneManager.h"
#include "video/CNullDriver.h"
#include "video/SMaterial.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr u32 SolidCount = 5000;
constexpr u32 TransparentCount = 1000;
constexpr u32 MaterialCount = 64;

class BenchNode : public scene::ISceneNode
{
public:
    BenchNode(scene::E_SCENE_NODE_RENDER_PASS pass, const video::SMaterial* material, s32 vertices)
        : ISceneNode(-1), m_pass(pass), m_material(material), m_vertices(vertices)
    {
        setAutomaticCulling(scene::EAC_OFF);
    }
    void OnRegisterSceneNode() override
    {
        getSceneManager()->registerNodeForRendering(this, m_material, nullptr, m_pass);
    }
    void render(void*) override { benchmark::DoNotOptimize(m_vertices); }
    s32 getRenderVertexCount(void*) override { return m_vertices; }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }

private:
    scene::E_SCENE_NODE_RENDER_PASS m_pass;
    const video::SMaterial* m_material;
    s32 m_vertices;
    core::aabbox3df m_box;
};

struct Scene
{
    Scene()
    {
        fs = new io::CFileSystem;
        driver = video::createNullDriver(fs, core::dimension2d<s32>(480, 320));
        smgr = new scene::CSceneManager(driver, fs, nullptr);
        materials.resize(MaterialCount);
        for (u32 i = 0; i < MaterialCount; ++i) {
            materials[i].setMaterialType(i % 2 ? video::EMT_SOLID : video::EMT_LIGHTMAP);
            materials[i].setShininess(f32(i));
        }
        smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
        u32 seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (u32 i = 0; i < SolidCount + TransparentCount; ++i) {
            const bool solid = i < SolidCount;
            BenchNode* node = new BenchNode(solid ? scene::ESNRP_SOLID : scene::ESNRP_TRANSPARENT,
                                            &materials[next() % MaterialCount], s32(next() % 2000));
            node->setPosition(core::vector3df(f32(next() % 200), f32(next() % 200), f32(next() % 200)));
            node->setRenderingLayer(next() % 8 == 0 ? 1 : 0);
            smgr->getRootSceneNode()->addChild(node);
            node->drop();
        }
        smgr->update(0.0f); // absolute positions
    }
    ~Scene()
    {
        smgr->drop();
        driver->drop();
        fs->drop();
    }
    io::IFileSystem* fs;
    video::IVideoDriver* driver;
    scene::CSceneManager* smgr;
    std::vector<video::SMaterial> materials;
};

void BM_RenderListsFrame(benchmark::State& state)
{
    Scene scene;
    scene.smgr->drawAll(); // the first frame sizes the lists
    const long before = benchsupport::heapAllocations();
    for (auto _ : state)
        scene.smgr->drawAll();
    const long allocations = benchsupport::heapAllocations() - before;
    const f64 entries = f64(SolidCount + TransparentCount);
    state.counters["ns_per_entry"] = benchmark::Counter(entries * f64(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] = f64(allocations) / f64(state.iterations());
    state.SetItemsProcessed(state.iterations() * s64(entries));
}
BENCHMARK(BM_RenderListsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
