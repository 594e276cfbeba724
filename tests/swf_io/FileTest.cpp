/*
 * Checks the file layer in two forms, a file opened by path and a buffer laid over another file,
 * then the lookup that turns a font name into a path. Where the number of underlying calls
 * matters, a MemoryFile lies below the buffer and counts the seeks and reads that get through. Its
 * bytes follow a formula on the position, so a value can be checked at any offset. The font
 * language is state kept between lookups, so the font tests set it before they ask for a file.
 */
#include "support/MemoryFile.h"

#include "base/membuf.h"
#include "base/tu_file.h"
#include "swfplayer/swfplayer_files.h"
#include "swfplayer/swfplayer_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using swfplayer::tu_file;
using testsupport::MemoryFile;

namespace {

std::string write_temp_file(const std::string& name, const std::string& contents)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the caller can open the path at once. Opening truncates, so a leftover of the same
    // name is replaced.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::vector<uint8_t> counting_bytes(int n)
{
    std::vector<uint8_t> bytes(n);
    // Since 7 is odd, the values repeat only every 256 bytes, and a read that is off by less than
    // that gives a different byte. Position 4100, for example, holds 28700 mod 256, which is 28.
    for (int i = 0; i < n; i++)
        bytes[i] = uint8_t(i * 7);
    return bytes;
}

} // namespace

TEST(SwfFile, BufferedFileDeliversWhatTheDiskFileHas)
{
    const std::string path = write_temp_file("swf_io_five_bytes.bin", "hello");
    tu_file disk(path.c_str(), "rb");
    ASSERT_EQ(tu_file::TU_FILE_NO_ERROR, disk.get_error());
    // Declared after disk, so it is destroyed first, while the file below it still exists.
    std::unique_ptr<tu_file> buffered(swfplayer::get_buffered_file(&disk));

    char out[10] = {};
    // A request beyond the content gives a short count, not an error. The zeroed array supplies
    // the terminator for the string comparison.
    EXPECT_EQ(5, buffered->read_bytes(out, 10));
    EXPECT_STREQ("hello", out);
    EXPECT_EQ(0, buffered->read_bytes(out, 10));
    EXPECT_TRUE(buffered->get_eof());
    EXPECT_EQ(5, buffered->get_position());

    // A buffered seek answers the new position, while a seek on the disk file answers 0 for
    // success. It also has to work once the end was reached.
    EXPECT_EQ(1, buffered->set_position(1));
    EXPECT_EQ(3, buffered->read_bytes(out, 3));
    EXPECT_EQ(0, std::string(out, 3).compare("ell"));
    std::remove(path.c_str());
}

TEST(SwfFile, BufferedSeekStaysInTheBufferWhenItCan)
{
    MemoryFile source(counting_bytes(10000));
    std::unique_ptr<tu_file> buffered(swfplayer::get_buffered_file(source.file()));
    uint8_t b = 0;
    // Nothing has been read yet, so this seek has to reach the source.
    buffered->set_position(4100);
    EXPECT_EQ(1, source.seeks());
    buffered->read_bytes(&b, 1);
    EXPECT_EQ(uint8_t(4100 * 7), b);
    // Taken after the first read has filled the buffer; a higher count later means that a byte
    // already in memory was fetched again.
    const int reads = source.reads();

    // Back to the start of the current buffer, and to its last valid byte: no call.
    EXPECT_EQ(4100, buffered->set_position(4100));
    // This target lies 4096 bytes past the buffer's start at 4100, and the seek count below must
    // still be 1.
    EXPECT_EQ(8196, buffered->set_position(8196));
    EXPECT_EQ(4100, buffered->set_position(4100));
    EXPECT_EQ(1, source.seeks());
    buffered->read_bytes(&b, 1);
    EXPECT_EQ(reads, source.reads());
    EXPECT_EQ(4101, buffered->get_position());

    // Beyond the valid bytes goes to the source.
    EXPECT_EQ(9000, buffered->set_position(9000));
    EXPECT_EQ(2, source.seeks());
    buffered->read_bytes(&b, 1);
    EXPECT_EQ(uint8_t(9000 * 7), b);
}

TEST(SwfFile, BufferedFileReadsLargeRequestsAcrossBlocks)
{
    const std::vector<uint8_t> bytes = counting_bytes(10000);
    MemoryFile source(bytes);
    std::unique_ptr<tu_file> buffered(swfplayer::get_buffered_file(source.file()));
    std::vector<uint8_t> out(12000);
    EXPECT_EQ(10000, buffered->read_bytes(out.data(), 12000));
    out.resize(10000);
    EXPECT_EQ(bytes, out);
    // The count holds only if blocks are filled in turn and the end is found by a read that
    // returns nothing.
    EXPECT_EQ(4, source.reads()); // three blocks, then the empty read that ends it
}

TEST(SwfFile, ReadFullyFillsTheBufferToItsSize)
{
    MemoryFile source(counting_bytes(1000));
    swfplayer::membuf buf;
    buf.resize(600);
    // Without a count, the buffer's own size of 600 is the request. The source position checked
    // below shows that nothing beyond it was consumed.
    EXPECT_EQ(600, source.file()->read_fully(&buf));
    EXPECT_EQ(uint8_t(599 * 7), buf[599]);
    EXPECT_EQ(600, source.position());

    // A count beyond the buffer is cut to its size.
    MemoryFile long_source(counting_bytes(1000));
    EXPECT_EQ(600, long_source.file()->read_fully(&buf, 5000));
    EXPECT_EQ(600, long_source.position());

    MemoryFile short_source(counting_bytes(100));
    // Here the source is the limit: 100 of the 300 bytes arrive, and the next call finds nothing
    // left.
    EXPECT_EQ(100, short_source.file()->read_fully(&buf, 300));
    EXPECT_EQ(0, short_source.file()->read_fully(&buf, 5000));
}

TEST(SwfFile, FailedOpenIsReportedAndHarmless)
{
    // The constructor does not throw; the failure is kept in the object, and later calls answer
    // with 0 bytes, the end flag or a seek error.
    tu_file missing("/nonexistent/swf_io/none.swf", "rb");
    EXPECT_EQ(tu_file::TU_FILE_OPEN_ERROR, missing.get_error());
    char b = 0;
    EXPECT_EQ(0, missing.read_bytes(&b, 1));
    EXPECT_TRUE(missing.get_eof());
    EXPECT_EQ(tu_file::TU_FILE_SEEK_ERROR, missing.set_position(0));
}

TEST(SwfFile, DiskSeekClearsTheEndFlag)
{
    const std::string path = write_temp_file("swf_io_seek.bin", "abc");
    tu_file disk(path.c_str(), "rb");
    char out[4] = {};
    // One byte more than the file holds is requested, so that the read runs into the end and sets
    // the flag.
    EXPECT_EQ(3, disk.read_bytes(out, 4));
    EXPECT_TRUE(disk.get_eof());
    EXPECT_EQ(0, disk.set_position(1));
    EXPECT_FALSE(disk.get_eof());
    EXPECT_EQ(0, disk.go_to_end());
    EXPECT_EQ(3, disk.get_position());
    std::remove(path.c_str());
}

TEST(SwfFile, FontFilesByNameAndLanguage)
{
    struct FontCase
    {
        const char* name;
        int language;
        const char* expected;
    };
    // Names match in any letter case. Language 5 redirects Impact and Verdana but leaves Arial
    // alone, and a name without a mapping, such as Verdana in language 0, becomes "./" plus the
    // name plus ".ttf".
    const FontCase cases[] = {
        { "Arial", 0, "./Capture it.ttf" },         { "aRIAL", 5, "./Capture it.ttf" },
        { "Impact", 0, "./francisc.ttf" },          { "dream orphans", 1, "./francisc.ttf" },
        { "Impact", 5, "./mplus-1c-regular.ttf" },  { "Kozuka Gothic Pro M", 0, "./mplus-1c-regular.ttf" },
        { "m+ 1C", 2, "./mplus-1c-regular.ttf" },   { "Verdana", 0, "./Verdana.ttf" },
        { "Verdana", 5, "./mplus-1c-regular.ttf" },
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in language " + std::to_string(c.language));
        set_flash_font_language(c.language);
        char out[256] = {};
        EXPECT_TRUE(get_fontfile(c.name, false, true, out, sizeof out));
        EXPECT_STREQ(c.expected, out);
    }
    // Puts the language back to 0, so that a later test does not inherit the last case's 5.
    set_flash_font_language(0);
}

TEST(SwfFile, FontFileNeverWritesPastItsBuffer)
{
    set_flash_font_language(0);
    const std::string long_name(300, 'f');
    // Four bytes more than the size passed on; they keep their '#' marks unless the function
    // writes too far.
    char out[260];
    std::memset(out, '#', sizeof out);
    EXPECT_FALSE(get_fontfile(long_name.c_str(), false, false, out, 256));
    // A failed lookup leaves an empty string, not a truncated path.
    EXPECT_EQ(0, out[0]);
    for (int i = 256; i < 260; i++)
        EXPECT_EQ('#', out[i]);

    char small[16];
    EXPECT_FALSE(get_fontfile("Arial", false, false, small, 16)); // "./Capture it.ttf" needs 17
    // The path has 16 characters, so 17 bytes with the terminator is the smallest size that
    // succeeds.
    char exact[17];
    EXPECT_TRUE(get_fontfile("Arial", false, false, exact, 17));
    EXPECT_STREQ("./Capture it.ttf", exact);
}
