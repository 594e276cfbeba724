/*
 * Looks objects up by name in a cache of files: Find searches m_files, has Read walk the file on a
 * miss, then scans its points in file order. As m_files grows, a Point keeps its address because a
 * moved File keeps its vector's buffer, but a pointer to a File goes stale.
 */
#include "Game/World/LevelPoints.h"

#include "Game/World/LevelFileWalk.h"
#include "IO/DataStream/ResStream.h"

#include <strings.h>
#include <utility>

const LevelPoints::Point* LevelPoints::Find(const char* levelFile, const char* name)
{
    if (!levelFile || !name)
        return nullptr;
    const File* file = nullptr;
    for (const File& kept : m_files) {
        if (kept.name == levelFile) {
            file = &kept;
            break;
        }
    }
    if (!file)
        file = Read(levelFile);
    if (!file)
        return nullptr;
    for (const Point& point : file->points) {
        if (strcasecmp(point.name.c_str(), name) == 0)
            return &point;
    }
    return nullptr;
}

const LevelPoints::File* LevelPoints::Read(const char* levelFile)
{
    ResStream stream(levelFile, Stream::MODE_READ);
    LevelFileWalk walk(stream, levelFile);
    if (stream.Length() == 0)
        return nullptr;
    File file{ levelFile, {} };
    LevelFileWalk::PlacedObject object;
    while (walk.Next()) {
        // False covers records of other kinds as well as refused ones, and both are skipped. A
        // file without placed objects is still kept, with an empty list.
        if (walk.ReadPlacedObject(object))
            file.points.push_back({ object.name, object.position, object.angles });
    }
    m_files.push_back(std::move(file));
    return &m_files.back();
}
