/*
 * Appends integers and raw blocks to a growing buffer and notes the buffer's size after each one.
 * The integer methods all go through integer(), the one place where the byte order matters.
 */
#include "packkit/ByteWriter.h"

#include <fstream>

namespace packkit {

void ByteWriter::integer(uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        // For 0x1234 in two bytes, BIG shifts by 8 then 0 and gives 12 34; LITTLE gives 34 12.
        const int shift = m_order == BIG ? 8 * (size - 1 - i) : 8 * i;
        m_bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    m_fieldEnds.push_back(m_bytes.size());
}

ByteWriter& ByteWriter::int8(uint8_t value)
{
    integer(value, 1);
    return *this;
}

ByteWriter& ByteWriter::int32(int32_t value)
{
    integer(static_cast<uint32_t>(value), 4);
    return *this;
}

ByteWriter& ByteWriter::int16(int16_t value)
{
    integer(static_cast<uint16_t>(value), 2);
    return *this;
}

ByteWriter& ByteWriter::raw(const std::string& bytes)
{
    return raw(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

ByteWriter& ByteWriter::raw(const std::vector<uint8_t>& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    m_fieldEnds.push_back(m_bytes.size());
    return *this;
}

ByteWriter& ByteWriter::append(const ByteWriter& other)
{
    // Taken before the insert, as the other writer's ends count from its own start. Its bytes are
    // copied as they stand, whatever its byte order.
    const size_t base = m_bytes.size();
    m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
    for (size_t end : other.m_fieldEnds)
        m_fieldEnds.push_back(base + end);
    return *this;
}

ByteWriter& ByteWriter::string(const std::string& text)
{
    // Length and text are separate fields, so even an empty text adds two field ends.
    int32(static_cast<int32_t>(text.size()));
    return raw(text);
}

bool ByteWriter::writeFile(const std::string& path) const
{
    return writeFile(path, m_bytes);
}

bool ByteWriter::writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace packkit
