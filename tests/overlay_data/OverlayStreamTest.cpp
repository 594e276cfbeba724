// The overlay's byte streams: typed readers and writers of the file and
// memory streams, positioning, and reads and writes at the end of the data.

#include "OverlayFolders.h"
#include "System/COrvixFileStream.h"
#include "System/COrvixMemoryStream.h"
#include "support/CapturedLog.h"

#include <functional>
#include <memory>

namespace overlaytest {
namespace {

using orvix::COrvixFileStream;
using orvix::COrvixMemoryStream;
using orvix::COrvixStream;

using Reader = int (COrvixStream::*)();
using Writer = int (COrvixStream::*)(int);

// Runs the same bytes through a stream on a file and a stream in memory, both used through their
// common base class, so the two can be held to the same results.
class OverlayStreamTest : public OverlayFolders
{
protected:
    // Both streams over the same bundle file.
    std::vector<std::unique_ptr<COrvixStream>> openBoth(const Bytes& bytes, int flags = 1)
    {
        // Replaces the file of any earlier call, so a test can call this once for each of its
        // cases.
        writeBundle("data.bin", bytes);
        std::vector<std::unique_ptr<COrvixStream>> streams;
        auto file = std::make_unique<COrvixFileStream>();
        // The flags reach the file stream only; the memory stream takes just the name. The default
        // of 1 opens for reading.
        EXPECT_TRUE(file->Open("data.bin", flags));
        streams.push_back(std::move(file));
        streams.push_back(std::make_unique<COrvixMemoryStream>("data.bin"));
        return streams;
    }
};

// Each reader returns an int, whatever its width. The signed ones extend the sign (FF as a byte is
// -1) and the unsigned ones fill with zeros (255).
TEST_F(OverlayStreamTest, TypedReadersSignAndZeroExtendInBothByteOrders)
{
    struct Case
    {
        Bytes bytes;
        Reader reader;
        int value;
    };
    // The bytes FE FF FF FF read high byte first are 0xFEFFFFFF, which is -16777217 as an int.
    // ReadUIntLE has no wider type to return, so four bytes of FF give -1 there too. A value that
    // is only partly there reads as 0 and not as the bytes at hand: a lone FF is 0 as a short, not
    // 255.
    const Case cases[] = {
        { Of({ 0xff, 0x7f }), &COrvixStream::ReadShortLE, 32767 },
        { Of({ 0x00, 0x80 }), &COrvixStream::ReadShortLE, -32768 },
        { Of({ 0x00, 0x80 }), &COrvixStream::ReadUShortLE, 32768 },
        { Of({ 0x80, 0x00 }), &COrvixStream::ReadShortBE, -32768 },
        { Of({ 0x80, 0x01 }), &COrvixStream::ReadUShortBE, 32769 },
        { Of({ 0, 0, 2, 1 }), &COrvixStream::ReadIntBE, 513 },
        { Of({ 1, 2, 0, 0 }), &COrvixStream::ReadIntLE, 513 },
        { Of({ 0x12, 0x34, 0x56, 0x78 }), &COrvixStream::ReadUIntBE, 0x12345678 },
        { Of({ 0xff, 0xff, 0xff, 0xff }), &COrvixStream::ReadIntLE, -1 },
        { Of({ 0xff, 0xff, 0xff, 0xff }), &COrvixStream::ReadUIntLE, -1 },
        { Of({ 0xfe, 0xff, 0xff, 0xff }), &COrvixStream::ReadIntBE, -16777217 },
        { Of({ 0xff }), &COrvixStream::ReadByte, -1 },
        { Of({ 0xff }), &COrvixStream::ReadUByte, 255 },
        // Fewer bytes than the reader needs: 0.
        { Of({ 0xff }), &COrvixStream::ReadShortLE, 0 },
        { Of({ 1, 2, 3 }), &COrvixStream::ReadIntBE, 0 },
        { Bytes(), &COrvixStream::ReadUByte, 0 },
    };
    for (const Case& c : cases) {
        for (const auto& stream : openBoth(c.bytes))
            EXPECT_EQ(((*stream).*c.reader)(), c.value) << testing::PrintToString(c.bytes);
    }
}

TEST_F(OverlayStreamTest, TypedWritersTakeTheLowBits)
{
    struct Case
    {
        Writer writer;
        int value;
        Bytes bytes;
    };
    // 74565 is 0x12345, of which a short keeps 0x2345; 511 is 0x1FF, of which a byte keeps 0xFF.
    const Case cases[] = {
        { &COrvixStream::WriteShortBE, 74565, Of({ 0x23, 0x45 }) },
        { &COrvixStream::WriteShortLE, -2, Of({ 0xfe, 0xff }) },
        { &COrvixStream::WriteByte, 511, Of({ 0xff }) },
        { &COrvixStream::WriteIntLE, 0x01020304, Of({ 4, 3, 2, 1 }) },
        { &COrvixStream::WriteIntBE, -2, Of({ 0xff, 0xff, 0xff, 0xfe }) },
    };
    for (const Case& c : cases) {
        COrvixFileStream file;
        ASSERT_TRUE(file.Open("out.bin", orvix::COrvixRawFile::OPEN_WRITE));
        // A writer returns the number of bytes written, not a plain success flag.
        EXPECT_EQ(((file).*c.writer)(c.value), int(c.bytes.size()));
        // Closed before the file is read back, so that no byte is still waiting in a buffer.
        file.Close();
        EXPECT_EQ(Text(bundle.read("out.bin")), c.bytes);

        // A memory stream does not grow when written to. A file of zeros with the wanted length
        // gives it a buffer of the right size, which the writer then overwrites.
        writeBundle("zeros.bin", Zeros(c.bytes.size()));
        COrvixMemoryStream memory("zeros.bin");
        EXPECT_EQ(((memory).*c.writer)(c.value), int(c.bytes.size()));
        EXPECT_EQ(Bytes(memory.GetData(), memory.GetData() + memory.GetLength()), c.bytes);
    }
}

TEST_F(OverlayStreamTest, FileStreamsSeekAndReportTheirMode)
{
    writeBundle("data.bin", Of({ 1, 2, 3, 4, 5 }));
    COrvixFileStream stream;
    EXPECT_EQ(stream.GetLength(), 0); // closed
    EXPECT_FALSE(stream.Open("missing.bin", 1));
    ASSERT_TRUE(stream.Open("data.bin", 1));
    EXPECT_TRUE(stream.IsReadOnly());
    EXPECT_EQ(stream.GetLength(), 5);
    // Skip reports success as 1, neither the distance nor the new position: it moves by 2, and the
    // next byte read is the third one, 3.
    EXPECT_EQ(stream.Skip(2), 1);
    EXPECT_EQ(stream.ReadUByte(), 3);
    EXPECT_EQ(stream.SetPosition(1), 1);
    EXPECT_EQ(stream.ReadUByte(), 2);
    // whence 3 is no seek at all.
    orvix::COrvixRawFile raw;
    ASSERT_TRUE(raw.Open("data.bin", 1));
    // Whence 2 counts from the end, and a file position may lie beyond it: 5 + 1 = 6. The refused
    // seek that follows must leave that 6 alone.
    EXPECT_EQ(raw.Seek(1, 2), 1);
    EXPECT_EQ(raw.GetPosition(), 6);
    EXPECT_EQ(raw.Seek(-2, 3), 0);
    EXPECT_EQ(raw.GetPosition(), 6);
    // Back inside the file at 5 - 1 = 4, a place that is neither start nor end, so a GetLength
    // that failed to return to it would show.
    EXPECT_EQ(raw.Seek(-1, 2), 1);
    EXPECT_EQ(raw.GetLength(), 5);
    EXPECT_EQ(raw.GetPosition(), 4); // measuring keeps the position

    COrvixFileStream appending;
    // Mode 9 keeps the five bytes and writes after them, so the 6 becomes the sixth byte instead
    // of replacing the first.
    ASSERT_TRUE(appending.Open("data.bin", 9));
    EXPECT_FALSE(appending.IsReadOnly());
    EXPECT_EQ(appending.WriteByte(6), 1);
    appending.Close();
    EXPECT_EQ(Text(bundle.read("data.bin")), Of({ 1, 2, 3, 4, 5, 6 }));
}

TEST_F(OverlayStreamTest, MemoryStreamsStayInsideTheirBuffer)
{
    writeBundle("data.bin", Of({ 1, 2, 3 }));
    COrvixMemoryStream stream("data.bin");
    ASSERT_EQ(stream.GetLength(), 3);
    uint8_t out[8] = {};
    EXPECT_EQ(stream.Skip(1), 1);
    // One byte was skipped, so two of the three remain; the third byte of the output keeps the 0
    // it was set to.
    EXPECT_EQ(stream.Read(out, 8), 2); // only what is left
    EXPECT_EQ(Bytes(out, out + 3), Of({ 2, 3, 0 }));
    EXPECT_EQ(stream.GetPosition(), 3);
    EXPECT_EQ(stream.ReadIntLE(), 0);
    // A negative length reads nothing and must not be taken for a huge unsigned one.
    EXPECT_EQ(stream.Read(out, -4), 0);

    stream.SetPosition(1);
    EXPECT_EQ(stream.Write(Of({ 9 }).data(), 1), 1);
    // Unlike a typed read, which gives 0 when bytes are lacking, a typed write stores what fits:
    // the 9 took place 1, one FF takes place 2, and the next write finds no room.
    EXPECT_EQ(stream.WriteIntLE(-1), 1); // one of four bytes fits
    EXPECT_EQ(stream.Write(Of({ 7 }).data(), 1), 0);
    EXPECT_EQ(Bytes(stream.GetData(), stream.GetData() + 3), Of({ 1, 9, 0xff }));

    // Positions clamp to the buffer.
    stream.SetPosition(-5);
    EXPECT_EQ(stream.GetPosition(), 0);
    stream.SetPosition(99);
    EXPECT_EQ(stream.GetPosition(), 3);
    stream.Skip(-2);
    EXPECT_EQ(stream.GetPosition(), 1);
    // From position 1 this sum does not fit an int, so it has to be clamped without being computed
    // as one; a wrapped, negative result would land at 0 instead of 3.
    stream.Skip(0x7fffffff);
    EXPECT_EQ(stream.GetPosition(), 3);
    // The lowest int, written as a subtraction because the literal 0x80000000 would be unsigned.
    stream.Skip(-0x7fffffff - 1);
    EXPECT_EQ(stream.GetPosition(), 0);

    stream.Close();
    // A closed stream acts like an empty one: length 0, and reads that give 0.
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.ReadUByte(), 0);
}

// Opening happens in the constructor, which returns no result, so a caller recognizes a missing
// file by length 0 and null data. A null name ends the same way.
TEST_F(OverlayStreamTest, AMissingNameGivesAnEmptyStream)
{
    COrvixMemoryStream stream("missing.bin");
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.GetData(), nullptr);
    COrvixMemoryStream none(nullptr);
    EXPECT_EQ(none.GetLength(), 0);
}

TEST_F(OverlayStreamTest, APathPastItsBufferIsRefusedWithALoggedLine)
{
    // Folder and name together make 256 characters, one too many once the NUL is counted; without
    // its first letter the name fits exactly. The folder's own path has to be shorter than
    // PATH_SIZE, or the unsigned subtraction wraps around.
    const std::string name(orvix::COrvixRawFile::PATH_SIZE - bundle.path().size(), 'n');
    writeBundle(name.substr(1), Of({ 1 }));
    COrvixFileStream fits;
    EXPECT_TRUE(fits.Open(name.substr(1).c_str(), 1));

    // Started only after the path that fits was opened, so the log covers just the two refused
    // ones.
    testsupport::CaptureLog();
    COrvixFileStream tooLong;
    EXPECT_FALSE(tooLong.Open(name.c_str(), 1));
    const COrvixMemoryStream memory(name.c_str());
    const std::string log = testsupport::CapturedLog();
    EXPECT_EQ(memory.GetData(), nullptr);
    EXPECT_NE(log.find("the path does not fit 256 bytes"), std::string::npos) << log;
}

} // namespace
} // namespace overlaytest
