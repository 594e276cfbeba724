// The level's world files: the world list "skateworld.array", one area
// descriptor per area, and the level file that holds where the skater
// starts and where it comes back, and the park's gate, a trigger object of
// Lombard Street. Lombard Street's area names the skate park's collision
// and information scenes (the level-scene family); the other scenes are
// not named yet (an empty text is "none"). The sky is the world effects' one, the gate's model the
// animated objects'.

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
};

// At most 15 characters for name, space type and label.
const Area kAreas[] = {
    { "lombardst.array", "LOMBARD_ROADS", "OPEN_SPACE", "Lombard St", true, "./start.gmap", "./park_collision.bdae",
      "./park_info.bdae" },
    { "plaza.array", "PLAZA", "CONFINED_SPACE", "Plaza", false, "", "", "" },
};

constexpr char kStartLevel[] = "start.gmap";
constexpr char kStartName[] = "skater_start";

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

// The start on Lombard Street facing down the hill, two respawn points and
// the gate.
std::vector<uint8_t> StartLevel()
{
    packkit::LevelFileWriter level;
    level.placedObject({ kStartName, { 0.0f, 120.0f, 0.0f }, { 180.0f, 0.0f, 0.0f }, {} });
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
    pack.add(kStartLevel, StartLevel());
}
