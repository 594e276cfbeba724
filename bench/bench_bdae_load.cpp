// Loading scene files: a 5 MB file read, relocated and post-processed must
// cost at most 3x a memcpy of its block (target: ratio_to_memcpy <= 3), and
// building the scene of 2,000 nodes (target: under 2 ms, a frame's slack
// during level loading).

#include "collada/CColladaDatabase.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"
#include "io/IReadFile.h"
#include "scene/ISceneNode.h"
#include "packkit/BdaeWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;
using namespace packkit::bdae;

namespace {

// Geometries of 1,000 vertices each (280 of them) and a node per geometry: about 5 MB,
// with the pointer density of real files (ids, lists, streams, buffers).
std::vector<uint8_t> largeFile()
{
    Scene scene = Scene();
    VisualScene visual{ "vs", "visual", {} };
    // The pass count follows from the list the loop fills: each pass appends one geometry, so i
    // runs from 0 to 279 and is also the position of that pass's effect and material in their
    // lists.
    for (int i = 0; scene.geometries.size() < 280; ++i) {
        Geometry geometry;
        geometry.id = "g" + std::to_string(i);
        geometry.positions.assign(3000, float(i));
        // 3,000 floats and 3,000 16-bit indices make 12,000 + 6,000 = 18,000 bytes per geometry,
        // so 280 geometries give 5,040,000 bytes before ids and lists. The modulus keeps an index
        // within the 1,000 vertices.
        geometry.indices.assign(3000, uint16_t(i % 1000));
        scene.geometries.push_back(geometry);
        scene.effects.push_back(Effect{ "e" + std::to_string(i) });
        scene.materials.push_back(Material{ "m" + std::to_string(i), i, -1, -1 });
        Node node;
        node.id = "n" + std::to_string(i);
        Instance instance;
        instance.url = "#" + geometry.id;
        instance.bindings = { Binding{ "", "", i } };
        node.instances.push_back(instance);
        visual.nodes.push_back(node);
    }
    scene.visualScenes.push_back(visual);
    scene.sceneInstances.push_back("#vs");
    return packkit::BdaeWriter::write(scene);
}

// 40 groups of 49 nodes, with cameras and lights among them: 2,000 nodes.
std::vector<uint8_t> wideScene()
{
    Scene scene;
    scene.cameras.push_back(Camera{ "cam", false, 60, 1.5f, "#g0" });
    scene.lights.push_back(Light{ "light" });
    VisualScene visual{ "vs", "visual", {} };
    // Each group counts as a node too: 40 x (1 + 49) = 2,000. The first group gets the id "g0",
    // which the camera above refers to.
    for (int g = 0; g < 40; ++g) {
        Node group;
        group.id = "g" + std::to_string(g);
        for (int n = 0; n < 49; ++n) {
            Node node;
            node.id = group.id + "_" + std::to_string(n);
            // All 40 groups refer to the same one camera and one light; the other 47 children of a
            // group carry no instance.
            if (n == 0) {
                Instance camera;
                camera.type = CAMERA;
                camera.url = "#cam";
                node.instances.push_back(camera);
            } else if (n == 1) {
                Instance light;
                light.type = LIGHT;
                light.url = "#light";
                node.instances.push_back(light);
            }
            group.children.push_back(node);
        }
        visual.nodes.push_back(group);
    }
    scene.visualScenes.push_back(visual);
    scene.sceneInstances.push_back("#vs");
    return packkit::BdaeWriter::write(scene);
}

// Built on the first call and shared by both benchmarks. It is never deleted, so no destructor
// runs at exit.
collada::CResFileManager* cache()
{
    static collada::CResFileManager* instance = new collada::CResFileManager(nullptr);
    return instance;
}

// Load and copy are timed through the same function pointer call, so their ratio compares like
// with like.
double secondsOf(void (*run)(const std::vector<uint8_t>&, std::vector<uint8_t>&), const std::vector<uint8_t>& bytes,
                 std::vector<uint8_t>& scratch)
{
    const auto start = std::chrono::steady_clock::now();
    run(bytes, scratch);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void copyBlock(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& scratch)
{
    // The scratch buffer must already hold at least as many bytes as the file; nothing here
    // resizes it.
    std::memcpy(scratch.data(), bytes.data(), bytes.size());
    // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
    benchmark::ClobberMemory();
}

// The unused second parameter only fits the signature secondsOf expects. The time taken includes
// the unload and the drop as well as the load.
void loadStreamed(const std::vector<uint8_t>& bytes, std::vector<uint8_t>&)
{
    io::IReadFile* file =
        io::createMemoryReadFile(const_cast<uint8_t*>(bytes.data()), s32(bytes.size()), "large.bdae", false);
    collada::CResFile* resource = cache()->get(file, true, false);
    if (!resource || resource->getRoot()->postLoaded != 1)
        std::abort();
    cache()->unload("large.bdae", true);
    file->drop();
}

void BM_LoadLargeFile(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = largeFile();
    // Filling the buffer with zeros touches its memory before the first timed copy.
    std::vector<uint8_t> scratch(bytes.size());
    double load = 0, copy = 0;
    for (auto _ : state) {
        load += secondsOf(loadStreamed, bytes, scratch);
        copy += secondsOf(copyBlock, bytes, scratch);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
    state.counters["megabytes"] = double(bytes.size()) / (1 << 20);
    // A ratio of the summed times, so 6 ms of loading against 2 ms of copying gives 3. The
    // library's own time per iteration covers both.
    state.counters["ratio_to_memcpy"] = load / copy;
}
BENCHMARK(BM_LoadLargeFile)->Unit(benchmark::kMillisecond);

void BM_ConstructScene2000Nodes(benchmark::State& state)
{
    // Declared before the database, so the bytes outlive it.
    std::vector<uint8_t> bytes = wideScene();
    io::IReadFile* file = io::createMemoryReadFile(bytes.data(), s32(bytes.size()), "wide.bdae", false);
    const collada::CColladaDatabase database(cache()->get(file, true, true),
                                             &collada::CColladaDatabase::DefaultFactory);
    file->drop();
    for (auto _ : state) {
        scene::ISceneNode* scene = database.constructScene();
        benchmark::DoNotOptimize(scene);
        // Releasing the scene each pass keeps scenes from piling up, and its cost is part of the
        // measured time.
        scene->drop();
    }
    // A fixed number, not a measured one: the 2,000 nodes of wideScene plus one. It must change
    // together with the loops there.
    state.counters["nodes"] = 2001;
}
BENCHMARK(BM_ConstructScene2000Nodes)->Unit(benchmark::kMicrosecond);

} // namespace
