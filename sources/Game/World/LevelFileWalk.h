#pragma once
// Walks the records of a level file (".gmap"), big-endian: a record count,
// then records of a 32-bit size (the bytes after it), a 32-bit kind and a
// body. Readers peek each record's kind and read the bodies they want; the
// walk then moves on by the record's size, so readers may stop anywhere in
// a record and records may carry more than their readers know.
//
// A record size that is negative, runs past the file or is too short to hold
// a kind ends the walk with a logged error, and no read ever leaves the file.
// Nothing follows the last record: bytes after it are logged once the walk
// has taken it. A placed object (kind 0) whose fields run past its record is
// refused with a logged error and the walk goes on at the next record.
// Every line numbers records from 1.
//
//     LevelFileWalk walk(file, "start.gmap");
//     while (walk.Next())
//         if (walk.PeekKind() == LevelFileWalk::KIND_PLACED_OBJECT && walk.ReadPlacedObject(object)) ...

#include "IO/DataStream/DataStream.h"
#include "core/vector3d.h"

#include <cstdint>
#include <string>

class LevelFileWalk
{
public:
    enum Kind
    {
        KIND_PLACED_OBJECT = 0,
        KIND_TRIGGER_OBJECT = 6,
    };

    // Kind 0: a placed object. The file stores 16.16 fixed-point values:
    // the position, then the angles (degrees) about y, z and x.
    struct PlacedObject
    {
        std::string name;
        engine::core::vector3df position;
        // (x, y, z) = the file's (a3, a1, a2).
        engine::core::vector3df angles;
        int32_t unused[3] = {};
    };

    // `file` holds the whole level file; `fileName` names it in errors.
    LevelFileWalk(Stream& file, const char* fileName);

    // Moves to the next record; false at the end of the walk.
    bool Next();
    // The current record's kind without reading it; -1 before the first
    // record.
    int32_t PeekKind();
    // Reads the current record as a placed object; false (logged) when it is
    // not one or its fields run past it.
    bool ReadPlacedObject(PlacedObject& object);
    // The stream at the current record's kind, for readers of other kinds.
    // They must not read past RecordEnd().
    DataStream& GetStream() { return m_in; }
    int RecordEnd() const { return m_recordEnd; }
    // The current record's number, from 1, as every line of the walk and
    // its readers gives it.
    int RecordNumber() const { return m_index; }
    const char* GetFileName() const { return m_fileName; }

private:
    // Ends the walk with a logged error about the whole file.
    void Stop(const char* why);
    // Ends the walk with a logged error about the record after the current one.
    void StopAtNextRecord(const char* why);
    // Ends the walk after its last record.
    void Finish();
    // Why a record of `size` bytes, read just now, cannot be walked; null
    // when it can.
    const char* SizeFault(int32_t size);

    DataStream m_in;
    const char* m_fileName;
    bool m_ended = false;
    int32_t m_count = 0;
    int32_t m_index = 0;
    int m_recordStart = 0;
    int m_recordEnd = 0;
};
