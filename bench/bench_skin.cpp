// Skinning per frame: a buffer of 3,000 vertices with normals, two
// influences each over 40 joints, skinned into process memory the driver
// grants for the draw and given back (the joints' matrices recomputed every
// frame), beside a plain loop applying 40 matrices the same way to the same
// arrays; and a modular character of six modules. Goal: the skin within
// 1.5x the plain loop (`skin_over_plain` <= 1.5), which the arithmetic
// bounds, and no allocation per frame (the process memory comes from the
// game's 128 KiB process-buffer heap).

#include "HeapCounter.h"
#include "CProcessBufferHeap.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFileManager.h"
#include "io/IReadFile.h"
#include "packkit/BdaeWriter.h"
#include "scene/CColladaMeshSceneNode.h"
#include "scene/IColladaMesh.h"
#include "scene/ISceneNode.h"
#include "support/ProcessMemoryDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

// The strip's indices are 16 bits and its last vertex is stored as a signed 16-bit number, so a
// count above 32,768 would no longer fit.
constexpr u32 Vertices = 3000;
constexpr u32 Joints = 40;
constexpr size_t GameHeapSize = 0x20000;

using namespace packkit::bdae;

// A strip of vertices along x with normals along z, in one triangle list.
Geometry strip(const std::string& id, u32 count)
{
    std::vector<float> positions, normals;
    std::vector<uint16_t> indices;
    for (u32 v = 0; v < count; ++v) {
        positions.insert(positions.end(), { float(v) * 0.01f, float(v % 2), 0 });
        normals.insert(normals.end(), { 0, 0, 1 });
        // Each vertex that has two more after it opens a triangle, so 3,000 vertices give 2,998
        // triangles and 8,994 indices. Adding to v instead of subtracting from the unsigned count
        // keeps a count below 2 from wrapping around.
        if (v + 2 < count)
            indices.insert(indices.end(), { uint16_t(v), uint16_t(v + 1), uint16_t(v + 2) });
    }
    Geometry geometry(id);
    MeshBuffer buffer;
    // Names the normals by their place in the streams list filled below: positions are 0, normals
    // 1. Reordering that list means changing this number.
    buffer.normal = 1;
    buffer.indices = indices;
    // The last vertex is inclusive, hence 2999 for 3,000 vertices.
    buffer.lastVertex = int16_t(count - 1);
    geometry.buffers = { buffer };
    geometry.streams = { floatStream(positions), floatStream(normals) };
    return geometry;
}

// Skin id of source: vertex v follows joints v and v + 1 (of 40) with
// weights 0.6 and 0.4.
Controller skinOf(const std::string& id, const std::string& source, u32 count)
{
    Controller skin(id, 0);
    skin.source = source;
    for (u32 j = 0; j < Joints; ++j) {
        skin.joints.push_back("s" + std::to_string(j));
        // The translation sits in elements 12 to 14. Joint 7 stands at x = 7 in skeleton(), so its
        // inverse moves x by -7 and the two cancel while the joint keeps that position. Change one
        // and the other must follow.
        const float inverse[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -float(j), 0, 0, 1 };
        skin.inverseBindMatrices.insert(skin.inverseBindMatrices.end(), inverse, inverse + 16);
    }
    skin.skinWeights = { 0.6f, 0.4f };
    for (u32 v = 0; v < count; ++v) {
        skin.influenceCounts.push_back(2);
        // Influences are pairs of a joint and an index into the two shared weights, not the weight
        // itself. Vertex 39 gets 39, 0, 0, 1: joint 39 at 0.6, then joint 0 at 0.4, as the modulo
        // wraps past the last joint.
        skin.influences.insert(skin.influences.end(), { uint16_t(v % Joints), 0, uint16_t((v + 1) % Joints), 1 });
    }
    return skin;
}

// The joints are all direct children of the root, so each position is an offset from the root and
// does not add up along a chain. The sids must match the joint names that skinOf() lists, "s0" to
// "s39".
Node skeleton()
{
    Node root;
    root.id = "skeleton";
    for (u32 j = 0; j < Joints; ++j) {
        Node joint;
        joint.id = "j" + std::to_string(j);
        joint.sid = "s" + std::to_string(j);
        joint.position[0] = float(j);
        root.children.push_back(joint);
    }
    return root;
}

Instance controllerInstance(const std::string& url)
{
    Instance instance;
    instance.type = CONTROLLER;
    instance.url = url;
    instance.bindings = { Binding{ "", "", 0 } };
    return instance;
}

// One skinned strip, or a modular character of six modules of 500
// vertices each.
std::vector<u8> sceneBytes(bool modular)
{
    Scene scene;
    scene.effects = { Effect("e") };
    scene.materials = { Material("m", 0) };
    Node shown;
    shown.id = "shown";
    if (!modular) {
        scene.geometries = { strip("g", Vertices) };
        scene.controllers = { skinOf("skin", "#g", Vertices) };
        shown.instances = { controllerInstance("#skin") };
    } else {
        Instance character;
        character.type = MODULAR_SKIN;
        // Six modules of 500 vertices add up to the 3,000 of the single strip, but each brings its
        // own geometry and its own skin over the same 40 joints.
        for (int m = 0; m < 6; ++m) {
            const std::string id = std::to_string(m);
            scene.geometries.push_back(strip("g" + id, 500));
            scene.controllers.push_back(skinOf("k" + id, "#g" + id, 500));
            character.categories.push_back(Category{ "c" + id, "#k" + id, { controllerInstance("#k" + id) } });
        }
        shown.instances = { character };
    }
    scene.visualScenes = { VisualScene{ "vs", "visual", { skeleton(), shown } } };
    scene.sceneInstances = { "#vs" };
    return packkit::BdaeWriter::write(scene);
}

// Builds the scene in memory, loads it through the engine and holds it for the frames. It owns one
// reference to the scene, while mesh is a plain pointer into it and is valid only until the drop.
// The heap size is set through a free function and put back to 0 on destruction, so two of these
// should not be alive at once.
struct Character
{
    explicit Character(bool modular)
    {
        setProcessBufferHeapSize(GameHeapSize);
        const std::vector<u8> bytes = sceneBytes(modular);
        io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(bytes.data()), s32(bytes.size()),
                                                       modular ? "modular.bdae" : "skin.bdae", false);
        scene = collada::CColladaDatabase::constructScene(file, false);
        file->drop();
        if (!scene)
            std::abort();
        // frame() calls only the mesh, so the nodes' absolute transforms are worked out once here,
        // before the first skinning.
        scene->updateAbsolutePosition(true);
        auto* shown =
            dynamic_cast<scene::CColladaMeshSceneNode*>(*scene->getSceneNodeFromUID("shown")->getChildren().begin());
        if (!shown)
            std::abort();
        mesh = shown->getColladaMesh();
    }
    ~Character()
    {
        scene->drop();
        setProcessBufferHeapSize(0);
    }
    // One frame: the skeleton moved on, every buffer skinned and given back.
    void frame(u32 timeMs)
    {
        mesh->onAnimate(timeMs);
        for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
            // Bit 4 of the result decides whether the buffer has to be given back. Releasing
            // inside the loop means that one buffer's memory is returned before the next is
            // prepared, so the heap need not hold them all together.
            if (mesh->onPrepareBufferForRendering(scene::IColladaMesh::EPBS_DRAW, &driver, b) & 4)
                mesh->releaseProcessBuffer(&driver, b);
        }
    }
    // Members are destroyed after the destructor's body, so the cache and the driver still exist
    // while the scene is dropped.
    collada::CResFileManager cache{ nullptr };
    testsupport::ProcessMemoryDriver driver;
    scene::ISceneNode* scene = nullptr;
    scene::IColladaMesh* mesh = nullptr;
};

// The same weighted sum of two of 40 matrices a vertex, positions and
// normals, over arrays of the same layout.
struct PlainLoop
{
    PlainLoop() : positions(3 * Vertices), normals(3 * Vertices), out(6 * Vertices), matrices(16 * Joints)
    {
        for (u32 v = 0; v < Vertices; ++v) {
            positions[3 * v] = float(v) * 0.01f;
            normals[3 * v + 2] = 1;
        }
        for (u32 j = 0; j < Joints; ++j) {
            float* m = &matrices[16 * j];
            m[0] = m[5] = m[10] = m[15] = 1;
            // Same layout as the skin's matrices, an identity with the translation in element 12.
            m[12] = float(j);
        }
    }
    void run()
    {
        const float weights[2] = { 0.6f, 0.4f };
        for (u32 v = 0; v < Vertices; ++v) {
            const float* p = &positions[3 * v];
            const float* n = &normals[3 * v];
            float P[3] = { 0, 0, 0 }, N[3] = { 0, 0, 0 }, W = 0;
            for (u32 i = 0; i < 2; ++i) {
                const float* m = &matrices[16 * ((v + i) % Joints)];
                const float w = weights[i];
                W += w;
                for (u32 k = 0; k < 3; ++k) {
                    // Vertex 1 has x = 0.01 and follows joints 1 and 2: 0.6 * 1.01 + 0.4 * 2.01 =
                    // 1.41. The normal below leaves out element 12 + k, since a direction must not
                    // be translated.
                    P[k] += w * (p[0] * m[k] + p[1] * m[4 + k] + p[2] * m[8 + k] + m[12 + k]);
                    N[k] += w * (n[0] * m[k] + n[1] * m[4 + k] + n[2] * m[8 + k]);
                }
            }
            const float inverse = 1.0f / W;
            for (u32 k = 0; k < 3; ++k) {
                out[6 * v + k] = P[k] * inverse;
                out[6 * v + 3 + k] = N[k] * inverse;
            }
        }
        // Lets the output's address escape, so the compiler cannot drop the stores as unused.
        benchmark::DoNotOptimize(out.data());
    }
    std::vector<float> positions, normals, out, matrices;
};

template <class Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Skin and plain loop alternate within each iteration, so a slow spell of the machine tends to
// touch both sides of the ratio. The benchmark's own time covers the two together; the counters
// tell them apart. The frame before the loop keeps first-use allocations out of the count.
void BM_SkinBufferAgainstPlainLoop(benchmark::State& state)
{
    Character character(false);
    PlainLoop plain;
    character.frame(0);
    double skinSeconds = 0, plainSeconds = 0;
    long allocations = 0;
    u32 time = 0;
    for (auto _ : state) {
        const long before = benchsupport::heapAllocations();
        skinSeconds += secondsOf([&] { character.frame(time += 16); });
        // Read before the plain loop runs, so the count covers the skinned frame alone.
        allocations += benchsupport::heapAllocations() - before;
        plainSeconds += secondsOf([&] { plain.run(); });
    }
    const double frames = double(state.iterations());
    state.counters["us_per_buffer"] = 1e6 * skinSeconds / frames;
    state.counters["us_plain"] = 1e6 * plainSeconds / frames;
    // A ratio of the summed times, not a mean of per-frame ratios, so one odd frame weighs only by
    // its length.
    state.counters["skin_over_plain"] = skinSeconds / plainSeconds;
    state.counters["allocations_per_frame"] = double(allocations) / frames;
}
BENCHMARK(BM_SkinBufferAgainstPlainLoop)->Unit(benchmark::kMicrosecond);

// Has no plain loop beside it, so the benchmark's own time is that of the frame plus the two
// counter reads.
void BM_ModularCharacterOfSixModules(benchmark::State& state)
{
    Character character(true);
    character.frame(0);
    long allocations = 0;
    u32 time = 0;
    for (auto _ : state) {
        const long before = benchsupport::heapAllocations();
        character.frame(time += 16);
        allocations += benchsupport::heapAllocations() - before;
    }
    state.counters["buffers"] = double(character.mesh->getMeshBufferCount());
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_ModularCharacterOfSixModules)->Unit(benchmark::kMicrosecond);

} // namespace
