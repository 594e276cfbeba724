#pragma once
// Writes SWF files field by field, from the format: bit fields (most
// significant bit first, a byte-aligned field flushes the bits before it),
// little-endian integers, strings, EncodedU32, RECT, MATRIX, CXFORM,
// colours, and tags in their short and long forms. finish() puts the header
// in front: "FWS" or "CWS", the version, the length of the whole movie
// uncompressed, the frame rectangle, rate and count; "CWS" compresses
// everything after the first 8 bytes with zlib.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace packkit {

class SwfWriter
{
public:
    struct Rect
    {
        int xMin, xMax, yMin, yMax;
    };

    // Bit fields; the bits of a value below 2^bits (or of a signed value
    // that fits in bits) in the order of the format.
    SwfWriter& ub(uint32_t value, int bits);
    SwfWriter& sb(int32_t value, int bits);
    // 16.16 fixed point in bits.
    SwfWriter& fb(double value, int bits);
    // Pads the current byte with zero bits.
    SwfWriter& align();

    SwfWriter& u8(uint8_t value);
    SwfWriter& u16(uint16_t value);
    SwfWriter& s16(int16_t value);
    SwfWriter& u32(uint32_t value);
    SwfWriter& encodedU32(uint32_t value);
    // Zero-terminated.
    SwfWriter& string(const std::string& text);
    SwfWriter& raw(const std::vector<uint8_t>& bytes);

    // The records, each in the fewest bits that hold its values.
    SwfWriter& rect(const Rect& r);
    // Scale and rotate-skew are written only when they differ from 1 and 0.
    SwfWriter& matrix(double scaleX, double scaleY, double rotateSkew0, double rotateSkew1, int translateX,
                      int translateY);
    SwfWriter& translation(int x, int y) { return matrix(1, 1, 0, 0, x, y); }
    // CXFORM or CXFORMWITHALPHA: multipliers in 8.8, offsets; each half
    // only when it is not the identity's.
    SwfWriter& cxform(const int mult[4], const int add[4], bool withAlpha);
    SwfWriter& rgb(uint8_t r, uint8_t g, uint8_t b);
    SwfWriter& rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    // A tag: the short form for bodies below 63 bytes, else the long form.
    SwfWriter& tag(int code, const SwfWriter& body);
    SwfWriter& tag(int code, const std::vector<uint8_t>& body = {});
    // The long form whatever the body's size.
    SwfWriter& longTag(int code, const std::vector<uint8_t>& body);
    // A long tag header whose length field says length (the body follows
    // as given): for files that lie.
    SwfWriter& longTagHeader(int code, int32_t length);
    SwfWriter& showFrame() { return tag(1); }
    SwfWriter& end() { return tag(0); }

    // The movie header values; 400 x 400 twips, 30 frames a second and one
    // frame until set.
    SwfWriter& frame(const Rect& size, uint16_t rate88, uint16_t count);

    // The whole file around what was written; empty when zlib fails.
    std::vector<uint8_t> finish(uint8_t version, bool compressed) const;

    const std::vector<uint8_t>& bytes() const { return m_bytes; }

    // The bytes as a zlib stream; empty when zlib fails.
    static std::vector<uint8_t> zlib(const std::vector<uint8_t>& data);
    // The fewest bits of a signed field that holds every value (at least 1).
    static int signedBits(std::initializer_list<int32_t> values);

private:
    void flushBits();

    std::vector<uint8_t> m_bytes;
    uint8_t m_bitByte = 0;
    int m_bitCount = 0;
    Rect m_frameSize = { 0, 400, 0, 400 };
    uint16_t m_frameRate = 0x1E00;
    uint16_t m_frameCount = 1;
};

} // namespace packkit
