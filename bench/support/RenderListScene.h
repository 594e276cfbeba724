/*
 * Builds a fixed scene once and times a scene manager's whole drawAll over it. Each BenchNode
 * registers itself with the manager in OnRegisterSceneNode and does next to nothing in render,
 * which leaves mostly the manager's own work to measure. RunRenderListFrames draws one untimed
 * frame, then reads the heap counter on both sides of the timed loop. Nodes point into the scene's
 * material vector, which must therefore stay in place as long as they live.
 */
#pragma once
// The scene of the render-list benchmarks: 5,000 solid and 1,000
// transparent entries over 64 materials, one node each, scattered in front
// of a camera, on a null driver (so a frame costs the manager alone), under
// a scene manager of class Manager.

#include "HeapCounter.h"
#include "io/CFileSystem.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"
#include "video/CNullDriver.h"
#include "video/SMaterial.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace benchsupport {

constexpr engine::u32 SolidCount = 5000;
constexpr engine::u32 TransparentCount = 1000;
constexpr engine::u32 MaterialCount = 64;

class BenchNode : public engine::scene::ISceneNode
{
public:
    BenchNode(engine::scene::E_SCENE_NODE_RENDER_PASS pass, const engine::video::SMaterial* material,
              engine::s32 vertices)
        : ISceneNode(-1), m_pass(pass), m_material(material), m_vertices(vertices)
    {
        // Keeps the view test from leaving nodes out of a frame: the figures divide by all 6,000
        // entries.
        setAutomaticCulling(engine::scene::EAC_OFF);
    }
    void OnRegisterSceneNode() override
    {
        getSceneManager()->registerNodeForRendering(this, m_material, nullptr, m_pass);
    }
    void render(void*) override { benchmark::DoNotOptimize(m_vertices); }
    engine::s32 getRenderVertexCount(void*) override { return m_vertices; }
    const engine::core::aabbox3df& getBoundingBox() const override { return m_box; }

private:
    engine::scene::E_SCENE_NODE_RENDER_PASS m_pass;
    const engine::video::SMaterial* m_material;
    engine::s32 m_vertices;
    engine::core::aabbox3df m_box;
};

template <class Manager>
struct RenderListScene
{
    RenderListScene()
    {
        using namespace engine;
        fs = new io::CFileSystem;
        driver = video::createNullDriver(fs, core::dimension2d<s32>(480, 320));
        smgr = new Manager(driver, fs, nullptr);
        // Sized in full before any node is made, since nodes keep the addresses of elements and a
        // later growth would move them.
        materials.resize(MaterialCount);
        for (u32 i = 0; i < MaterialCount; ++i) {
            materials[i].setMaterialType(i % 2 ? video::EMT_SOLID : video::EMT_LIGHTMAP);
            // A shininess of its own sets each material apart: 5 is solid with shininess 5, 6 a
            // lightmap with 6.
            materials[i].setShininess(f32(i));
        }
        smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
        // A constant seed gives the same sequence at each construction, so different Manager
        // classes can be compared on one scene.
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
    ~RenderListScene()
    {
        // The manager goes first, while this scene still holds the driver and file system it was
        // given; the materials, being a member, outlast this body.
        smgr->drop();
        driver->drop();
        fs->drop();
    }
    RenderListScene(const RenderListScene&) = delete;
    RenderListScene& operator=(const RenderListScene&) = delete;

    engine::io::IFileSystem* fs;
    engine::video::IVideoDriver* driver;
    Manager* smgr;
    std::vector<engine::video::SMaterial> materials;
};

// ns per entry of a frame, and the allocations a steady frame makes.
template <class Manager>
void RunRenderListFrames(benchmark::State& state)
{
    RenderListScene<Manager> scene;
    scene.smgr->drawAll(); // the first frame sizes the lists
    const long before = heapAllocations();
    for (auto _ : state)
        scene.smgr->drawAll();
    const long allocations = heapAllocations() - before;
    const double entries = double(SolidCount + TransparentCount);
    // The rate is entries per second, and inverting it gives seconds per entry: 100 frames in 0.06
    // s are 600,000 entries, so 1e-7, or 100 ns.
    state.counters["ns_per_entry"] = benchmark::Counter(entries * double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t(entries));
}

} // namespace benchsupport
