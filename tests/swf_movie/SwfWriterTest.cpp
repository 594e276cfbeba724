// The SWF writer against bytes worked out by hand from the format.

#include "packkit/SwfWriter.h"

#include <gtest/gtest.h>

namespace {

using packkit::SwfWriter;
typedef std::vector<uint8_t> Bytes;

TEST(SwfWriterTest, OneFrameMovieMatchesTheFormat)
{
    // FWS, version 8, 22 bytes; RECT 0..400 x 0..400 in 10-bit fields;
    // 30 frames a second; one frame; ShowFrame; End.
    const Bytes expected = { 0x46, 0x57, 0x53, 0x08, 0x16, 0x00, 0x00, 0x00, 0x50, 0x00, 0xC8,
                             0x00, 0x0C, 0x80, 0x00, 0x1E, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00 };
    // frame() is not called, so the writer's defaults supply stage, rate and count. The RECT takes
    // 5 + 4 * 10 = 45 bits, padded to 6 bytes, and 8 + 6 + 2 + 2 + 2 + 2 = 22, the 0x16 in the
    // length field.
    EXPECT_EQ(expected, SwfWriter().showFrame().end().finish(8, false));
}

TEST(SwfWriterTest, FieldsMatchTheFormat)
{
    struct Case
    {
        const char* what;
        SwfWriter writer;
        Bytes expected;
    };
    // Multipliers are 8.8 fixed point: 256 is 1.0 and 128 is one half.
    const int half_alpha[4] = { 256, 256, 256, 128 };
    const int no_add[4] = { 0, 0, 0, 0 };
    // Some rows worked out: -2 in 3 bits is 110 and 1 in 5 bits is 00001, together C1. 300 splits
    // into 7-bit groups, low one first: 2C with the continue bit set is AC, then 02. A short tag
    // packs code and length as 12 * 64 + 1 = 0x0301, and a length of 63 there (0x033F) announces a
    // 32-bit length.
    const Case cases[] = {
        // No scale, no rotation, 9-bit translation fields.
        { "matrix (100, 200)", SwfWriter().translation(100, 200), { 0x12, 0x64, 0x64, 0x00 } },
        { "identity matrix", SwfWriter().translation(0, 0), { 0x00 } },
        { "bits flushed by a byte field", SwfWriter().ub(1, 1).u8(0xAB), { 0x80, 0xAB } },
        { "signed bits", SwfWriter().sb(-2, 3).sb(1, 5), { 0xC1 } },
        { "EncodedU32 127", SwfWriter().encodedU32(127), { 0x7F } },
        { "EncodedU32 300", SwfWriter().encodedU32(300), { 0xAC, 0x02 } },
        { "string", SwfWriter().string("ab"), { 0x61, 0x62, 0x00 } },
        { "integers",
          SwfWriter().u16(0x1234).u32(0x89ABCDEF).s16(-2),
          { 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF } },
        { "colours", SwfWriter().rgb(1, 2, 3).rgba(4, 5, 6, 7), { 1, 2, 3, 4, 5, 6, 7 } },
        // CXFORMWITHALPHA: no add terms, mult terms in 10 bits: 256, 256, 256, 128.
        { "cxform", SwfWriter().cxform(half_alpha, no_add, true), { 0x69, 0x00, 0x40, 0x10, 0x02, 0x00 } },
        { "short tag", SwfWriter().tag(12, Bytes{ 0x00 }), { 0x01, 0x03, 0x00 } },
        { "long tag", SwfWriter().longTag(12, Bytes{ 0x00 }), { 0x3F, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00 } },
        { "lying length", SwfWriter().longTagHeader(12, -1), { 0x3F, 0x03, 0xFF, 0xFF, 0xFF, 0xFF } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, c.writer.bytes());
    }
}

TEST(SwfWriterTest, BodiesOf63BytesTakeTheLongForm)
{
    // 63 fills the 6-bit length field and is the sign for the long form, so a body of 62 bytes is
    // the longest that a short tag can hold.
    const Bytes body(63, 0);
    const Bytes bytes = SwfWriter().tag(12, body).bytes();
    // Two bytes of code and marker and four of length come before the body.
    ASSERT_EQ(6u + 63u, bytes.size());
    EXPECT_EQ(Bytes({ 0x3F, 0x03, 63, 0, 0, 0 }), Bytes(bytes.begin(), bytes.begin() + 6));
}

TEST(SwfWriterTest, CompressedMovieKeepsTheUncompressedLength)
{
    const Bytes plain = SwfWriter().showFrame().end().finish(8, false);
    const Bytes packed = SwfWriter().showFrame().end().finish(8, true);
    // Only the first letter of the header differs from the plain file. The length stays 0x16, the
    // 22 bytes of the movie before compression.
    EXPECT_EQ(Bytes({ 'C', 'W', 'S', 8, 0x16, 0, 0, 0 }), Bytes(packed.begin(), packed.begin() + 8));
    EXPECT_NE(plain, packed);
}

} // namespace
