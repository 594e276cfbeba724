// The level's world files: the world list "skateworld.array", one area
// descriptor per area, and the level file that holds where the skater
// starts and where it comes back. The areas name no scene files yet (an
// empty text is "none"): the skate park's scenes come with the world
// manager, which fills these names in. The sky is the world effects' one.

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
};

// At most 15 characters for name, space type and label.
const Area kAreas[] = {
    { "lombardst.array", "LOMBARD_ROADS", "OPEN_SPACE", "Lombard St", true },
    { "plaza.array", "PLAZA", "CONFINED_SPACE", "Plaza", false },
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
    descriptor.text(1, area.name).text(2, area.spaceType).text(10, area.label);
    return descriptor.bytes();
}

// The start on Lombard Street facing down the hill, and two respawn points.
std::vector<uint8_t> StartLevel()
{
    packkit::LevelFileWriter level;
    level.placedObject({ kStartName, { 0.0f, 120.0f, 0.0f }, { 180.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "respawn_lombard", { 400.0f, 80.0f, -250.0f }, { 90.0f, 0.0f, 0.0f }, {} });
    level.placedObject({ "respawn_plaza", { -600.0f, 10.0f, 300.0f }, { 0.0f, 0.0f, 0.0f }, {} });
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
