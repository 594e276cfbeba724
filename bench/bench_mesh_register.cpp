// One frame of 2,000 scene-file mesh nodes of three buffers each (6,000
// render-list entries): registered buffer by buffer, sorted and drawn on the
// null driver. Goal: the cost per buffer within 2x the cost per entry of
// plain nodes that register the same entries with the same manager and
// driver (the render-lists benchmark's figure), and no allocation in a
// steady frame.

#include "HeapCounter.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFileManager.h"
#include "io/CFileSystem.h"
#include "io/IReadFile.h"
#include "packkit/BdaeWriter.h"
#include "scene/CSceneManager.h"
#include "video/CNullDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace engine;

namespace {

constexpr u32 NodeCount = 2000;
constexpr u32 BuffersPerNode = 3;

// Registers three solid entries, as a mesh node of three buffers would.
class PlainNode : public scene::ISceneNode
{
public:
    explicit PlainNode(const video::SMaterial* materials) : ISceneNode(-1), m_materials(materials)
    {
        setAutomaticCulling(scene::EAC_OFF);
    }
    void OnRegisterSceneNode() override
    {
        for (u32 i = 0; i < BuffersPerNode; ++i)
            getSceneManager()->registerNodeForRendering(this, &m_materials[i % 2], nullptr, scene::ESNRP_SOLID);
    }
    void render(void*) override { benchmark::DoNotOptimize(this); }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }

private:
    const video::SMaterial* m_materials;
    core::aabbox3df m_box;
};

// NodeCount nodes on a grid, each showing geometry "g" (three triangle
// buffers) with materials 0, 1, 0.
std::vector<u8> meshScene()
{
    using namespace packkit::bdae;
    Geometry geometry("g");
    std::vector<float> positions;
    for (u32 b = 0; b < BuffersPerNode; ++b) {
        MeshBuffer buffer;
        buffer.indices = { uint16_t(3 * b), uint16_t(3 * b + 1), uint16_t(3 * b + 2) };
        buffer.firstVertex = int16_t(3 * b);
        buffer.lastVertex = int16_t(3 * b + 2);
        geometry.buffers.push_back(buffer);
        positions.insert(positions.end(), { 0, 0, 0, 1, 0, 0, 0, 1, 0 });
    }
    geometry.streams = { floatStream(positions) };
    const float box[6] = { 0, 0, 0, 1, 1, 0 };
    std::copy(box, box + 6, geometry.box);
    Scene scene;
    scene.geometries = { geometry };
    // Two materials that differ, as the plain nodes' two do.
    Effect shiny("shiny");
    shiny.shininess = 8;
    scene.effects = { Effect("e"), shiny };
    scene.materials = { Material("a", 0), Material("b", 1) };
    VisualScene visual{ "vs", "visual", {} };
    for (u32 i = 0; i < NodeCount; ++i) {
        Node node;
        node.id = "n" + std::to_string(i);
        node.position[0] = float(i % 50) - 25;
        node.position[1] = float(i / 50) - 20;
        Instance instance;
        instance.url = "#g";
        instance.bindings = { Binding{ "", "", 0 }, Binding{ "", "", 1 }, Binding{ "", "", 0 } };
        node.instances = { instance };
        visual.nodes.push_back(node);
    }
    scene.visualScenes = { visual };
    scene.sceneInstances = { "#vs" };
    return packkit::BdaeWriter::write(scene);
}

struct Frame
{
    Frame()
    {
        fs = new io::CFileSystem;
        driver = video::createNullDriver(fs, core::dimension2d<s32>(480, 320));
        smgr = new scene::CSceneManager(driver, fs, nullptr);
        smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -60), core::vector3df(0, 0, 0));
    }
    ~Frame()
    {
        smgr->drop();
        driver->drop();
        fs->drop();
    }
    // Draws one frame; the first sizes the lists.
    void draw() { smgr->drawAll(); }
    io::IFileSystem* fs;
    video::IVideoDriver* driver;
    scene::CSceneManager* smgr;
};

double secondsOf(Frame& frame)
{
    const auto start = std::chrono::steady_clock::now();
    frame.draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MeshNodesRegisterSortDraw(benchmark::State& state)
{
    collada::CResFileManager cache(nullptr);
    std::vector<u8> bytes = meshScene();
    io::IReadFile* file = io::createMemoryReadFile(bytes.data(), s32(bytes.size()), "meshes.bdae", false);
    scene::ISceneNode* scene = collada::CColladaDatabase::constructScene(file, false);
    file->drop();
    if (!scene)
        std::abort();
    Frame meshes;
    meshes.smgr->getRootSceneNode()->addChild(scene);
    scene->drop();

    Frame plain;
    video::SMaterial materials[2];
    materials[1].setMaterialType(video::EMT_LIGHTMAP);
    for (u32 i = 0; i < NodeCount; ++i) {
        PlainNode* node = new PlainNode(materials);
        plain.smgr->getRootSceneNode()->addChild(node);
        node->drop();
    }
    meshes.smgr->update(0.0f);
    plain.smgr->update(0.0f);
    meshes.draw();
    plain.draw();

    double meshSeconds = 0, plainSeconds = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::heapAllocations();
        meshSeconds += secondsOf(meshes);
        allocations += benchsupport::heapAllocations() - before;
        plainSeconds += secondsOf(plain);
    }
    const double entries = double(NodeCount * BuffersPerNode) * double(state.iterations());
    state.counters["ns_per_buffer"] = 1e9 * meshSeconds / entries;
    state.counters["ns_per_plain_entry"] = 1e9 * plainSeconds / entries;
    state.counters["ratio_to_plain"] = meshSeconds / plainSeconds;
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_MeshNodesRegisterSortDraw)->Unit(benchmark::kMillisecond);

} // namespace
