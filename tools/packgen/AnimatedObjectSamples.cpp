// The world's animated objects, each a few coloured triangles whose first
// node drifts through the clips: the cut-scene camera "ANIM_CAMERA.bdae" (a
// "pivot" carrying the camera, the fly-over "cinematic01"), the NPCs'
// animations "ANIM_SKATER_NPC.bdae" and their models "CHAR_GENGUY.bdae" and
// "CHAR_GENGIRL.bdae" (a "skater_goofy" part and hair drawn through a
// "mask"), the NPC effect "fx_npc.bdae" with its silhouette and icon
// "fx_npc_logo.bdae", the grind spark "FX_spark.bdae", the speed effects
// "SFX_speedEffect1.bdae" and "SFX_speedEffect2.bdae", a collectable deck
// "collect_deck.bdae", the park's gate "park_gate.bdae", whose trigger
// the start level holds, and the park's animated scenes: a waving flag
// "park_anim.bdae" and, in free ride, the places of two collectable decks
// "park_anim_freeride.bdae".

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/AnimatedModelWriter.h"

#include <cstdint>
#include <string>

namespace {

using packkit::AnimatedModelWriter;

// Objects drift slowly (10 units a second); the camera flies.
constexpr float kDrift = 0.01f;
constexpr float kFlight = 1.0f;

struct Color
{
    uint8_t red, green, blue;
};

// The NPCs' skeleton root: the animations and both models name it.
constexpr const char* kSkeleton = "Bip01";

AnimatedModelWriter Camera()
{
    AnimatedModelWriter model;
    return model.node("pivot").cameraNode("camera", "pivot", 60).clip("cinematic01", 0, 4000).slide(kFlight);
}

AnimatedModelWriter NpcAnimations()
{
    AnimatedModelWriter model;
    model.node(kSkeleton).clip("npc_wait_idle", 0, 2000).clip("npc_talk_idle", 2000, 4000);
    return model.clip("npc_cheer_idle", 4000, 5000).slide(kDrift);
}

// A character 180 units tall in its colour.
AnimatedModelWriter Character(Color color)
{
    AnimatedModelWriter model;
    model.node(kSkeleton).meshNode("body", kSkeleton, "", 180).meshNode("skater_goofy", kSkeleton, "", 40);
    return model.meshNode("hair", kSkeleton, "mask", 30).color(color.red, color.green, color.blue);
}

AnimatedModelWriter NpcEffect()
{
    AnimatedModelWriter model;
    model.node("fx").meshNode("root", "fx", "", 60).meshNode("NPC_FX_silhouette", "fx", "", 200);
    model.clip("npc_fx", 0, 2000).clip("npc_fx_disapare", 2000, 2500).clip("npc_fx_reapare", 2500, 3000);
    return model.color(255, 200, 0).slide(kDrift);
}

AnimatedModelWriter NpcIcon()
{
    AnimatedModelWriter model;
    model.node("logo").meshNode("root", "logo", "", 40).clip("challenge_active", 0, 1000);
    return model.clip("challenge_accomplished", 1000, 2000).color(80, 220, 80).slide(kDrift);
}

// One mesh of that size and colour playing the clip.
AnimatedModelWriter Effect(const std::string& clip, float size, Color color)
{
    AnimatedModelWriter model;
    model.meshNode("effect", "", "", size).clip(clip, 0, 1000).slide(kDrift);
    return model.color(color.red, color.green, color.blue);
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
    pack.add("ANIM_SKATER_NPC.bdae", NpcAnimations().bytes());
    pack.add("CHAR_GENGUY.bdae", Character({ 60, 90, 200 }).bytes());
    pack.add("CHAR_GENGIRL.bdae", Character({ 220, 80, 150 }).bytes());
    pack.add("fx_npc.bdae", NpcEffect().bytes());
    pack.add("fx_npc_logo.bdae", NpcIcon().bytes());
    pack.add("FX_spark.bdae", Effect("FX_spark_midle", 10, { 255, 240, 120 }).bytes());
    pack.add("SFX_speedEffect1.bdae", Effect("AUTO_SceneAnims_Range", 300, { 200, 220, 255 }).bytes());
    pack.add("SFX_speedEffect2.bdae", Effect("AUTO_SceneAnims_Range", 400, { 160, 200, 255 }).bytes());
    pack.add("collect_deck.bdae", Effect("spin", 40, { 230, 60, 40 }).bytes());
    pack.add("park_gate.bdae", Gate().bytes());
    pack.add("park_anim.bdae", Flag().bytes());
    pack.add("park_anim_freeride.bdae", FreeRidePickups().bytes());
}
