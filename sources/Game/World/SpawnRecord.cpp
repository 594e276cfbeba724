/*
 * Walks a level file and hands the name and pose of each placed object to a callback, and turns
 * the number behind a keyword in such a name into a checked table index.
 */
#include "Game/World/SpawnRecord.h"

#include "Core/Logs.h"
#include "Game/World/LevelFileWalk.h"
#include "Game/World/UserPropertyText.h"
#include "IO/DataStream/ResStream.h"

void SpawnRecordFile::ForEachPlacedObject(const char* levelFile, Visit visit)
{
    if (!levelFile)
        return;
    ResStream file(levelFile, Stream::MODE_READ);
    // Levels the game lacks (the free edition's) have no spawn points.
    if (file.Remaining() <= 0)
        return;
    LevelFileWalk walk(file, levelFile);
    // One object is reused for all records, so a visitor that wants to keep a name must copy it.
    LevelFileWalk::PlacedObject object;
    while (walk.Next())
        if (walk.PeekKind() == LevelFileWalk::KIND_PLACED_OBJECT && walk.ReadPlacedObject(object))
            visit(object.name, PlacedSpawn{ object.position, object.angles });
}

int SpawnRecordFile::IndexAfter(std::string_view name, std::string_view keyword, int count)
{
    const size_t at = name.find(keyword);
    if (at == std::string_view::npos)
        return -1;
    // With a count of 4, a 3 after the keyword is returned and a 4 is logged and gives -1. Text
    // without digits reads as 0, so a bare keyword selects entry 0.
    const int index = UserPropertyText::Number(name.substr(at + keyword.size()));
    if (index >= 0 && index < count)
        return index;
    Logs::warningf("the spawn point \"%.*s\" names %.*s%d, outside 0 to %d; it is ignored", int(name.size()),
                   name.data(), int(keyword.size()), keyword.data(), index, count - 1);
    return -1;
}
