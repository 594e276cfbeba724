/*
 * Collects tag data in a growing byte vector, with a partly filled byte held beside it for bit
 * fields. Bit-level writers go through ub, while byte-level writers flush the pending bits first,
 * so the two kinds can be mixed in one chain. Records such as rect and matrix measure their
 * values, write the width and then the fields in that width. finish() works on copies, so the
 * writer can still be extended afterwards; it adds no End tag, which the caller writes with end().
 */
#include "packkit/SwfWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace packkit {

namespace {

// Bits of a signed field that holds value.
int signedBitsOf(int32_t value)
{
    // Widens until the two's complement range holds the value: 5 needs 4 bits, since 3 bits reach
    // from -4 to 3. The 64-bit shift keeps the limit from overflowing at 32 bits.
    int bits = 1;
    while (value < -(int64_t(1) << (bits - 1)) || value >= (int64_t(1) << (bits - 1)))
        ++bits;
    return bits;
}

int32_t toFixed16(double value)
{
    // Rounds to the nearest step, so 1.5 becomes 98304. The result has to fit 32 bits, which
    // limits the value to just under 32768.
    return int32_t(std::lround(value * 65536.0));
}

void appendLittle(std::vector<uint8_t>* out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out->push_back(uint8_t(value >> (8 * i)));
}

} // namespace

SwfWriter& SwfWriter::ub(uint32_t value, int bits)
{
    // Bits of value above the given width are dropped, and a width of 0 writes nothing.
    for (int i = bits - 1; i >= 0; --i) {
        m_bitByte = uint8_t(m_bitByte << 1 | ((value >> i) & 1));
        if (++m_bitCount == 8) {
            m_bytes.push_back(m_bitByte);
            m_bitByte = 0;
            m_bitCount = 0;
        }
    }
    return *this;
}

SwfWriter& SwfWriter::sb(int32_t value, int bits)
{
    // The unsigned conversion keeps the two's complement pattern, and ub takes its low bits: -3 in
    // 3 bits is written as 101.
    return ub(uint32_t(value), bits);
}

SwfWriter& SwfWriter::fb(double value, int bits)
{
    return sb(toFixed16(value), bits);
}

SwfWriter& SwfWriter::align()
{
    flushBits();
    return *this;
}

void SwfWriter::flushBits()
{
    // On a byte boundary this adds nothing, so repeated flushes are harmless. Otherwise ub
    // completes the byte and resets the bit state.
    if (m_bitCount > 0)
        ub(0, 8 - m_bitCount);
}

SwfWriter& SwfWriter::u8(uint8_t value)
{
    flushBits();
    m_bytes.push_back(value);
    return *this;
}

SwfWriter& SwfWriter::u16(uint16_t value)
{
    flushBits();
    appendLittle(&m_bytes, value, 2);
    return *this;
}

SwfWriter& SwfWriter::s16(int16_t value)
{
    return u16(uint16_t(value));
}

SwfWriter& SwfWriter::u32(uint32_t value)
{
    flushBits();
    appendLittle(&m_bytes, value, 4);
    return *this;
}

SwfWriter& SwfWriter::encodedU32(uint32_t value)
{
    flushBits();
    // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
    // 0x02. The loop runs at least once, so 0 still takes one byte.
    do {
        const uint8_t low = value & 0x7F;
        value >>= 7;
        m_bytes.push_back(value ? uint8_t(low | 0x80) : low);
    } while (value);
    return *this;
}

SwfWriter& SwfWriter::string(const std::string& text)
{
    flushBits();
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_bytes.push_back(0);
    return *this;
}

SwfWriter& SwfWriter::raw(const std::vector<uint8_t>& bytes)
{
    flushBits();
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

SwfWriter& SwfWriter::rect(const Rect& r)
{
    flushBits();
    const int bits = signedBits({ r.xMin, r.xMax, r.yMin, r.yMax });
    // The width field has 5 bits, so coordinates must fit 31 signed bits. The default 0 to 400
    // frame needs 10 bits a value, 45 bits in all, padded to 6 bytes.
    ub(bits, 5).sb(r.xMin, bits).sb(r.xMax, bits).sb(r.yMin, bits).sb(r.yMax, bits);
    flushBits();
    return *this;
}

SwfWriter& SwfWriter::matrix(double scaleX, double scaleY, double rotateSkew0, double rotateSkew1, int translateX,
                             int translateY)
{
    flushBits();
    const bool hasScale = scaleX != 1 || scaleY != 1;
    ub(hasScale, 1);
    if (hasScale) {
        // Both scales are written when either differs from 1. The width is measured on the same
        // rounded values that fb writes; 1.0 is 65536 and needs 18 bits.
        const int bits = signedBits({ toFixed16(scaleX), toFixed16(scaleY) });
        ub(bits, 5).fb(scaleX, bits).fb(scaleY, bits);
    }
    const bool hasRotate = rotateSkew0 != 0 || rotateSkew1 != 0;
    ub(hasRotate, 1);
    if (hasRotate) {
        const int bits = signedBits({ toFixed16(rotateSkew0), toFixed16(rotateSkew1) });
        ub(bits, 5).fb(rotateSkew0, bits).fb(rotateSkew1, bits);
    }
    // No translation takes width 0, so an identity matrix is 7 zero bits, padded to a single zero
    // byte.
    const int bits = translateX == 0 && translateY == 0 ? 0 : signedBits({ translateX, translateY });
    ub(bits, 5).sb(translateX, bits).sb(translateY, bits);
    flushBits();
    return *this;
}

SwfWriter& SwfWriter::cxform(const int mult[4], const int add[4], bool withAlpha)
{
    flushBits();
    const int channels = withAlpha ? 4 : 3;
    bool hasMult = false, hasAdd = false;
    int bits = 1;
    for (int i = 0; i < channels; ++i) {
        hasMult |= mult[i] != 256;
        hasAdd |= add[i] != 0;
    }
    // A half that is left out does not widen the shared field.
    for (int i = 0; i < channels; ++i) {
        if (hasMult)
            bits = std::max(bits, signedBitsOf(mult[i]));
        if (hasAdd)
            bits = std::max(bits, signedBitsOf(add[i]));
    }
    // The add flag comes before the multiply flag, yet the multipliers come before the offsets.
    // The width has 4 bits, so values must fit 15 signed bits.
    ub(hasAdd, 1).ub(hasMult, 1).ub(bits, 4);
    for (int i = 0; hasMult && i < channels; ++i)
        sb(mult[i], bits);
    for (int i = 0; hasAdd && i < channels; ++i)
        sb(add[i], bits);
    flushBits();
    return *this;
}

SwfWriter& SwfWriter::rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return u8(r).u8(g).u8(b);
}

SwfWriter& SwfWriter::rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return u8(r).u8(g).u8(b).u8(a);
}

SwfWriter& SwfWriter::tag(int code, const SwfWriter& body)
{
    // Pads a copy, so the caller's body keeps its pending bits.
    SwfWriter aligned = body;
    aligned.flushBits();
    return tag(code, aligned.m_bytes);
}

SwfWriter& SwfWriter::tag(int code, const std::vector<uint8_t>& body)
{
    // A length field of 0x3F marks the long form, so a body of exactly 63 bytes cannot use the
    // short one.
    if (body.size() >= 0x3F)
        return longTag(code, body);
    // The code sits above a 6-bit length: code 43 with 5 bytes gives 0x0AC5, stored as C5 0A.
    u16(uint16_t(code << 6 | int(body.size())));
    return raw(body);
}

SwfWriter& SwfWriter::longTag(int code, const std::vector<uint8_t>& body)
{
    longTagHeader(code, int32_t(body.size()));
    return raw(body);
}

SwfWriter& SwfWriter::longTagHeader(int code, int32_t length)
{
    u16(uint16_t(code << 6 | 0x3F));
    return u32(uint32_t(length));
}

SwfWriter& SwfWriter::frame(const Rect& size, uint16_t rate88, uint16_t count)
{
    m_frameSize = size;
    m_frameRate = rate88;
    m_frameCount = count;
    return *this;
}

std::vector<uint8_t> SwfWriter::finish(uint8_t version, bool compressed) const
{
    SwfWriter body;
    body.rect(m_frameSize).u16(m_frameRate).u16(m_frameCount);
    SwfWriter tags = *this;
    tags.flushBits();
    body.raw(tags.m_bytes);

    const std::vector<uint8_t>& data = body.m_bytes;
    std::vector<uint8_t> file = { uint8_t(compressed ? 'C' : 'F'), 'W', 'S', version };
    // The length counts the 8 bytes before the data and stays the uncompressed size even when the
    // data is packed.
    appendLittle(&file, uint32_t(8 + data.size()), 4);
    if (!compressed) {
        file.insert(file.end(), data.begin(), data.end());
        return file;
    }
    const std::vector<uint8_t> packed = zlib(data);
    // A valid zlib stream has at least its header, so an empty result can stand for failure.
    if (packed.empty())
        return {};
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

int SwfWriter::signedBits(std::initializer_list<int32_t> values)
{
    int bits = 1;
    for (int32_t v : values)
        bits = std::max(bits, signedBitsOf(v));
    return bits;
}

std::vector<uint8_t> SwfWriter::zlib(const std::vector<uint8_t>& data)
{
    // compressBound gives the worst case; compress2 then sets packedSize to the bytes used, and
    // the vector is cut to that.
    uLongf packedSize = compressBound(uLong(data.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, data.data(), uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);
    return packed;
}

} // namespace packkit
