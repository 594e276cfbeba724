#pragma once
// Reads the fields of an automat file from a little-endian data stream and
// refuses, with a logged error, every count or length that the bytes left in
// the stream cannot hold, so that a malformed file never causes a huge
// allocation or a read past its end.

#include "EngineTypes.h"

#include <vector>

class DataStream;

class AutomatReader
{
public:
    // `fileName` names the file in the logged errors.
    AutomatReader(DataStream& in, const char* fileName) : m_in(in), m_fileName(fileName) { }

    bool ReadInt(engine::s32& value);
    // A count of records, each at least `minRecordSize` bytes long.
    bool ReadCount(engine::s32& count, int minRecordSize, const char* what);
    // A length word and that many bytes.
    bool ReadBlock(std::vector<engine::u8>& bytes, const char* what);
    // A string stored with its terminator.
    bool ReadString(std::vector<char>& text, const char* what);

    // Logs `what` with the file name and the position; returns false.
    bool Fail(const char* what);

private:
    DataStream& m_in;
    const char* m_fileName;
};
