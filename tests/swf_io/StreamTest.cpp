/*
 * Checks the movie stream reader: bit fields, numbers, strings and the nesting of tags. Each case
 * wraps its bytes in a MemoryFile and puts a stream on top, so no bits or open tags carry over
 * from the case before. Bit reads take the highest bit first and keep a partly used byte between
 * calls, while byte reads start on a whole byte. Opening a tag records where it ends, and closing
 * it moves there however much was read. Input that ends early reads as zeros, which is also what
 * ends a tag loop.
 */
#include "support/MemoryFile.h"

#include "base/tu_string.h"
#include "swfplayer/swfplayer_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using swfplayer::stream;
using swfplayer::tu_string;
using testsupport::MemoryFile;

namespace {

struct ReadCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    // Results are returned as double because it holds each 32-bit integer and each float exactly,
    // so one field serves all formats.
    std::function<double(stream&)> read;
    double expected;
};

// Builds a float that is awkward to write as a literal. The bits 0x2000 are the lowest fraction
// bit of a float16 moved up 13 places with a zero exponent, which is 2 to the power -136.
float float_from_bits(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

TEST(SwfStream, ReadsBitFieldsAndNumberFormats)
{
    // The float16 cases fix an exponent bias of 16, not the 15 of IEEE half floats. In 0x3C00 the
    // exponent field is 15, giving 2 to the power -1, or 0.5; in 0x4200 it is 16 with half the
    // fraction range set, giving 1.5. Signed bit fields are two's complement in their own width:
    // 11110 in five bits is 30 - 32 = -2.
    const ReadCase cases[] = {
        { "uint3 of 1011 0110", { 0xB6 }, [](stream& s) { return s.read_uint(3); }, 5 },
        { "uint5 after uint3",
          { 0xB6 },
          [](stream& s) {
              // Uses up the leading 101 of 0xB6 and leaves 10110, which the next read returns as
              // 22.
              s.read_uint(3);
              return s.read_uint(5);
          },
          22 },
        { "u8 after a partial byte reads the next byte",
          { 0xB6, 0x42 },
          [](stream& s) {
              // Five bits of 0xB6 remain unread; the byte read drops them instead of joining them
              // to the next byte.
              s.read_uint(3);
              return s.read_u8();
          },
          0x42 },
        { "bits after a byte start on a fresh byte",
          { 0x01, 0x80 },
          [](stream& s) {
              // The byte 0x01 is fully used, so the next bit is the top one of 0x80. A bit taken
              // from the old byte's top would be 0.
              s.read_u8();
              return s.read_uint(1);
          },
          1 },
        { "uint0 consumes nothing",
          { 0xB6 },
          [](stream& s) {
              // A width of zero must leave the bit position alone, so the next three bits are
              // still 101.
              s.read_uint(0);
              return s.read_uint(3);
          },
          5 },
        { "uint across bytes",
          { 0x0F, 0xF0 },
          [](stream& s) {
              // Takes the high half of 0x0F. The following eight bits join its low half, 1111, to
              // the high half of 0xF0.
              s.read_uint(4);
              return s.read_uint(8);
          },
          0xFF },
        { "uint32 whole",
          { 0x80, 0x00, 0x00, 0x01 },
          [](stream& s) { return double(uint32_t(s.read_uint(32))); },
          2147483649.0 },
        { "sint5 of 11110", { 0xF0 }, [](stream& s) { return s.read_sint(5); }, -2 },
        { "sint1 of a set bit", { 0x80 }, [](stream& s) { return s.read_sint(1); }, -1 },
        { "sint5 of 01110", { 0x70 }, [](stream& s) { return s.read_sint(5); }, 14 },
        { "sint32 keeps the sign", { 0xFF, 0xFF, 0xFF, 0xFE }, [](stream& s) { return s.read_sint(32); }, -2 },
        { "bool",
          { 0x40 },
          [](stream& s) {
              // In 0x40 the first bit is clear and the second is set, so the result shows that a
              // bool takes one bit, not a byte.
              s.read_bool();
              return s.read_bool();
          },
          1 },
        { "s8", { 0xFE }, [](stream& s) { return s.read_s8(); }, -2 },
        { "u16 little-endian", { 0x34, 0x12 }, [](stream& s) { return s.read_u16(); }, 0x1234 },
        { "s16", { 0xFE, 0xFF }, [](stream& s) { return s.read_s16(); }, -2 },
        { "u32 all bits", { 0x78, 0x56, 0x34, 0x12 }, [](stream& s) { return s.read_u32(); }, 0x12345678 },
        { "fixed 1.5", { 0x00, 0x80, 0x01, 0x00 }, [](stream& s) { return s.read_fixed(); }, 1.5 },
        { "fixed -0.5", { 0x00, 0x80, 0xFF, 0xFF }, [](stream& s) { return s.read_fixed(); }, -0.5 },
        { "float 1.0", { 0x00, 0x00, 0x80, 0x3F }, [](stream& s) { return s.read_float(); }, 1.0 },
        { "float16 0x4000", { 0x00, 0x40 }, [](stream& s) { return s.read_float16(); }, 1.0 },
        { "float16 0x3C00", { 0x00, 0x3C }, [](stream& s) { return s.read_float16(); }, 0.5 },
        { "float16 0x4200", { 0x00, 0x42 }, [](stream& s) { return s.read_float16(); }, 1.5 },
        { "float16 0xC000", { 0x00, 0xC0 }, [](stream& s) { return s.read_float16(); }, -1.0 },
        { "float16 0x7BFF", { 0xFF, 0x7B }, [](stream& s) { return s.read_float16(); }, 32752.0 },
        { "float16 0x0001 is subnormal",
          { 0x01, 0x00 },
          [](stream& s) { return s.read_float16(); },
          float_from_bits(0x2000) },
        { "double 1.0", { 0, 0, 0, 0, 0, 0, 0xF0, 0x3F }, [](stream& s) { return s.read_double(); }, 1.0 },
        { "double low word first",
          { 0x01, 0, 0, 0, 0, 0, 0xF0, 0x3F },
          [](stream& s) { return s.read_double(); },
          1.0 + std::ldexp(1.0, -52) },
        { "vu32 one byte", { 0x05 }, [](stream& s) { return s.read_vu32(); }, 5 },
        { "vu32 0x80 0x01", { 0x80, 0x01 }, [](stream& s) { return s.read_vu32(); }, 128 },
        { "vu32 five bytes", { 0xFF, 0xFF, 0xFF, 0xFF, 0x0F }, [](stream& s) { return s.read_vu32(); }, 4294967295.0 },
        { "vu32 fifth byte keeps four bits",
          { 0x80, 0x80, 0x80, 0x80, 0xFF },
          [](stream& s) { return s.read_vu32(); },
          4026531840.0 },
        { "vu32 stops after five bytes",
          { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07 },
          [](stream& s) {
              // Each byte carries seven bits and a continuation flag. Four bytes give 28, so the
              // fifth has room for only four more, and reading stops there although its flag is
              // set. The 0x07 that follows must remain for the next read.
              s.read_vu32();
              return s.read_u8();
          },
          7 },
        { "u32 past the end reads zeros", { 0x01 }, [](stream& s) { return s.read_u32(); }, 1 },
        { "bits past the end read zeros", {}, [](stream& s) { return s.read_uint(12); }, 0 },
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFile file(c.bytes);
        stream s(file.file());
        // Exact comparison is intended: each expected value can be represented without rounding.
        EXPECT_EQ(c.expected, c.read(s));
    }
}

TEST(SwfStream, ReadsStrings)
{
    struct StringCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::function<void(stream&, tu_string*)> read;
        const char* expected;
        // Shows how much was consumed. A terminating zero counts, so "ab" with its zero ends at 3,
        // and the length byte 3 plus three bytes ends at 4 although the zero among them is left
        // out of the text.
        int end_position;
    };
    const StringCase cases[] = {
        { "terminated", { 'a', 'b', 0, 'c' }, [](stream& s, tu_string* t) { s.read_string(t); }, "ab", 3 },
        { "terminated by the end of input", { 'a', 'b' }, [](stream& s, tu_string* t) { s.read_string(t); }, "ab", 2 },
        { "length byte, zero skipped",
          { 3, 'a', 0, 'b', 'c' },
          [](stream& s, tu_string* t) { s.read_string_with_length(t); },
          "ab",
          4 },
        { "counted", { 'x', 'y', 'z' }, [](stream& s, tu_string* t) { s.read_string_with_length(2, t); }, "xy", 2 },
        { "huge count on a short input",
          { 'x', 'y' },
          [](stream& s, tu_string* t) { s.read_string_with_length(0x7FFFFFFF, t); },
          "xy",
          2 },
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFile file(c.bytes);
        stream s(file.file());
        // Starts with content, so a reader that appended or left the string untouched would be
        // noticed.
        tu_string text("left over");
        c.read(s, &text);
        EXPECT_STREQ(c.expected, text.c_str());
        EXPECT_EQ(c.end_position, s.get_position());
    }

    // Longer than one length byte could express, which the terminated form has to handle.
    std::vector<uint8_t> long_text(300, 'q');
    long_text.push_back(0);
    MemoryFile file(long_text);
    stream s(file.file());
    tu_string text;
    s.read_string(&text);
    EXPECT_EQ(300, text.length());
}

TEST(SwfStream, LongStringsReadInLinearTime)
{
    // Four megabytes: linear reading takes well under a second even under
    // the sanitizers; growing the string by a chunk at a time takes minutes.
    const int length = 4 << 20;
    std::vector<uint8_t> bytes(length, 'w');
    bytes.push_back(0);
    MemoryFile file(bytes);
    stream s(file.file());
    tu_string text;
    // Started after the input is built, so only the read is measured.
    const auto start = std::chrono::steady_clock::now();
    s.read_string(&text);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(length, text.length());
    EXPECT_LT(took.count(), 20.0);
}

TEST(SwfStream, OpensShortAndLongTagsAndClosesAtTheirEnd)
{
    // 0x0403: code 16, length 3; then 0x043F with a 4-byte length of 256.
    std::vector<uint8_t> bytes = { 0x03, 0x04, 1, 2, 3, 0x3F, 0x04, 0x00, 0x01, 0x00, 0x00 };
    // Filler for the long tag's 256 bytes; the two zero bytes after it form an End tag.
    bytes.resize(bytes.size() + 256, 0xAA);
    bytes.insert(bytes.end(), { 0x00, 0x00 });
    MemoryFile file(bytes);
    stream s(file.file());

    EXPECT_EQ(16, s.open_tag());
    // The header is a little-endian 16-bit value with the code above the low six bits and the
    // length in them. 0x0403 gives 1027 / 64 = 16 with 3 left over, and two header bytes plus
    // three of content end at 5.
    EXPECT_EQ(5, s.get_tag_end_position());
    // Reads one of the three content bytes, so close_tag has to skip the other two.
    EXPECT_EQ(1, s.read_u8());
    s.close_tag();
    EXPECT_EQ(5, s.get_position());

    EXPECT_EQ(16, s.open_tag());
    // A short length of 63 announces four more length bytes. The long header takes 5 to 10, so the
    // content starts at 11.
    EXPECT_EQ(11 + 256, s.get_tag_end_position());
    s.close_tag();
    EXPECT_EQ(0, s.open_tag());
}

TEST(SwfStream, NestedTagsCloseInnermostFirst)
{
    // A sprite-like tag (code 39, length 6) holding a tag of code 1 with 2 bytes, then End.
    const std::vector<uint8_t> bytes = { 0xC6, 0x09, 0x42, 0x00, 7, 8, 0x00, 0x00, 0x00, 0x00 };
    MemoryFile file(bytes);
    stream s(file.file());
    EXPECT_EQ(39, s.open_tag());
    EXPECT_EQ(1, s.open_tag());
    // The inner header occupies 2 and 3 and its two bytes 4 and 5. Its end is reported, not the
    // sprite's end at 8.
    EXPECT_EQ(6, s.get_tag_end_position());
    s.close_tag();
    // With the inner tag closed, the enclosing tag's end is current again.
    EXPECT_EQ(8, s.get_tag_end_position());
    EXPECT_EQ(0, s.open_tag());
    // Closes the End tag just opened, which needs its own close like other tags; the next call
    // closes the sprite.
    s.close_tag();
    s.close_tag();
    EXPECT_EQ(8, s.get_position());
}

// Runs a tag loop as the movie reader does and answers the codes it saw.
static std::vector<int> run_tag_loop(const std::vector<uint8_t>& bytes)
{
    MemoryFile file(bytes);
    stream s(file.file());
    std::vector<int> codes;
    // The limit turns a loop that never meets code 0 into a failed comparison instead of a hang.
    for (int guard = 0; guard < 1000; guard++) {
        const int code = s.open_tag();
        // Closed before the code is tested, so open_tag has to leave something that can be closed
        // even when it answers 0.
        s.close_tag();
        codes.push_back(code);
        if (code == 0)
            break;
    }
    return codes;
}

TEST(SwfStream, BrokenTagLengthsEndTheTagLoop)
{
    struct LoopCase
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<int> codes;
    };
    // A length that is negative, or whose end would pass the largest int, makes open_tag answer 0
    // although the header says 16: after a header ending at 8, adding 0x7FFFFFFF overflows. A
    // length that merely runs past the file still gives its code, and the next open finds only
    // zeros and ends the loop.
    const LoopCase cases[] = {
        { "negative long length", { 0x3F, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0x00 }, { 0 } },
        { "most negative long length", { 0x3F, 0x04, 0x00, 0x00, 0x00, 0x80, 0x40, 0x00 }, { 0 } },
        { "length that wraps the position", { 0x40, 0x00, 0x3F, 0x04, 0xFF, 0xFF, 0xFF, 0x7F, 0x40, 0x00 }, { 1, 0 } },
        { "length beyond the file", { 0x40, 0x00, 0x3F, 0x04, 0x00, 0x10, 0x00, 0x00, 1, 2 }, { 1, 16, 0 } },
        { "file cut inside a long header", { 0x40, 0x00, 0x3F, 0x04, 0x10 }, { 1, 16, 0 } },
        { "file without an End tag", { 0x40, 0x00, 0x41, 0x00, 9 }, { 1, 1, 0 } },
        { "empty file", {}, { 0 } },
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.codes, run_tag_loop(c.bytes));
    }
}

TEST(SwfStream, CloseWithoutOpenTagIsHarmless)
{
    MemoryFile file({ 1, 2, 3 });
    stream s(file.file());
    s.read_u8();
    // With no tag open there is no end to move to, so the position stays at 1, which is also what
    // get_tag_end_position then answers.
    s.close_tag();
    EXPECT_EQ(1, s.get_position());
    EXPECT_EQ(1, s.get_tag_end_position());
}

TEST(SwfStream, BytesLeftStopAtTheEndOfTheInput)
{
    // A tag of code 16 claiming 4096 bytes in a file that holds 3 after its header.
    MemoryFile file({ 0x3F, 0x04, 0x00, 0x10, 0x00, 0x00, 1, 2, 3 });
    stream s(file.file());
    // Outside a tag the whole input counts, here all nine bytes.
    EXPECT_EQ(9, s.get_bytes_left());
    ASSERT_EQ(16, s.open_tag());
    // The nearer of two limits applies: the tag claims to end at 6 + 4096, but the input stops at
    // 9.
    EXPECT_EQ(3, s.get_bytes_left());
    s.read_u16();
    EXPECT_EQ(1, s.get_bytes_left());
    // Needs two bytes with only one left. The overrun is recorded, and the count stays at 0
    // instead of going negative.
    s.read_u16();
    EXPECT_TRUE(s.read_past_end());
    EXPECT_EQ(0, s.get_bytes_left());
}
