// The skate park's level scenes and its level file: the collision scene
// and the batch scene, both written from the park's one table of pieces
// (ParkLayout.h: a ground, walls, a quarter pipe, a funbox, a grind box
// on the way to the career's NPC, a ledge, two benches whose near and far
// pieces switch by distance under a "parentlod" node, stairs, a bowl,
// grass, respawn ground, a street beside a sidewalk and a water pool, and
// far off the park the walled lot the tutorial's end leaves the skater in),
// each collision piece under a transform node whose "P=" lines tag its
// surface; the information scene (the pieces' grind rails and the quarter
// pipe's coping, a challenge zone, a spawn zone with two respawn nodes, the
// area volumes (the park's and the lot's), an NPC's place and the zone that
// meets it, challenge 1's arrow marker and glow, the zones of the walls'
// openings, and a zone under the lot that warps back to the start) and
// "park.gmap" (also as the skater's "wonderland.gmap") with the start, the
// spawns of challenges 0 and 1, the skater's level start, its spawn point
// and the exits of the openings that keep the skater's speed; its static
// meshes (a light pole with its lamp head, a box marked "vertexalpha", two
// billboard trees), its low-resolution scene (one ground and the box
// "BOUNDING_BOX_LOWREZ"); and the hills around it: their collision scene
// (a ground ring and two hills) and their batch. Z is up; the park spans
// +-2000 around the origin, the hills +-6000.

#include "CareerLayout.h"
#include "PackFolder.h"
#include "ParkLayout.h"
#include "ParkTextures.h"
#include "SampleFamilies.h"
#include "packkit/LevelFileWriter.h"
#include "packkit/TgaImageFile.h"
#include "packkit/WorldSceneWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Scene = packkit::WorldSceneWriter;

using park_layout::Piece;
using park_layout::Pieces;

// Each piece's shape with its rails' bars.
std::vector<Scene::Buffer> SolidOf(const Piece& piece)
{
    std::vector<Scene::Buffer> solid = piece.shape;
    for (const Scene::Buffer& bar : park_layout::RailBars(piece))
        solid.push_back(bar);
    return solid;
}

std::vector<uint8_t> CollisionScene()
{
    Scene scene;
    for (const Piece& piece : Pieces()) {
        const std::string node = "node-" + piece.name;
        scene.node(node, "", piece.at, piece.surface).mesh(node, SolidOf(piece));
    }
    return scene.bytes();
}

// How far into its yard the zone in front of an opening reaches, and how
// high; it ends inside the yard's area.
constexpr float kZoneDepth = 140.0f;
constexpr float kZoneHeight = 300.0f;

// The zone that catches a skater riding into an opening in a wall.
void OpeningZone(Scene& scene, const park_layout::Opening& opening)
{
    const park_layout::Point inner = park_layout::InFrontOf(opening, kZoneDepth);
    const park_layout::Point outer = park_layout::InFrontOf(opening, 0);
    const float half = park_layout::kOpeningWidth / 2;
    const bool alongY = inner[0] != outer[0];
    const park_layout::Point low = { std::min(inner[0], outer[0]) - (alongY ? 0 : half),
                                     std::min(inner[1], outer[1]) - (alongY ? half : 0), outer[2] };
    const park_layout::Point high = { std::max(inner[0], outer[0]) + (alongY ? 0 : half),
                                      std::max(inner[1], outer[1]) + (alongY ? half : 0), outer[2] + kZoneHeight };
    std::vector<std::string> lines = { "zone=" + opening.zone, "warpgmap=./park.gmap", "warpname=" + opening.warpTo };
    if (opening.keepsSpeed)
        lines.push_back("donotstop");
    scene.node(opening.zone, "", { 0, 0, 0 }, lines).mesh(opening.zone, { Scene::Box(low, high) });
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
    for (const Piece& piece : Pieces())
        for (const park_layout::Rail& rail : piece.rails)
            scene.node(rail.name, "", piece.at, rail.properties).mesh(rail.name, { Scene::Polyline(rail.points) });
    scene.node("park_area", "", { -2000, -2000, -100 }, { "area=park" })
        .mesh("park_area", { Scene::Box({ 0, 0, 0 }, { 4000, 4000, 2000 }) });
    // The NPC who offers the challenges of set 1; riding into the zone
    // around it meets it.
    using namespace career_layout;
    scene.node("npc_guy", "", { kNpcX, kNpcY, 0 }, { "NPC=7", "challengeid=1" });
    scene.node("npc_guy_zone", "", { kNpcX - kNpcReach, kNpcY - kNpcReach, 0 }, { "zone=npc_guy_NPC", "challengeid=1" })
        .mesh("npc_guy_zone", { Scene::Box({ 0, 0, 0 }, { 2 * kNpcReach, 2 * kNpcReach, 300 }) });
    // Challenge 1's markers: arrows, hidden until the challenge runs, and a
    // glow that shows while the challenge's part 1 is open.
    scene.node("challenge_arrows", "", { 300, -300, 0 }, { "arrows", "challengeid=1", "invisible" })
        .mesh("challenge_arrows", { Scene::Box({ -20, -20, 0 }, { 20, 20, 80 }) });
    scene.node("challenge_glow", "", { -600, -400, 60 }, { "challengeid=1", "glow=1" })
        .mesh("challenge_glow", { Scene::Quad(-300, -30, 300, 30, 0) });
    for (const park_layout::Opening& opening : park_layout::Openings())
        OpeningZone(scene, opening);
    // The lot the tutorial's end puts the skater in belongs to the park
    // too, and a skater who falls off its ground or the ground beyond its
    // gate falls into a zone that warps him back to the park's start.
    const park_layout::Yard& lot = park_layout::kLot;
    const float reach = lot.half + park_layout::kBeyondTheLot + 300;
    const Scene::Point corner = { lot.middle[0] - reach, lot.middle[1] - reach, lot.middle[2] - 2000 };
    scene.node("tutorial_end_area", "", corner, { "area=park" })
        .mesh("tutorial_end_area", { Scene::Box({ 0, 0, 0 }, { 2 * reach, 2 * reach, 2500 }) });
    scene
        .node("warp_tutorial_end", "", corner,
              { "zone=warp_tutorial_end", "warpgmap=./park.gmap", "warpname=start_01" })
        .mesh("warp_tutorial_end", { Scene::Box({ 0, 0, 0 }, { 2 * reach, 2 * reach, 1900 }) });
    return scene.bytes();
}

// How far into the park a zone that keeps the skater's speed lets him
// out: past the zone in front of the opening he comes out of.
constexpr float kTunnelExit = 200.0f;

// Whether a zone that keeps the skater's speed lets him out of the
// opening: at its exit, "<its zone>_exit".
bool LetsOutOf(const park_layout::Opening& opening)
{
    const std::vector<park_layout::Opening>& openings = park_layout::Openings();
    return std::any_of(openings.begin(), openings.end(), [&opening](const park_layout::Opening& way) {
        return way.keepsSpeed && way.warpTo == opening.zone + "_exit";
    });
}

std::vector<uint8_t> ParkLevel()
{
    using park_layout::kStart;
    using park_layout::kTeleportSpawn;
    packkit::LevelFileWriter level;
    level.placedObject({ "start_01", { kStart[0], kStart[1], kStart[2] }, { 90.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "bowl challengeid=0", { 800.0f, 0.0f, 10.0f }, { 0.0f, 0.0f, 0.0f }, {} });
    // The score challenge starts at the park's start, facing the funbox.
    level.placedObject({ "start challengeid=1", { kStart[0], kStart[1], kStart[2] }, { 90.0f, 0.0f, 0.0f }, {} });
    // The skater's own level start and the point a left tutorial (and the
    // HUD map's teleport) goes to.
    level.placedObject({ "Skater_01_Position", { kStart[0], kStart[1], kStart[2] }, { 90.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "SpawnPoint_01_Position",
                         { kTeleportSpawn[0], kTeleportSpawn[1], kTeleportSpawn[2] },
                         { 0.0f, 0.0f, 0.0f },
                         {} });
    // Where each tunnel mouth, and the west wall's way out for a skater
    // from the lot's gate, lets him out, riding into the park.
    for (const park_layout::Opening& mouth : park_layout::Openings()) {
        if (!LetsOutOf(mouth))
            continue;
        const park_layout::Point at = park_layout::InFrontOf(mouth, kTunnelExit);
        // The heading is the file's third angle.
        level.placedObject(
            { mouth.zone + "_exit", { at[0], at[1], 10.0f }, { 0, 0, park_layout::HeadingInto(mouth) }, {} });
    }
    return level.bytes();
}

// A texture repeats every 256 units (a slab of the ground, four planks).
constexpr float kTextureRepeat = 256.0f;
// The ground shows its texture as it is; the pieces on it are lit over a
// dimmer glow, so their faces part.
constexpr uint8_t kGroundGlow = 255;
constexpr uint8_t kPieceGlow = 170;

// Each buffer textured.
std::vector<Scene::Buffer> Textured(const std::vector<Scene::Buffer>& buffers)
{
    std::vector<Scene::Buffer> textured;
    for (const Scene::Buffer& buffer : buffers)
        textured.push_back(park_layout::Textured(buffer, kTextureRepeat));
    return textured;
}

// The quad over a buffer's extent in x and y at its highest point.
Scene::Buffer TopOf(const Scene::Buffer& buffer)
{
    float low[3] = { buffer.positions[0], buffer.positions[1], buffer.positions[2] };
    float high[3] = { low[0], low[1], low[2] };
    for (size_t i = 0; i < buffer.positions.size(); ++i) {
        low[i % 3] = std::min(low[i % 3], buffer.positions[i]);
        high[i % 3] = std::max(high[i % 3], buffer.positions[i]);
    }
    return Scene::Quad(low[0], low[1], high[0], high[1], high[2]);
}

std::vector<uint8_t> BatchScene()
{
    Scene scene;
    std::vector<int32_t> materials;
    for (park_layout::Finish finish : park_textures::Finishes())
        materials.push_back(scene.texture(park_textures::FileOf(finish), park_textures::FileOf(finish),
                                          finish == park_layout::Finish::Ground ? kGroundGlow : kPieceGlow));
    const int32_t metal = materials[size_t(park_layout::Finish::Metal)];
    for (const Piece& piece : Pieces()) {
        const int32_t material = materials[size_t(piece.finish)];
        const std::vector<Scene::Buffer> bars = park_layout::RailBars(piece);
        if (!piece.farTop) {
            scene.node(piece.name, "", piece.at).mesh(piece.name, Textured(piece.shape), false, material);
            if (!bars.empty())
                scene.mesh(piece.name, Textured(bars), false, metal);
            continue;
        }
        // Near: the piece and its bars; far: only the piece's top.
        const std::string near = piece.name + "_near", far = piece.name + "_far";
        scene.node(piece.name, "", piece.at, { "parentlod" });
        scene.node(near, piece.name, {}, { "lod=0", "maxlod=40" }).mesh(near, Textured(piece.shape), false, material);
        if (!bars.empty())
            scene.mesh(near, Textured(bars), false, metal);
        scene.node(far, piece.name, {}, { "lod=40" })
            .mesh(far, Textured({ TopOf(piece.shape.front()) }), false, material);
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
    // The pole and the glass kiosk take the park's own finishes, so neither
    // stands as a bare white shape in the corner of a ride's view.
    const auto finish = [&scene](park_layout::Finish which) {
        return scene.texture(park_textures::FileOf(which), park_textures::FileOf(which), kPieceGlow);
    };
    // The light pole: a grey steel post with an arm at its top that holds
    // a lamp head, its glass lit underneath.
    scene.node("light_pole", "", { 1800, 1800, 0 })
        .mesh("light_pole",
              Textured({ Scene::Box({ -5, -5, 0 }, { 5, 5, 400 }), Scene::Box({ -5, -4, 392 }, { 60, 4, 400 }),
                         Scene::Box({ 36, -14, 384 }, { 84, 14, 398 }) }),
              false, finish(park_layout::Finish::Steel))
        .mesh("light_pole", Textured({ Scene::Box({ 40, -10, 376 }, { 80, 10, 384 }) }), false,
              scene.texture(park_textures::FileOf(park_layout::Finish::Lamp),
                            park_textures::FileOf(park_layout::Finish::Lamp), kGroundGlow));
    scene.node("glass_box", "", { -1800, 1800, 0 }, { "vertexalpha" })
        .mesh("glass_box", Textured({ Scene::Box({ -50, -50, 0 }, { 50, 50, 100 }) }), false,
              finish(park_layout::Finish::Water));
    return scene.bytes();
}

std::vector<uint8_t> LowResolutionScene()
{
    Scene scene;
    scene.node("park_far", "").mesh("park_far", { Scene::Quad(-2000, -2000, 2000, 2000, 0) });
    scene.node("BOUNDING_BOX_LOWREZ", "")
        .mesh("BOUNDING_BOX_LOWREZ", { Scene::Box({ -2000, -2000, 0 }, { 2000, 2000, 500 }) });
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

// Grass, as the park's openings show it.
std::vector<uint8_t> HillsBatchScene()
{
    Scene scene;
    const std::string grass = park_textures::FileOf(park_layout::Finish::Grass);
    const int32_t material = scene.texture(grass, grass, kPieceGlow);
    scene.node("ring").mesh("ring", Textured(GroundRing()), false, material);
    scene.node("hill_north", "", { 0, 4000, 0 }).mesh("hill_north", Textured({ Hill(1500, 600) }), false, material);
    scene.node("hill_east", "", { 4000, 0, 0 }).mesh("hill_east", Textured({ Hill(1200, 400) }), false, material);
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
    for (park_layout::Finish finish : park_textures::Finishes())
        pack.add(
            park_textures::FileOf(finish),
            packkit::TgaImageFile::encode(park_textures::kSize, park_textures::kSize, park_textures::PixelsOf(finish)));
    pack.add("park_static.bdae", StaticScene());
    pack.add("park_lowres.bdae", LowResolutionScene());
    pack.add("park_bg_collision.bdae", HillsCollisionScene());
    pack.add("park_bg_batch.bdae", HillsBatchScene());
}
