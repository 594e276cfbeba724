#pragma once
// Builds the bytes of a data file field by field, in either byte order.

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class ByteWriter
{
public:
    enum Order
    {
        LITTLE,
        BIG
    };

    explicit ByteWriter(Order order = LITTLE) : m_order(order) { }

    ByteWriter& int8(uint8_t value);
    ByteWriter& int32(int32_t value);
    ByteWriter& int16(int16_t value);
    ByteWriter& raw(const std::string& bytes);
    ByteWriter& raw(const std::vector<uint8_t>& bytes);
    // The other writer's bytes, with its field boundaries.
    ByteWriter& append(const ByteWriter& other);
    // A 32-bit byte count and the bytes, without terminator.
    ByteWriter& string(const std::string& text);

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    // The offset after every field written, for truncating a file at each
    // field boundary.
    const std::vector<size_t>& fieldEnds() const { return m_fieldEnds; }
    size_t size() const { return m_bytes.size(); }
    bool writeFile(const std::string& path) const;

    // Writes bytes to path; false when the file cannot be written.
    static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

private:
    void integer(uint32_t value, int size);

    Order m_order;
    std::vector<uint8_t> m_bytes;
    std::vector<size_t> m_fieldEnds;
};

} // namespace packkit
