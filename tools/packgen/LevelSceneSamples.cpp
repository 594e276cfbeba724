// The skate park's level scenes and its level file: the collision scene
// (a ground, a quarter pipe, a funbox, a ledge, a patch of grass, respawn
// ground, a street beside a sidewalk, a wall and a water pool, each under a
// transform node whose "P=" lines tag its surface), the information
// scene (a challenge zone, a spawn zone with two respawn nodes, a grind
// rail, an area volume, an NPC's place, challenge 1's arrow marker and
// glow, and a zone that warps back to the start) and "park.gmap" (also as
// the skater's "wonderland.gmap") with the start, the spawn of challenge 0,
// the skater's level start and its spawn point; the park's batch scene (its ground in a flat colour, two ramps,
// and two benches whose near and far pieces switch by distance under a
// "parentlod" node), its static meshes (a light pole, a box marked
// "vertexalpha", two billboard trees), its low-resolution scene (one ground and the box
// "BOUNDING_BOX_LOWREZ"); and the hills around it: their collision scene
// (a ground ring and two hills) and their batch. Z is up; the park spans
// +-2000 around the origin, the hills +-6000.

#include "PackFolder.h"
#include "RideLayout.h"
#include "SampleFamilies.h"
#include "packkit/LevelFileWriter.h"
#include "packkit/WorldSceneWriter.h"

#include <cmath>
#include <vector>

namespace {

using Scene = packkit::WorldSceneWriter;

// A quarter pipe of radius 300 facing -x, in eight flat strips 400 wide.
Scene::Buffer QuarterPipe()
{
    Scene::Buffer pipe;
    constexpr int kStrips = 8;
    constexpr float kRadius = 300.0f;
    for (int i = 0; i <= kStrips; ++i) {
        const float angle = float(M_PI / 2) * float(i) / float(kStrips);
        const float x = kRadius * std::sin(angle);
        const float z = kRadius * (1.0f - std::cos(angle));
        pipe.positions.insert(pipe.positions.end(), { x, -200.0f, z, x, 200.0f, z });
    }
    for (uint16_t i = 0; i < kStrips; ++i) {
        const uint16_t a = uint16_t(2 * i);
        pipe.indices.insert(pipe.indices.end(),
                            { a, uint16_t(a + 2), uint16_t(a + 3), a, uint16_t(a + 3), uint16_t(a + 1) });
    }
    return pipe;
}

std::vector<uint8_t> CollisionScene()
{
    Scene scene;
    scene.node("node-ground", "", {}, { "P=0" }).mesh("node-ground", { Scene::Quad(-2000, -2000, 2000, 2000, 0) });
    scene.node("node-quarterpipe", "", { 1200, 0, 0 }, { "P=1" }).mesh("node-quarterpipe", { QuarterPipe() });
    scene.node("node-funbox", "", { 0, 600, 0 }, { "P=10" })
        .mesh("node-funbox", { Scene::Box({ -200, -100, 0 }, { 200, 100, 60 }) });
    scene.node("node-ledge", "", { -600, -400, 0 }, { "P=18" })
        .mesh("node-ledge", { Scene::Box({ -300, -20, 0 }, { 300, 20, 40 }) });
    scene.node("node-grass", "", { -1200, 800, 1 }, { "P=23" })
        .mesh("node-grass", { Scene::Quad(-300, -300, 300, 300, 0) });
    // Respawn ground, a street beside a raised sidewalk, and a wall.
    scene.node("node-safeground", "", { -1200, -1200, 1 }, { "P=17" })
        .mesh("node-safeground", { Scene::Quad(-400, -400, 400, 400, 0) });
    scene.node("node-street", "", { 500, -1700, 1 }, { "P=18" })
        .mesh("node-street", { Scene::Quad(-500, -200, 500, 200, 0) });
    scene.node("node-sidewalk", "", { 500, -1350, 0 }, { "P=0", "P=19" })
        .mesh("node-sidewalk", { Scene::Box({ -500, -150, 0 }, { 500, 150, 12 }) });
    scene.node("node-wall", "", { 1900, -1200, 0 }, { "P=20" })
        .mesh("node-wall", { Scene::Box({ -20, -400, 0 }, { 20, 400, 300 }) });
    // Water inside the spawn zone: a fall into it respawns the skater.
    scene.node("node-pool", "", {}, { "P=22" }).mesh("node-pool", { Scene::Quad(-1700, 1300, -1300, 1700, 2) });
    return scene.bytes();
}

std::vector<uint8_t> InfoScene()
{
    Scene scene;
    scene.node("bowl", "", { 900, -200, 0 }, { "zone=bowl", "challengeid=0" })
        .mesh("bowl", { Scene::Box({ 0, 0, 0 }, { 600, 400, 400 }) });
    scene.node("spawn_park", "", { -2000, -2000, -100 }, { "spawnzone=park" })
        .mesh("spawn_park", { Scene::Box({ 0, 0, 0 }, { 4000, 4000, 2000 }) })
        .node("respawn_centre", "spawn_park", { 2000, 2000, 100 })
        .node("respawn_ledge", "spawn_park", { 1400, 1500, 100 });
    scene.node("ledge_rail", "", { -600, -400, 40 }, { "GRIND", "METAL", "grind=1" })
        .mesh("ledge_rail", { Scene::Polyline({ { -300, 0, 0 }, { 300, 0, 0 } }) });
    // The coping along the quarter pipe's top edge.
    scene.node("pipe_coping", "", { 1500, 0, 300 }, { "LIP", "METAL" })
        .mesh("pipe_coping", { Scene::Polyline({ { 0, -200, 0 }, { 0, 200, 0 } }) });
    scene.node("park_area", "", { -2000, -2000, -100 }, { "area=park" })
        .mesh("park_area", { Scene::Box({ 0, 0, 0 }, { 4000, 4000, 2000 }) });
    scene.node("npc_guy", "", { -300, 300, 0 }, { "NPC=7" });
    // Challenge 1's markers: arrows, hidden until the challenge runs, and a
    // glow that shows while the challenge's part 1 is open.
    scene.node("challenge_arrows", "", { 300, -300, 0 }, { "arrows", "challengeid=1", "invisible" })
        .mesh("challenge_arrows", { Scene::Box({ -20, -20, 0 }, { 20, 20, 80 }) });
    scene.node("challenge_glow", "", { -600, -400, 60 }, { "challengeid=1", "glow=1" })
        .mesh("challenge_glow", { Scene::Quad(-300, -30, 300, 30, 0) });
    scene.node("warp_start", "", { 1500, 1200, 0 }, { "zone=warp_start", "warpgmap=./park.gmap", "warpname=start_01" })
        .mesh("warp_start", { Scene::Box({ 0, 0, 0 }, { 200, 200, 300 }) });
    return scene.bytes();
}

std::vector<uint8_t> ParkLevel()
{
    packkit::LevelFileWriter level;
    level.placedObject({ "start_01", { 0.0f, -1000.0f, 10.0f }, { 90.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "bowl challengeid=0", { 800.0f, 0.0f, 10.0f }, { 0.0f, 0.0f, 0.0f }, {} });
    // The skater's own level start and the point a left tutorial goes back to.
    level.placedObject({ "Skater_01_Position", { 0.0f, -1000.0f, 10.0f }, { 90.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "SpawnPoint_01_Position", { -800.0f, 0.0f, 10.0f }, { 0.0f, 0.0f, 0.0f }, {} });
    return level.bytes();
}

// A ramp of 400 x 200 rising by `height` towards +x.
Scene::Buffer Ramp(float height)
{
    Scene::Buffer ramp;
    ramp.positions = { -200, -100, 0, 200, -100, height, 200, 100, height, -200, 100, 0 };
    ramp.indices = { 0, 1, 2, 0, 2, 3 };
    return ramp;
}

std::vector<uint8_t> BatchScene()
{
    Scene scene;
    using ride_layout::kGround;
    const int32_t ground = scene.material("park_ground", kGround.red, kGround.green, kGround.blue);
    scene.node("ground").mesh("ground", { Scene::Quad(-2000, -2000, 2000, 2000, 0) }, false, ground);
    scene.node("ramp_low", "", { 600, -600, 0 }).mesh("ramp_low", { Ramp(60) });
    scene.node("ramp_high", "", { -600, 600, 0 }).mesh("ramp_high", { Ramp(150) });
    const struct
    {
        const char* name;
        Scene::Point at;
    } benches[] = { { "bench_a", { -300, -1200, 0 } }, { "bench_b", { 300, 1200, 0 } } };
    for (const auto& bench : benches) {
        const std::string name = bench.name;
        scene.node(name, "", bench.at, { "parentlod" });
        scene.node(name + "_near", name, {}, { "lod=0", "maxlod=40" })
            .mesh(name + "_near", { Scene::Box({ -100, -25, 0 }, { 100, 25, 45 }) });
        scene.node(name + "_far", name, {}, { "lod=40" }).mesh(name + "_far", { Scene::Quad(-100, -25, 100, 25, 45) });
    }
    return scene.bytes();
}

// A tree of `height` drawn as one upright quad facing -y, which the world
// turns towards the camera.
Scene::Buffer Tree(float height)
{
    Scene::Buffer tree;
    tree.positions = { -60, 0, 0, 60, 0, 0, 60, 0, height, -60, 0, height };
    tree.indices = { 0, 1, 2, 0, 2, 3 };
    return tree;
}

std::vector<uint8_t> StaticScene()
{
    Scene scene;
    scene.node("tree_a", "", { 1600, -400, 0 }, { "billboard" }).mesh("tree_a", { Tree(300) });
    scene.node("tree_b", "", { -1600, -300, 0 }, { "billboard" }).mesh("tree_b", { Tree(260) });
    scene.node("light_pole", "", { 1800, 1800, 0 }).mesh("light_pole", { Scene::Box({ -5, -5, 0 }, { 5, 5, 400 }) });
    scene.node("glass_box", "", { -1800, 1800, 0 }, { "vertexalpha" })
        .mesh("glass_box", { Scene::Box({ -50, -50, 0 }, { 50, 50, 100 }) });
    return scene.bytes();
}

std::vector<uint8_t> LowResolutionScene()
{
    Scene scene;
    scene.node("park_far", "").mesh("park_far", { Scene::Quad(-2000, -2000, 2000, 2000, 0) });
    scene.node("BOUNDING_BOX_LOWREZ", "").mesh("BOUNDING_BOX_LOWREZ", { Scene::Box({ -2000, -2000, 0 }, { 2000, 2000, 500 }) });
    return scene.bytes();
}

// A hill of `radius` rising to `height`: four slopes meeting at the top.
Scene::Buffer Hill(float radius, float height)
{
    Scene::Buffer hill;
    hill.positions = { -radius, -radius, 0, radius, -radius, 0, radius, radius, 0, -radius, radius, 0, 0, 0, height };
    hill.indices = { 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4 };
    return hill;
}

// The ground ring between the park's edge (2000) and 6000, as four quads.
std::vector<Scene::Buffer> GroundRing()
{
    return { Scene::Quad(-6000, -6000, 6000, -2000, 0), Scene::Quad(-6000, 2000, 6000, 6000, 0),
             Scene::Quad(-6000, -2000, -2000, 2000, 0), Scene::Quad(2000, -2000, 6000, 2000, 0) };
}

std::vector<uint8_t> HillsCollisionScene()
{
    Scene scene;
    scene.node("node-ring", "", {}, { "P=23" }).mesh("node-ring", GroundRing());
    scene.node("node-hill_north", "", { 0, 4000, 0 }, { "P=23" }).mesh("node-hill_north", { Hill(1500, 600) });
    scene.node("node-hill_east", "", { 4000, 0, 0 }, { "P=23" }).mesh("node-hill_east", { Hill(1200, 400) });
    return scene.bytes();
}

std::vector<uint8_t> HillsBatchScene()
{
    Scene scene;
    scene.node("ring").mesh("ring", GroundRing());
    scene.node("hill_north", "", { 0, 4000, 0 }).mesh("hill_north", { Hill(1500, 600) });
    scene.node("hill_east", "", { 4000, 0, 0 }).mesh("hill_east", { Hill(1200, 400) });
    return scene.bytes();
}

} // namespace

void WriteLevelSceneSamples(PackFolder& pack)
{
    pack.add("park_collision.bdae", CollisionScene());
    pack.add("park_info.bdae", InfoScene());
    pack.add("park.gmap", ParkLevel());
    // The level file the skater's respawns and the tutorial read.
    pack.add("wonderland.gmap", ParkLevel());
    pack.add("park_batch.bdae", BatchScene());
    pack.add("park_static.bdae", StaticScene());
    pack.add("park_lowres.bdae", LowResolutionScene());
    pack.add("park_bg_collision.bdae", HillsCollisionScene());
    pack.add("park_bg_batch.bdae", HillsBatchScene());
}
