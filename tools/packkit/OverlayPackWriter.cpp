/*
 * Collects records in a map under their name's hash and lays the pack out in one pass. bytes()
 * first has body() encode each record, because the table of offsets stands before the data and
 * needs the encoded sizes.
 */
#include "packkit/OverlayPackWriter.h"

#include "packkit/ByteWriter.h"

#include <zlib.h>

namespace packkit {

uint32_t OverlayPackWriter::key(const std::string& name)
{
    uint32_t hash = 0;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c == '/')
            c = '\\';
        // The signed char cast makes the key independent of the platform's char: byte 0xE9 adds
        // -23, wrapping in 32 bits. "ab" gives 97 * 31 + 98 = 3105.
        hash = hash * 31 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    return hash;
}

bool OverlayPackWriter::add(const std::string& name, const std::vector<uint8_t>& data)
{
    if (name.size() > MAX_NAME_LENGTH)
        return false;
    return m_records.emplace(key(name), data).second;
}

bool OverlayPackWriter::add(const std::string& name, const std::string& data)
{
    return add(name, std::vector<uint8_t>(data.begin(), data.end()));
}

std::vector<uint8_t> OverlayPackWriter::body(const std::vector<uint8_t>& data) const
{
    ByteWriter out;
    out.int32(static_cast<int32_t>(data.size()));
    if (m_mode != ZLIB)
        return out.raw(data).bytes();
    // The buffer is sized for the worst case; compress() then sets packedSize to the length it
    // used.
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()));
    packed.resize(packedSize);
    return out.raw(packed).bytes();
}

std::vector<uint8_t> OverlayPackWriter::bytes() const
{
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& record : m_records)
        bodies.push_back(body(record.second));
    ByteWriter out;
    out.int32(static_cast<int32_t>(m_records.size())).int32(m_mode);
    // The first body follows the count, the mode and the table with its end marker: two records
    // give 8 + 8 * 3 = 32.
    uint32_t offset = static_cast<uint32_t>(8 + 8 * (m_records.size() + 1));
    size_t i = 0;
    // The map iterates in ascending key order both here and above, so bodies[i] belongs to this
    // record.
    for (const auto& record : m_records) {
        out.int32(static_cast<int32_t>(record.first)).int32(static_cast<int32_t>(offset));
        offset += static_cast<uint32_t>(bodies[i++].size());
    }
    out.int32(0).int32(static_cast<int32_t>(offset));
    for (const auto& body : bodies)
        out.raw(body);
    return out.bytes();
}

} // namespace packkit
