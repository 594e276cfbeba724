#pragma once
// Points the skater is put back at, read from the placed objects of level
// files: position and rotation angles (degrees, x, y, z) as the files give
// them. A challenge's spawn also carries its id.

#include "core/vector3d.h"

#include <string_view>

struct PlacedSpawn
{
    engine::core::vector3df position{ 0.0f, 0.0f, 0.0f };
    engine::core::vector3df rotation{ 0.0f, 0.0f, 0.0f };
};

struct SpawnRecord
{
    // -1 while the entry is empty.
    int challengeId = -1;
    engine::core::vector3df position{ 0.0f, 0.0f, 0.0f };
    engine::core::vector3df rotation{ 0.0f, 0.0f, 0.0f };
};

class SpawnRecordFile
{
public:
    using Visit = void (*)(std::string_view name, const PlacedSpawn& spawn);

    // Calls visit for each placed object of the level file, in file order;
    // a null name, a missing or an empty file give nothing; a damaged one
    // is logged by the walk and gives what it could read.
    static void ForEachPlacedObject(const char* levelFile, Visit visit);
    // The table index after `keyword` in name ("challengeid=3" gives 3);
    // -1 without the keyword. An index outside 0 to count - 1 is logged
    // and gives -1.
    static int IndexAfter(std::string_view name, std::string_view keyword, int count);
};
