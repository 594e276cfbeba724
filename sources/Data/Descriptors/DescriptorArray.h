#pragma once
// A descriptor file (".gmap", ".array"): big-endian, a 32-bit record count,
// then records that each begin with the 32-bit count of their own bytes, so
// that newer files may append fields a reader skips. Record is a type with
// `void Read(DataStream&)`. A file too short for its count, and a record
// that claims more bytes than the file holds or ends before its fields, end
// the array with a logged error; bytes after the last counted record are
// named by one too, the records kept; a file that cannot be read gives an
// empty array.

#include "Core/Logs.h"
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/DataStream.h"
#include "IO/DataStream/ResStream.h"

#include <algorithm>
#include <cstdint>
#include <vector>

template <class Record>
class DescriptorArray
{
public:
    explicit DescriptorArray(const char* file)
    {
        ResStream stream(file, Stream::MODE_READ);
        if (stream.Length() == 0) {
            Logs::errorf("Can't read the descriptor \"%s\"", file);
            return;
        }
        read(stream, file);
    }

    uint32_t GetCount() const { return m_count; }
    // Null outside the array.
    const Record* Get(int i) const { return i >= 0 && static_cast<uint32_t>(i) < m_count ? &m_records[i] : nullptr; }
    Record* Get(int i) { return i >= 0 && static_cast<uint32_t>(i) < m_count ? &m_records[i] : nullptr; }

private:
    void read(BufferStream& stream, const char* file)
    {
        DataStream in(stream, DataStream::BIG);
        const int32_t count = in.ReadInt();
        if (in.IsTruncated()) {
            Logs::errorf("Descriptor \"%s\" has no record count (it is %d bytes long)", file, stream.Length());
            return;
        }
        // Every record takes at least its size field.
        m_records.reserve(std::clamp<int64_t>(count, 0, in.Remaining() / 4));
        for (int32_t i = 0; i < count && !in.IsTruncated(); ++i) {
            const int32_t size = in.ReadInt();
            uint8_t* bytes = in.HasBytes(size) ? stream.GetBytes(size) : nullptr;
            if (!bytes)
                break;
            // Each record reads from its own bytes, so that fields it lacks
            // read as missing instead of as the next record's.
            BufferStream recordBytes(Stream::MODE_READ, size, bytes);
            DataStream record(recordBytes, DataStream::BIG);
            m_records.emplace_back();
            m_records.back().Read(record);
            if (record.IsTruncated()) {
                m_records.pop_back();
                break;
            }
        }
        m_count = static_cast<uint32_t>(m_records.size());
        if (static_cast<int64_t>(m_count) != count)
            Logs::errorf("Descriptor \"%s\" truncated or corrupt: %u of %d records read", file, m_count, count);
        else
            nameBytesAfterRecords(stream, file);
    }

    // A count damaged low leaves whole records unread, which only the bytes
    // after the last counted record show; they are named, not read.
    static void nameBytesAfterRecords(BufferStream& stream, const char* file)
    {
        const int end = stream.Tell();
        if (end < stream.Length())
            Logs::errorf("Descriptor \"%s\" has bytes after its last record (its records end at byte %d of %d)", file,
                         end, stream.Length());
    }

    uint32_t m_count = 0;
    std::vector<Record> m_records;
};
