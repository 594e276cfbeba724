#pragma once
// The placed objects (kind 0) of level files, each file read at its first
// look-up and kept, so that placing an object at a named point again, as
// every respawn and warp does, reads no file and allocates nothing. A file
// that cannot be read is not kept: the next look-up tries it again.

#include "core/vector3d.h"

#include <string>
#include <vector>

class LevelPoints
{
public:
    struct Point
    {
        std::string name;
        engine::core::vector3df position;
        // Degrees, as the level file's reader gives them.
        engine::core::vector3df angles;
    };

    // The first placed object of the level file named `name` (ignoring
    // case); null when either is null, the file cannot be read or no object
    // has the name.
    const Point* Find(const char* levelFile, const char* name);

private:
    struct File
    {
        std::string name;
        std::vector<Point> points;
    };

    const File* Read(const char* levelFile);

    std::vector<File> m_files;
};
