/*
 * Reads resource packs: a header with record count and mode, a table of hash and offset pairs
 * closed by an end marker, then the bodies, each led by a stored size. Open loads and checks the
 * table once; FindRecord then turns a name into a pointer into it, which GetRecordSize and
 * ReadRecord take. Such a pointer lasts only until Close or the next Open. Reading moves the one
 * stream that all records share, so each read seeks to its record first.
 */
#include "System/COrvixResFile.h"

#include "Core/Logs.h"
#include "System/COrvixFileStream.h"

#include <zlib.h>

#include <cassert>
#include <cctype>
#include <cstring>
#include <vector>

namespace orvix {

namespace {

constexpr int kHeaderSize = 8;
constexpr int kEntrySize = 8;
constexpr int kStoredSizeField = 4;
// Deflate packs at most 1032 bytes into one, so no honest record unpacks
// to more than this many bytes per packed byte.
constexpr uint64_t kMaxInflateRatio = 1032;

// Assembled byte by byte, so neither host byte order nor alignment matters. The top byte is
// widened first because shifting 128 or more left by 24 does not fit an int.
uint32_t LittleEndian32(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

} // namespace

// Works in place and returns its argument, null included.
char* strlwr(char* text)
{
    for (char* c = text; c && *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return text;
}

COrvixResFile::COrvixResFile() = default;

COrvixResFile::~COrvixResFile()
{
    Close();
}

void COrvixResFile::Close()
{
    m_table.reset();
    m_stream.reset();
    m_count = 0;
}

// Closing drops the table, so later lookups find nothing. The name and m_refusal outlive the
// Close, and the constant false lets Open return this call directly.
bool COrvixResFile::Refuse(const char* reason)
{
    Logs::errorf("overlay: pack %.200s refused: %s", m_name.c_str(), reason);
    m_refusal = reason;
    Close();
    return false;
}

bool COrvixResFile::Open(const char* name)
{
    Close();
    m_refusal.clear();
    m_name = name ? name : "";
    m_stream = std::make_unique<COrvixFileStream>();
    if (!m_stream->Open(m_name.c_str(), COrvixRawFile::OPEN_READ))
        return Refuse("it cannot be opened");
    const int length = m_stream->GetLength();
    m_count = m_stream->ReadIntLE();
    m_mode = m_stream->ReadIntLE();
    // Tested before the table is allocated, so a damaged count cannot ask for a huge buffer. The
    // sum is 64-bit because a count near INT_MAX times 8 overflows an int. Three records need 4 x
    // 8 = 32 table bytes, so a file of at least 40.
    if (length < kHeaderSize || m_count < 0 || (static_cast<int64_t>(m_count) + 1) * kEntrySize > length - kHeaderSize)
        return Refuse("its record table does not fit the file");

    // One entry more than the count: the end marker's offset closes the last record.
    const size_t entries = static_cast<size_t>(m_count) + 1;
    std::vector<uint8_t> bytes(entries * kEntrySize);
    if (m_stream->Read(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
        return Refuse("its record table cannot be read");
    m_table.reset(new SResRecord[entries]);
    for (size_t i = 0; i < entries; ++i)
        m_table[i] = SResRecord{ LittleEndian32(&bytes[i * kEntrySize]), LittleEndian32(&bytes[i * kEntrySize + 4]) };
    if (!TableFitsFile(length))
        return Refuse("its record offsets do not ascend within the file");
    return true;
}

// Bodies lie after the table, each at least its size field long, and the
// end marker within the file: data lengths come from these offsets.
bool COrvixResFile::TableFitsFile(int length) const
{
    const uint64_t tableEnd = kHeaderSize + (static_cast<uint64_t>(m_count) + 1) * kEntrySize;
    if (m_table[0].offset < tableEnd || m_table[m_count].offset > static_cast<uint64_t>(length))
        return false;
    // With both ends bounded above, ascending neighbours keep all offsets inside the file, so they
    // also fit the int that SetPosition takes. It also keeps the subtraction in DataLength from
    // going below zero.
    for (int i = 0; i < m_count; ++i) {
        if (static_cast<uint64_t>(m_table[i].offset) + kStoredSizeField > m_table[i + 1].offset)
            return false;
    }
    return true;
}

// Case and slash direction do not matter: "A/b" and "a\b" hash alike. "ab" gives 97 x 31 + 98 =
// 3105, and longer names wrap modulo 2^32. Bytes from 0x80 up count as negative, whether or not
// the platform's char is signed.
uint32_t COrvixResFile::ComputeHash(const char* name)
{
    uint32_t hash = 0;
    for (int i = 0; name && name[i] && i < MAX_NAME_LENGTH; ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        if (c == '/')
            c = '\\';
        hash = hash * 31 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return hash;
}

const SResRecord* COrvixResFile::FindRecord(const char* name) const
{
    if (!m_table || !name)
        return nullptr;
    // ComputeHash stops at MAX_NAME_LENGTH, so a longer name would otherwise match the record of
    // its own beginning.
    if (std::strlen(name) > static_cast<size_t>(MAX_NAME_LENGTH)) {
        Logs::errorf("overlay: %.64s...: a record name is at most %d characters", name, MAX_NAME_LENGTH);
        return nullptr;
    }
    // Entries 0 to N - 1 only: the end marker's hash is no key.
    const uint32_t key = ComputeHash(name);
    // Finds the first entry whose hash is not below the key, which relies on the table ascending
    // by hash. Of equal hashes the first wins, and low reaches m_count when the key is above them
    // all. Only hashes are compared, never names.
    int low = 0, high = m_count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (m_table[mid].hash < key)
            low = mid + 1;
        else
            high = mid;
    }
    return low < m_count && m_table[low].hash == key ? &m_table[low] : nullptr;
}

uint32_t COrvixResFile::DataLength(const SResRecord* record) const
{
    assert(m_table && record >= &m_table[0] && record < &m_table[m_count]);
    // Offsets 40 and 60 give 60 - 40 - 4 = 16 data bytes. For the last record, record[1] is the
    // end marker.
    return record[1].offset - record->offset - kStoredSizeField;
}

// Leaves the stream just behind the size field, at the data, which ReadZlib relies on.
uint32_t COrvixResFile::ReadStoredSize(const SResRecord* record)
{
    if (!m_stream->SetPosition(static_cast<int>(record->offset)))
        return 0;
    return static_cast<uint32_t>(m_stream->ReadUIntLE());
}

uint32_t COrvixResFile::GetRecordSize(const SResRecord* record)
{
    if (!record || !m_table)
        return 0;
    const uint32_t size = ReadStoredSize(record);
    const uint64_t length = DataLength(record);
    // For packed data the size can only be bounded: 10 packed bytes allow up to 10320. The product
    // is 64-bit so that it cannot wrap.
    const bool plausible = m_mode == MODE_ZLIB ? size <= length * kMaxInflateRatio : size == length;
    if (plausible)
        return size;
    Fail(record, "its stored size does not match its data");
    // An empty record gives 0 as well; only the logged line tells the two apart.
    return 0;
}

// Returns the bytes written, or -1 on failure. The mode is looked at here, not in Open, so a pack
// of unknown mode opens but its records fail.
int COrvixResFile::ReadRecord(const SResRecord* record, void* destination, unsigned capacity)
{
    if (!record || !m_table || !destination)
        return -1;
    switch (m_mode) {
    case MODE_STORED:
        return ReadStored(record, destination, capacity);
    case MODE_ZLIB:
        return ReadZlib(record, destination, capacity);
    case MODE_DROPPED:
        // Such data means nothing to the overlay: the destination is not written.
        return 0;
    default:
        return Fail(record, "the pack's mode is unknown");
    }
}

int COrvixResFile::ReadStored(const SResRecord* record, void* destination, unsigned capacity)
{
    // The length comes from the table, not the stored size. Unlike ReadZlib, a record larger than
    // the capacity fails instead of being cut.
    const uint32_t length = DataLength(record);
    if (length > capacity)
        return Fail(record, "it does not fit the destination");
    if (!m_stream->SetPosition(static_cast<int>(record->offset + kStoredSizeField)) ||
        m_stream->Read(destination, static_cast<int>(length)) != static_cast<int>(length))
        return Fail(record, "it cannot be read");
    return static_cast<int>(length);
}

int COrvixResFile::ReadZlib(const SResRecord* record, void* destination, unsigned capacity)
{
    // Must come before the stream read below, as it also places the stream at the packed bytes.
    const uint32_t size = ReadStoredSize(record);
    const uint32_t length = DataLength(record);
    std::vector<uint8_t> packed(length);
    if (m_stream->Read(packed.data(), static_cast<int>(length)) != static_cast<int>(length))
        return Fail(record, "it cannot be read");
    const uLongf limit = size < capacity ? size : capacity;
    // uncompress takes the room available here and puts back the number of bytes it wrote.
    uLongf written = limit;
    const int result = uncompress(static_cast<Bytef*>(destination), &written, packed.data(), length);
    // Whole, or cut at a capacity below the stored size.
    const bool whole = result == Z_OK && written == size;
    // With a stored size of 100 and a capacity of 40, limit is 40: uncompress runs out of room,
    // and the first 40 bytes count as success.
    const bool cut = limit < size && result == Z_BUF_ERROR && written == limit;
    if (!whole && !cut)
        return Fail(record, "its data does not unpack to its stored size");
    return static_cast<int>(written);
}

// Unlike Refuse, this leaves the pack open, so its other records can still be read.
int COrvixResFile::Fail(const SResRecord* record, const char* reason)
{
    Logs::errorf("overlay: pack %.200s, record %08x: %s", m_name.c_str(), record->hash, reason);
    return -1;
}

} // namespace orvix
