// The world's animated objects, most of them a few coloured triangles
// whose first node drifts through the clips: the cut-scene camera
// "ANIM_CAMERA.bdae" (a "pivot" carrying the camera, the fly-over
// "cinematic01"), the NPCs' animations "ANIM_SKATER_NPC.bdae" and their
// models "CHAR_GENGUY.bdae" and "CHAR_GENGIRL.bdae" (the skater's skinned
// figure in clothes of their own), the NPC effect "fx_npc.bdae" (a ring on
// the ground and a silhouette) and its icon "fx_npc_logo.bdae" (a "!" over
// the NPC's head), the grind's sparks "FX_spark.bdae", the speed effects
// "SFX_speedEffect1.bdae" and "SFX_speedEffect2.bdae", a collectable deck
// "collect_deck.bdae", the park's gate "park_gate.bdae", whose trigger
// the start level holds, and the park's animated scenes: a waving flag
// "park_anim.bdae" and, in free ride, the places of two collectable decks
// "park_anim_freeride.bdae".

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/AnimatedModelWriter.h"
#include "packkit/BdaeWriter.h"
#include "packkit/ShapeMesh.h"
#include "packkit/SkaterFilesWriter.h"
#include "packkit/SkaterMotion.h"

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using packkit::AnimatedModelWriter;

// Objects drift slowly (10 units a second); the camera flies.
constexpr float kDrift = 0.01f;
constexpr float kFlight = 1.0f;

struct Color
{
    uint8_t red, green, blue;
};

AnimatedModelWriter Camera()
{
    AnimatedModelWriter model;
    return model.node("pivot").cameraNode("camera", "pivot", 60).clip("cinematic01", 0, 4000).slide(kFlight);
}

// The NPCs' clips on the figure's skeleton: waiting and talking breathe,
// the cheer throws the arms up.
std::vector<uint8_t> NpcAnimations()
{
    static const std::vector<std::string> kClips = { "npc_wait_idle", "npc_talk_idle", "npc_cheer_idle" };
    return packkit::BdaeWriter::write(
        packkit::SkaterMotion::Skater(kClips, [](const std::string& clip) { return clip == kClips[2] ? 1000 : 2000; }));
}

// The NPCs are the skater's figure in clothes of their own.
struct Npc
{
    const char* model;
    const char* texture;
    packkit::SkaterFigure::Look look;
};
const Npc kNpcs[] = {
    { "CHAR_GENGUY.bdae",
      "npc_genguy.tga",
      { { 60, 90, 200 }, { 70, 60, 50 }, { 40, 30, 25 }, { 200, 150, 110 }, { 240, 240, 235 } } },
    { "CHAR_GENGIRL.bdae",
      "npc_gengirl.tga",
      { { 220, 80, 150 }, { 50, 60, 110 }, { 180, 90, 40 }, { 240, 195, 160 }, { 200, 40, 60 } } },
};

namespace bdae = packkit::bdae;

// A node under `parent` showing `shape` in its own glowing colour (lit by
// itself, as the world draws without lights), its scale `rest` until an
// animation moves it.
void GlowingShape(bdae::Scene& scene, bdae::Node& parent, const std::string& name, const packkit::ShapeMesh& shape,
                  const uint8_t (&colour)[4], float rest = 1.0f)
{
    const int32_t index = int32_t(scene.materials.size());
    scene.geometries.push_back(shape.geometry(name + "_shape"));
    bdae::Effect glow(name + "_effect");
    std::copy(colour, colour + 4, glow.diffuse);
    std::copy(colour, colour + 4, glow.emission);
    scene.effects.push_back(glow);
    scene.materials.push_back(bdae::Material(name + "_material", index));
    bdae::Node node;
    node.id = node.name = name;
    bdae::Instance instance;
    instance.url = "#" + name + "_shape";
    instance.bindings = { bdae::Binding{ "", "", index } };
    node.instances = { instance };
    std::fill(node.scale, node.scale + 3, rest);
    parent.children.push_back(node);
}

// A track of the node's even scale through the keys (time, size).
bdae::Animation ScaleTrack(const std::string& node, const std::vector<std::pair<int32_t, float>>& keys)
{
    bdae::Animation scale;
    scale.target = node;
    scale.channelType = 10;
    for (const auto& [time, size] : keys) {
        scale.times.push_back(time);
        scale.values.insert(scale.values.end(), { size, size, size });
    }
    return scale;
}

// The scene of one model whose top node is `top`, with its clips.
bdae::Scene& Finished(bdae::Scene& scene, const bdae::Node& top, std::vector<bdae::Clip> clips)
{
    scene.clips = std::move(clips);
    scene.visualScenes = { bdae::VisualScene{ "model", "model", { top } } };
    scene.sceneInstances = { "#model" };
    return scene;
}

// The NPC effect that carries an NPC: a glowing ring on the ground around
// the NPC's place ("root"), which pulses in "npc_fx", shrinks away in
// "npc_fx_disapare" as the NPC is met and grows back in "npc_fx_reapare";
// and the NPC's dark silhouette, which the world shows from afar instead
// of the NPC itself.
bdae::Scene NpcEffect()
{
    bdae::Scene scene;
    bdae::Node fx;
    fx.id = fx.name = "fx";
    packkit::ShapeMesh ring, figure;
    ring.cylinder(0, { 0, 0, 1 }, { 0, 0, 3 }, 70, 70, 0, 1, 16);
    figure.cylinder(0, { 0, 0, 0 }, { 0, 0, 130 }, 20, 24, 0).ellipsoid(0, { 0, 0, 152 }, { 15, 15, 18 }, 0);
    GlowingShape(scene, fx, "root", ring, { 255, 200, 0, 255 });
    GlowingShape(scene, fx, "NPC_FX_silhouette", figure, { 30, 34, 60, 255 });
    scene.animations = { ScaleTrack("root",
                                    { { 0, 1.0f },
                                      { 1000, 1.15f },
                                      { 1999, 1.0f },
                                      { 2000, 1.0f },
                                      { 2499, 0.0f },
                                      { 2500, 0.0f },
                                      { 3000, 1.0f } }) };
    return Finished(scene, fx,
                    { bdae::Clip{ "npc_fx", 0, 2000 }, bdae::Clip{ "npc_fx_disapare", 2000, 2500 },
                      bdae::Clip{ "npc_fx_reapare", 2500, 3000 } });
}

// The NPC's icon, seen from across the park: over the NPC's head a glowing
// yellow "!" that bobs while its challenges wait ("challenge_active"), and
// a green light that bobs in its place once they are done
// ("challenge_accomplished"). Each clip scales the other's mark to nothing.
// The icon plays its whole animation once until the world picks a clip, so
// "challenge_active" comes last: the icon rests on the "!".
bdae::Scene NpcIcon()
{
    constexpr int32_t kClipMs = 1000;
    constexpr float kHeight = 230; // above the NPC's feet, over its head
    constexpr float kBob = 12;
    bdae::Scene scene;
    bdae::Node root;
    root.id = root.name = "root";
    packkit::ShapeMesh bang, light;
    bang.box(0, { 0, 0, kHeight + 30 }, { 7, 7, 24 }, 0).box(0, { 0, 0, kHeight - 6 }, { 7, 7, 7 }, 0);
    light.ellipsoid(0, { 0, 0, kHeight + 10 }, { 16, 16, 16 }, 0);
    GlowingShape(scene, root, "mark_done", light, { 80, 230, 90, 255 }, 0.0f);
    GlowingShape(scene, root, "mark_open", bang, { 255, 210, 40, 255 });
    // Each mark, by the start of the clip it shows in.
    const std::pair<const char*, int32_t> marks[] = { { "mark_done", 0 }, { "mark_open", kClipMs } };
    for (const auto& [mark, shownFrom] : marks) {
        bdae::Animation position;
        position.target = mark;
        position.channelType = 1;
        std::vector<std::pair<int32_t, float>> sizes;
        for (int32_t start : { 0, kClipMs }) {
            const float size = start == shownFrom ? 1.0f : 0.0f;
            for (int32_t t : { start, start + kClipMs / 2, start + kClipMs - 1 }) {
                position.times.push_back(t);
                position.values.insert(position.values.end(), { 0, 0, t == start + kClipMs / 2 ? kBob : 0.0f });
                sizes.push_back({ t, size });
            }
        }
        scene.animations.push_back(position);
        scene.animations.push_back(ScaleTrack(mark, sizes));
    }
    return Finished(
        scene, root,
        { bdae::Clip{ "challenge_accomplished", 0, kClipMs }, bdae::Clip{ "challenge_active", kClipMs, 2 * kClipMs } });
}

// One mesh of that size and colour playing the clip.
AnimatedModelWriter Effect(const std::string& clip, float size, Color color)
{
    AnimatedModelWriter model;
    model.meshNode("effect", "", "", size).clip(clip, 0, 1000).slide(kDrift);
    return model.color(color.red, color.green, color.blue);
}

// The grind's sparks: a dozen bright streaks that fly back off the rail and
// fall, shrinking (position and scale tracks), each on its own phase of the
// looped clip, in an additive glowing material.
bdae::Scene GrindSparks()
{
    constexpr int kSparks = 12;
    constexpr int32_t kLifeMs = 400, kStepMs = 100;
    constexpr float kGravity = -0.0015f; // units per ms squared
    bdae::Scene scene;
    packkit::ShapeMesh streak;
    streak.box(0, { 0, 0, 0 }, { 0.4f, 3, 0.4f }, 0);
    scene.geometries = { streak.geometry("spark_shape") };
    bdae::Effect glow("spark_effect");
    const uint8_t colour[4] = { 255, 220, 110, 255 };
    std::copy(colour, colour + 4, glow.diffuse);
    std::copy(colour, colour + 4, glow.emission);
    scene.effects = { glow };
    bdae::Material additive("spark_material", 0);
    additive.additive = 1;
    scene.materials = { additive };
    bdae::Node burst;
    burst.id = burst.name = "FX_spark";
    for (int k = 0; k < kSparks; ++k) {
        bdae::Node spark;
        spark.id = spark.name = "spark_" + std::to_string(k);
        bdae::Instance shape;
        shape.url = "#spark_shape";
        shape.bindings = { bdae::Binding{ "", "", 0 } };
        spark.instances = { shape };
        burst.children.push_back(spark);
        // Back along the rail, spread to the sides and up.
        const float angle = 6.2831853f * float(k) / kSparks;
        const float velocity[3] = { 0.15f * std::cos(angle), 0.35f + 0.05f * float(k % 3),
                                    0.2f + 0.1f * std::sin(angle) };
        const int32_t phase = k * kLifeMs / kSparks;
        bdae::Animation position, scale;
        position.target = scale.target = spark.id;
        position.channelType = 1;
        scale.channelType = 10;
        // Keys at every step of the clip and where the spark starts anew.
        std::vector<int32_t> times;
        for (int32_t t = 0; t <= kLifeMs; t += kStepMs)
            times.push_back(t);
        if (phase > 0)
            times.insert(times.end(), { kLifeMs - phase - 1, kLifeMs - phase });
        std::sort(times.begin(), times.end());
        for (int32_t t : times) {
            const float age = float(t == kLifeMs - phase - 1 ? kLifeMs : (t + phase) % kLifeMs);
            position.times.push_back(t);
            scale.times.push_back(t);
            position.values.insert(
                position.values.end(),
                { velocity[0] * age, velocity[1] * age, velocity[2] * age + 0.5f * kGravity * age * age });
            const float size = 1.0f - 0.8f * age / float(kLifeMs);
            scale.values.insert(scale.values.end(), { size, size, size });
        }
        scene.animations.push_back(position);
        scene.animations.push_back(scale);
    }
    scene.clips = { bdae::Clip{ "FX_spark_midle", 0, kLifeMs } };
    scene.visualScenes = { bdae::VisualScene{ "model", "model", { burst } } };
    scene.sceneInstances = { "#model" };
    return scene;
}

// Swings open over the "gate_open" clip and shut over "gate_close".
AnimatedModelWriter Gate()
{
    AnimatedModelWriter model;
    model.meshNode("gate", "", "", 120).clip("gate_idle", 0, 1000).clip("gate_open", 1000, 2000);
    return model.clip("gate_close", 2000, 3000).color(140, 90, 40).slide(kDrift);
}

// A flag on a pole by the quarter pipe, waving over the scene's own range.
AnimatedModelWriter Flag()
{
    AnimatedModelWriter model;
    model.node("flag_pole").meshNode("flag", "flag_pole", "", 80).clip("AUTO_SceneAnims_Range", 0, 2000);
    return model.color(230, 40, 40).slide(kDrift);
}

// Two places that a collectable deck hangs under in free ride.
AnimatedModelWriter FreeRidePickups()
{
    AnimatedModelWriter model;
    model.node("pickups").clip("AUTO_SceneAnims_Range", 0, 1000);
    const char* places[] = { "deck_funbox", "deck_ledge" };
    for (const char* place : places)
        model.meshNode(place, "pickups", "attach=./collect_deck.bdae\r\nanim=spin\r\npickup\r\nfreeride", 5);
    return model;
}

} // namespace

void WriteAnimatedObjectSamples(PackFolder& pack)
{
    pack.add("ANIM_CAMERA.bdae", Camera().bytes());
    pack.add("ANIM_SKATER_NPC.bdae", NpcAnimations());
    for (const Npc& npc : kNpcs)
        for (const auto& file : packkit::SkaterFilesWriter::CharacterFiles(npc.model, npc.texture, npc.look))
            pack.add(file.name, file.bytes);
    pack.add("fx_npc.bdae", packkit::BdaeWriter::write(NpcEffect()));
    pack.add("fx_npc_logo.bdae", packkit::BdaeWriter::write(NpcIcon()));
    pack.add("FX_spark.bdae", packkit::BdaeWriter::write(GrindSparks()));
    pack.add("SFX_speedEffect1.bdae", Effect("AUTO_SceneAnims_Range", 300, { 200, 220, 255 }).bytes());
    pack.add("SFX_speedEffect2.bdae", Effect("AUTO_SceneAnims_Range", 400, { 160, 200, 255 }).bytes());
    pack.add("collect_deck.bdae", Effect("spin", 40, { 230, 60, 40 }).bytes());
    pack.add("park_gate.bdae", Gate().bytes());
    pack.add("park_anim.bdae", Flag().bytes());
    pack.add("park_anim_freeride.bdae", FreeRidePickups().bytes());
}
