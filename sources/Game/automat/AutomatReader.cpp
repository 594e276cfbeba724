/*
 * Reads numbers, counts, blocks and strings, checking the bytes left before each read or
 * allocation. Each reader builds on the simpler one: a string is a block, a block starts with a
 * count, a count is a number. The first failure logs and returns false, which callers pass on.
 */
#include "Game/automat/AutomatReader.h"

#include "Core/Logs.h"
#include "IO/DataStream/DataStream.h"

bool AutomatReader::Fail(const char* what)
{
    Logs::errorf("automat \"%s\" refused: %s at byte %d", m_fileName, what, m_in.Tell());
    return false;
}

bool AutomatReader::ReadInt(engine::s32& value)
{
    if (!m_in.HasBytes(4))
        return Fail("file ends inside a number");
    value = m_in.ReadInt();
    return true;
}

bool AutomatReader::ReadCount(engine::s32& count, int minRecordSize, const char* what)
{
    if (!ReadInt(count))
        return false;
    // Multiplied in 64 bits, since a count of 1000000000 with 12-byte records would overflow 32
    // bits and could pass the check.
    if (count < 0 || !m_in.HasBytes(static_cast<engine::s64>(count) * minRecordSize))
        return Fail(what);
    return true;
}

bool AutomatReader::ReadBlock(std::vector<engine::u8>& bytes, const char* what)
{
    engine::s32 length;
    if (!ReadCount(length, 1, what))
        return false;
    bytes.resize(static_cast<size_t>(length));
    if (length > 0 && m_in.Read(bytes.data(), length) != length)
        return Fail(what);
    return true;
}

bool AutomatReader::ReadString(std::vector<char>& text, const char* what)
{
    std::vector<engine::u8> bytes;
    if (!ReadBlock(bytes, what))
        return false;
    // A string of length 0 is refused too, as it has no room for its terminator.
    if (bytes.empty() || bytes.back() != 0)
        return Fail(what);
    text.assign(bytes.begin(), bytes.end());
    return true;
}
