// The skate park's level scenes and its level file: the collision scene
// (a ground, a quarter pipe, a funbox, a ledge and a patch of grass, each
// under a transform node whose "P=" line tags its surface), the information
// scene (a challenge zone, a spawn zone with two respawn nodes, a grind
// rail, an area volume and an NPC's place) and "park.gmap" with the start
// and the spawn of challenge 0. Z is up; the park spans +-2000 around the
// origin.

#include "PackFolder.h"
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
    scene.node("park_area", "", { -2000, -2000, -100 }, { "area=park" })
        .mesh("park_area", { Scene::Box({ 0, 0, 0 }, { 4000, 4000, 2000 }) });
    scene.node("npc_guy", "", { -300, 300, 0 }, { "NPC=7" });
    return scene.bytes();
}

std::vector<uint8_t> ParkLevel()
{
    packkit::LevelFileWriter level;
    level.placedObject({ "start_01", { 0.0f, -1000.0f, 10.0f }, { 90.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "bowl challengeid=0", { 800.0f, 0.0f, 10.0f }, { 0.0f, 0.0f, 0.0f }, {} });
    return level.bytes();
}

} // namespace

void WriteLevelSceneSamples(PackFolder& pack)
{
    pack.add("park_collision.bdae", CollisionScene());
    pack.add("park_info.bdae", InfoScene());
    pack.add("park.gmap", ParkLevel());
}
