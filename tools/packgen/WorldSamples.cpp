// The level's world files: the world list "skateworld.array" of two areas,
// the skate park and the hills around it, their descriptors, and the level
// file that holds respawn points and the park's gate, a trigger object of
// the park. The skater starts at "start_01" of "park.gmap". The scenes are
// the level-scene family's, the animated scenes and the gate's model the
// animated objects', the sky the world effects' one.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/AreaDescriptorWriter.h"
#include "packkit/LevelFileWriter.h"
#include "packkit/WorldListWriter.h"

#include <string>
#include <vector>

namespace {

struct Area
{
    const char* file;
    const char* name; // the role tags are searched in it
    const char* spaceType; // "OPEN_SPACE", "CONFINED_SPACE" or empty
    const char* label;
    bool alwaysLoaded;
    const char* triggerLevel; // the level file holding its trigger objects, or empty
    const char* collisionScene; // descriptor text 13, or empty
    const char* infoScene; // descriptor text 9 (information scene 2), or empty
    const char* batchScene; // text 5
    const char* staticScene; // text 17
    const char* lowResolutionScene; // text 18
    const char* animatedScene; // text 7
    const char* freeRideScene; // text 6
};

// At most 15 characters for name, space type and label. The hills are the
// background ("BGND"): the skater is there when no other area holds it.
const Area kAreas[] = {
    { "park.array", "PARK", "OPEN_SPACE", "Skate park", false, "./start.gmap", "./park_collision.bdae",
      "./park_info.bdae", "./park_batch.bdae", "./park_static.bdae", "./park_lowres.bdae", "./park_anim.bdae",
      "./park_anim_freeride.bdae" },
    { "park_bg.array", "BGND_hills", "OPEN_SPACE", "Hills", true, "", "./park_bg_collision.bdae", "",
      "./park_bg_batch.bdae", "", "", "", "" },
};

constexpr char kTriggerLevel[] = "start.gmap";
constexpr char kStartLevel[] = "./park.gmap";
constexpr char kStartName[] = "start_01";

std::vector<uint8_t> WorldList()
{
    packkit::WorldListWriter list;
    for (const Area& area : kAreas)
        list.areaFiles.push_back(std::string("./") + area.file);
    list.skyFile = "./park_sky.bdae";
    list.startName = kStartName;
    list.startLevel = kStartLevel;
    return list.bytes();
}

std::vector<uint8_t> Descriptor(const Area& area)
{
    packkit::AreaDescriptorWriter descriptor;
    descriptor.integer(1, area.alwaysLoaded ? 1 : 0);
    descriptor.text(1, area.name).text(2, area.spaceType).text(8, area.triggerLevel).text(9, area.infoScene);
    descriptor.text(10, area.label).text(13, area.collisionScene);
    descriptor.text(5, area.batchScene).text(17, area.staticScene).text(18, area.lowResolutionScene);
    descriptor.text(7, area.animatedScene).text(6, area.freeRideScene);
    return descriptor.bytes();
}

// A gate across the street below the start, opening as the skater rides
// through its 120-unit box and shutting behind it.
packkit::LevelFileWriter::TriggerObject ParkGate()
{
    packkit::LevelFileWriter::TriggerObject gate;
    gate.name = "park_gate";
    gate.animationFile = gate.modelFile = "./park_gate.bdae";
    gate.position[0] = 300, gate.position[1] = 100, gate.position[2] = -150;
    gate.enterAnimation = "gate_open", gate.exitAnimation = "gate_close", gate.idleAnimation = "gate_idle";
    gate.cornerA[0] = 240, gate.cornerA[1] = 40, gate.cornerA[2] = -210;
    gate.cornerB[0] = 360, gate.cornerB[1] = 160, gate.cornerB[2] = -90;
    return gate;
}

// A start facing down the street, two respawn points and the gate.
std::vector<uint8_t> StartLevel()
{
    packkit::LevelFileWriter level;
    level.placedObject({ "skater_start", { 0.0f, 120.0f, 0.0f }, { 180.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "respawn_lombard", { 400.0f, 80.0f, -250.0f }, { 90.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "respawn_plaza", { -600.0f, 10.0f, 300.0f }, { 0.0f, 0.0f, 0.0f }, {} });
    level.triggerObject(ParkGate());
    return level.bytes();
}

} // namespace

void WriteWorldSamples(PackFolder& pack)
{
    pack.add("skateworld.array", WorldList());
    for (const Area& area : kAreas)
        pack.add(area.file, Descriptor(area));
    pack.add(kTriggerLevel, StartLevel());
}
