/*
 * Steps through size-prefixed records by absolute position. Next checks a record's size and stores
 * where the record starts and ends; PeekKind and ReadPlacedObject seek from that stored start, so
 * they can be called again on the same record. A bad count, a bad size or the end of the records
 * sets m_ended, after which Next only returns false.
 */
#include "Game/World/LevelFileWalk.h"

#include "Core/Logs.h"

namespace {

constexpr int32_t kKindBytes = 4;

float FromFixed(int32_t value)
{
    return static_cast<float>(value) / 65536.0f;
}

} // namespace

LevelFileWalk::LevelFileWalk(Stream& file, const char* fileName) : m_in(file, DataStream::BIG), m_fileName(fileName)
{
    m_count = m_in.ReadInt();
    if (m_in.IsTruncated())
        Stop("has no record count");
    else if (m_count < 0)
        Stop("has a negative record count");
}

void LevelFileWalk::Stop(const char* why)
{
    Logs::errorf("level file \"%s\" %s", m_fileName, why);
    m_ended = true;
}

void LevelFileWalk::StopAtNextRecord(const char* why)
{
    // Next raises m_index only once a size has passed, so the faulty record is one further on:
    // with two records taken, the error names record 3.
    Logs::errorf("level file \"%s\" %s (record %d)", m_fileName, why, m_index + 1);
    m_ended = true;
}

void LevelFileWalk::Finish()
{
    m_ended = true;
    const int end = m_in.Tell();
    const int length = end + m_in.Remaining();
    if (end < length)
        Logs::errorf("level file \"%s\" has bytes after its last record (its records end at byte %d of %d)", m_fileName,
                     end, length);
}

const char* LevelFileWalk::SizeFault(int32_t size)
{
    // Truncation is tested first, because the size means nothing if its bytes were not all there.
    if (m_in.IsTruncated())
        return "ends before its last record";
    if (size < 0 || size > m_in.Remaining())
        return "has a record size outside the file";
    if (size < kKindBytes)
        return "has a record too short to hold its kind";
    return nullptr;
}

bool LevelFileWalk::Next()
{
    if (m_ended)
        return false;
    // The seek comes before the count check so that Finish measures from the end of the last
    // record, not from where a reader stopped. The first record needs no seek: the stream already
    // stands behind the count.
    if (m_index > 0)
        m_in.Seek(m_recordEnd, Stream::SEEK_FROM_START);
    if (m_index >= m_count) {
        Finish();
        return false;
    }
    const int32_t size = m_in.ReadInt();
    if (const char* fault = SizeFault(size)) {
        StopAtNextRecord(fault);
        return false;
    }
    m_recordStart = m_in.Tell();
    m_recordEnd = m_recordStart + size;
    ++m_index;
    return true;
}

int32_t LevelFileWalk::PeekKind()
{
    if (m_index == 0)
        return -1;
    m_in.Seek(m_recordStart, Stream::SEEK_FROM_START);
    return m_in.Peek4();
}

bool LevelFileWalk::ReadPlacedObject(PlacedObject& object)
{
    constexpr int kValueCount = 9;
    if (PeekKind() != KIND_PLACED_OBJECT)
        return false;
    m_in.Seek(m_recordStart + kKindBytes, Stream::SEEK_FROM_START);
    // Room left for the name after the kind, the name's length and the nine values: a 50-byte
    // record leaves 50 - 4 - 4 - 36 = 6 bytes. Below zero, the length is not even peeked and the
    // record is refused.
    const int fieldBytes = m_recordEnd - m_in.Tell() - 4 - 4 * kValueCount;
    const int32_t nameLength = fieldBytes >= 0 ? m_in.Peek4() : -1;
    if (nameLength < 0 || nameLength > fieldBytes) {
        Logs::errorf("level file \"%s\": placed object %d runs past its record", m_fileName, m_index);
        return false;
    }
    // The length was only peeked above, so this call still finds it in front of the characters.
    const std::unique_ptr<char[]> name = m_in.ReadAndAllocateString();
    int32_t values[kValueCount];
    for (int32_t& value : values)
        value = m_in.ReadInt();
    object.name = name.get();
    object.position.set(FromFixed(values[0]), FromFixed(values[1]), FromFixed(values[2]));
    object.angles.set(FromFixed(values[5]), FromFixed(values[3]), FromFixed(values[4]));
    for (int i = 0; i < 3; ++i)
        object.unused[i] = values[6 + i];
    return true;
}
