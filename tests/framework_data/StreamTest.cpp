/*
 * Checks that the memory, file and resource streams move exactly the bytes that exist or fit, and
 * that the byte-order reader on top of them copes with short data. Most tests put known bytes in a
 * BufferStream, move its position with Seek or a transfer, and compare the returned counts with
 * Tell and Length. A DataStream reads through the buffer it wraps, so the buffer has to be rewound
 * before a second reader starts. The file tests use relative names and therefore enter a
 * ScratchFolder before they open anything.
 */
#include "IO/DataStream/BufferStream.h"
#include "IO/DataStream/DataStream.h"
#include "IO/DataStream/FileStream.h"
#include "IO/DataStream/ResStream.h"
#include "packkit/ByteWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using packkit::ByteWriter;
using testsupport::ScratchFolder;

TEST(BufferStream, OwnedBufferGrowsPastTheInlineBufferKeepingItsData)
{
    BufferStream s(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);
    std::vector<uint8_t> data(1025);
    // The factor 7 is odd, so modulo 256 the pattern repeats only after 256 bytes and a block
    // copied to a slightly wrong place shows.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    // The short first write makes the second one grow a buffer that already holds data: 10 + 1015
    // = 1025.
    EXPECT_EQ(10, s.Write(data.data(), 10));
    EXPECT_EQ(1015, s.Write(data.data() + 10, 1015));
    EXPECT_EQ(1025, s.Length());
    EXPECT_EQ(1025, s.Tell());

    std::vector<uint8_t> back(1025);
    s.Seek(0, Stream::SEEK_FROM_START);
    EXPECT_EQ(1025, s.Read(back.data(), 2000));
    EXPECT_EQ(data, back);
}

TEST(BufferStream, SeekClampsToTheDataAndGrowsOnlyWritableOwnedBuffers)
{
    uint8_t outside[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    BufferStream s(Stream::MODE_READ, sizeof outside, outside);
    s.Seek(3, Stream::SEEK_FROM_START);
    s.Seek(-5, Stream::SEEK_FROM_START);
    EXPECT_EQ(0, s.Tell());
    s.Seek(-2, Stream::SEEK_FROM_END);
    EXPECT_EQ(6, s.Tell());
    // A refused seek leaves the position at 6; it is not moved to the end at 8.
    s.Seek(5, Stream::SEEK_FROM_END);
    EXPECT_EQ(6, s.Tell()) << "a read-only stream cannot seek past its end";
    s.Seek(1, 7);
    EXPECT_EQ(6, s.Tell()) << "an unknown origin is ignored";

    BufferStream grown(Stream::MODE_WRITE, 4, nullptr);
    grown.Seek(5000, Stream::SEEK_FROM_START);
    EXPECT_EQ(4, grown.Tell()) << "the position stops at the end, the buffer grows behind it";
    EXPECT_EQ(4, grown.Length());
}

TEST(BufferStream, OutsideBufferTakesOnlyWhatFits)
{
    // Two bytes longer than the size given to the stream, so the guard values in the last two show
    // a write past the limit.
    uint8_t outside[6] = {};
    const uint8_t guard = 0xEE;
    BufferStream s(Stream::MODE_WRITE, 4, outside);
    outside[4] = outside[5] = guard;
    s.Seek(2, Stream::SEEK_FROM_START);
    EXPECT_EQ(2, s.Write("abcdef", 6));
    EXPECT_EQ(0, std::memcmp(outside + 2, "ab", 2));
    EXPECT_EQ(guard, outside[4]);
    EXPECT_EQ(guard, outside[5]);
}

// An empty record's bytes have no buffer: reading them, or writing nothing,
// passes no null pointer on to memcpy (the sanitizers' build stops there).
TEST(BufferStream, NothingMovesWithoutABuffer)
{
    BufferStream empty(Stream::MODE_READ, 0, nullptr);
    EXPECT_EQ(0, empty.Read(nullptr, 4));
    BufferStream full(Stream::MODE_WRITE, 0, nullptr);
    EXPECT_EQ(0, full.Write(nullptr, 0));
}

TEST(BufferStream, GetBytesPassesOverWhatIsThereOnly)
{
    uint8_t bytes[5] = { 10, 11, 12, 13, 14 };
    BufferStream s(Stream::MODE_READ, 5, bytes);
    // GetBytes returns a pointer into the buffer itself and then moves past the bytes. With 3
    // left, a request for 4 gives null and leaves the position at 2, while exactly 3 still
    // succeeds.
    EXPECT_EQ(bytes, s.GetBytes(2));
    EXPECT_EQ(bytes + 2, s.GetPtr());
    EXPECT_EQ(nullptr, s.GetBytes(4));
    EXPECT_EQ(nullptr, s.GetBytes(-1));
    EXPECT_EQ(2, s.Tell());
    EXPECT_EQ(bytes + 2, s.GetBytes(3));
}

TEST(Stream, CopyAndPeekThroughTheDefaults)
{
    uint8_t source[3000];
    for (size_t i = 0; i < sizeof source; ++i)
        source[i] = static_cast<uint8_t>(i);
    BufferStream from(Stream::MODE_READ, sizeof source, source);
    BufferStream to(Stream::MODE_WRITE, 0, nullptr);
    // Through the base class's chunked copy, then through the buffer's own.
    EXPECT_EQ(2500, to.Stream::Write(from, 2500));
    EXPECT_EQ(500, to.Write(from, 600)) << "the source had only 500 bytes left";
    // The result counted delivered bytes, but the length grew by all 600 requested: 2500 + 600 =
    // 3100. The 100 bytes the source lacked are zeros.
    EXPECT_EQ(3100, to.Length());
    to.Seek(0, Stream::SEEK_FROM_START);
    uint8_t back[3100];
    EXPECT_EQ(3100, to.Read(back, sizeof back));
    EXPECT_EQ(0, std::memcmp(back, source, sizeof source));
    EXPECT_EQ(std::vector<uint8_t>(100, 0), std::vector<uint8_t>(back + 3000, back + 3100));

    // The base class's copy reports the 16 requested although the source holds ten, unlike the
    // buffer's own copy above, which reported what arrived.
    BufferStream short_(Stream::MODE_READ, 10, source);
    BufferStream padded(Stream::MODE_WRITE, 0, nullptr);
    EXPECT_EQ(16, padded.Stream::Write(short_, 16)) << "n bytes are written whatever the source delivered";

    from.Seek(7, Stream::SEEK_FROM_START);
    uint8_t peeked[4];
    EXPECT_EQ(4, from.Peek(peeked, 4));
    EXPECT_EQ(7, peeked[0]);
    EXPECT_EQ(7, from.Tell());
}

// A source that reads what it is asked for and claims more.
class BoastingStream : public BufferStream
{
public:
    using BufferStream::BufferStream;
    // The data in dst is genuine and just the count is wrong: a request for 4 bytes reports 104.
    int Read(void* dst, int n) override { return BufferStream::Read(dst, n) + 100; }
};

TEST(BufferStream, ASourceThatClaimsMoreThanAskedGivesOnlyWhatWasAsked)
{
    uint8_t source[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    BoastingStream from(Stream::MODE_READ, sizeof source, source);
    BufferStream to(Stream::MODE_READ | Stream::MODE_WRITE, 0, nullptr);
    EXPECT_EQ(4, to.Write(from, 4));
    EXPECT_EQ(4, to.Length());
    EXPECT_EQ(4, to.Tell());
    EXPECT_EQ(0, std::memcmp(to.GetPtr() - 4, source, 4));
}

TEST(DataStream, ReadsEitherByteOrder)
{
    const std::vector<uint8_t> bytes = { 0x00, 0x00, 0x01, 0x02, 0xFF, 0xFE };
    BufferStream s(Stream::MODE_READ, static_cast<int>(bytes.size()), const_cast<uint8_t*>(bytes.data()));
    DataStream big(s, DataStream::BIG);
    // Big-endian 00 00 01 02 is 1 * 256 + 2 = 258, and peeking leaves the position at 0 for the
    // read that follows.
    EXPECT_EQ(258, big.Peek4());
    EXPECT_EQ(0, big.Tell());
    EXPECT_EQ(258, big.ReadInt());
    EXPECT_EQ(-2, big.ReadShort());
    EXPECT_FALSE(big.IsTruncated());

    s.Seek(0, Stream::SEEK_FROM_START);
    DataStream little(s, DataStream::LITTLE);
    EXPECT_EQ(0x02010000, little.ReadInt());
    // The cast is needed because 0xFEFF is the int 65279, while the signed 16-bit read gives -257.
    EXPECT_EQ(static_cast<int16_t>(0xFEFF), little.ReadShort());
}

TEST(DataStream, ShortReadsGiveZerosAndMarkTheStreamTruncated)
{
    const uint8_t bytes[] = { 0x12, 0x34 };
    BufferStream s(Stream::MODE_READ, 2, const_cast<uint8_t*>(bytes));
    DataStream big(s, DataStream::BIG);
    EXPECT_EQ(0x12340000, big.ReadInt());
    EXPECT_TRUE(big.IsTruncated());
}

TEST(DataStream, StringsAreCheckedAgainstTheBytesThere)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* text;
        bool truncated;
    };
    // The handmade records hold a 32-bit length and then the characters, for example a length of 4
    // with three bytes behind it.
    const Case cases[] = {
        { "plain", ByteWriter(ByteWriter::BIG).string("deck").bytes(), "deck", false },
        { "empty", ByteWriter(ByteWriter::BIG).string("").bytes(), "", false },
        { "negative length", ByteWriter(ByteWriter::BIG).int32(-1).raw("abc").bytes(), "", true },
        { "longer than the file", ByteWriter(ByteWriter::BIG).int32(4).raw("abc").bytes(), "", true },
        { "huge length", ByteWriter(ByteWriter::BIG).int32(0x7FFFFFFF).bytes(), "", true },
        { "no length", { 0x00 }, "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferStream s(Stream::MODE_READ, static_cast<int>(c.bytes.size()), const_cast<uint8_t*>(c.bytes.data()));
        DataStream in(s, DataStream::BIG);
        EXPECT_STREQ(c.text, in.ReadAndAllocateString().get());
        EXPECT_EQ(c.truncated, in.IsTruncated());
    }
}

TEST(FileStream, OpensTexturesByTheirTargaNameWithoutTouchingTheCallersText)
{
    ScratchFolder folder;
    folder.enter();
    ASSERT_TRUE(ByteWriter().raw("TGA!").writeFile("wall.tga"));
    const std::string name = "wall.brtex.extra";
    FileStream file;
    // The file on disk is wall.tga, so opening succeeds only if the ending from .brtex on is
    // replaced.
    ASSERT_TRUE(file.Open(name.c_str(), Stream::MODE_READ));
    EXPECT_EQ("wall.brtex.extra", name);
    EXPECT_EQ(4, file.Size());
    char bytes[8];
    EXPECT_EQ(4, file.Read(bytes, sizeof bytes)) << "a read returns what the file held";
    EXPECT_EQ(0, file.Read(bytes, sizeof bytes));
}

TEST(FileStream, RefusesMissingFilesAndFolders)
{
    ScratchFolder folder;
    folder.enter();
    FileStream file;
    EXPECT_FALSE(file.Open("missing.bin", Stream::MODE_READ));
    // On POSIX systems fopen may open a folder for reading, so this case needs its own refusal.
    EXPECT_FALSE(file.Open(".", Stream::MODE_READ));
    // A marker value that shows whether a failed Load writes to the length.
    int length = 1234;
    EXPECT_EQ(nullptr, FileStream::Load("missing.bin", &length));
    EXPECT_EQ(1234, length);
    ResStream empty("missing.bin", Stream::MODE_READ);
    EXPECT_EQ(0, empty.Length());
}

TEST(FileStream, WritesThenLoadsAWholeFile)
{
    ScratchFolder folder;
    folder.enter();
    {
        // The block destroys the writer before the file is opened again for appending.
        FileStream out("data.bin", Stream::MODE_WRITE | Stream::MODE_CREATE);
        ASSERT_TRUE(out.IsOpen());
        EXPECT_EQ(6, out.Write("skate!", 6));
    }
    {
        FileStream append("data.bin", Stream::MODE_APPEND);
        EXPECT_EQ(1, append.Write("?", 1));
    }
    int length = 0;
    const auto bytes = FileStream::Load("data.bin", &length);
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(7, length);
    EXPECT_EQ(0, std::memcmp(bytes.get(), "skate!?", 7));

    ResStream res("data.bin", Stream::MODE_READ);
    EXPECT_EQ(7, res.Length());
    // Opened without MODE_CREATE, the file keeps its seven bytes, so one before the end is
    // position 6.
    FileStream update("data.bin", Stream::MODE_READ | Stream::MODE_WRITE);
    update.Seek(-1, Stream::SEEK_FROM_END);
    EXPECT_EQ(6, update.Tell());
}
