/*
 * Checks how the file system mounts zip, pak and folder archives and finds files in them, and that
 * corrupt archives are turned down with a logged error. makeZip and makePak build archives in
 * memory, so that a test can damage chosen bytes at known offsets. The fixture writes them to a
 * scratch folder, mounts them through fs and reads entries back with contentsOf, which turns a
 * failed open into a marker text. A change to the layout the builders write must be carried into
 * the byte offsets of the damage tests.
 */
#include "io/CFileSystem.h"
#include "support/RecordingLogger.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>

using engine::u16;
using engine::u32;
using engine::io::CFileSystem;
using engine::io::IReadFile;

namespace {

// Appends the low 16 bits, low byte first: 0x0102 becomes 02 01. Higher bits are dropped, so
// lengths and counts written this way must stay below 65536.
void putLE16(std::string& out, u32 value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// The low half goes first, so 0x04034b50 becomes 50 4b 03 04, which begins with the letters "PK".
void putLE32(std::string& out, u32 value)
{
    putLE16(out, value & 0xFFFF);
    putLE16(out, value >> 16);
}

std::string rawDeflate(const std::string& data)
{
    z_stream stream{};
    // Negative window bits leave out the zlib header and trailer, as a zip entry holds the bare
    // deflate stream.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives an upper limit for the packed size, so the single deflate call with
    // Z_FINISH has room to end the stream.
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer to the bytes really written; the spare zeros would otherwise count as packed
    // data.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct ZipEntry
{
    std::string name;
    std::string data;
    bool deflated;
};

// A zip archive of the entries: local headers and data, the central
// directory, the end record.
std::string makeZip(const std::vector<ZipEntry>& entries)
{
    std::string body, directory;
    for (const ZipEntry& entry : entries) {
        const std::string packed = entry.deflated ? rawDeflate(entry.data) : entry.data;
        // The checksum covers the unpacked data, also for deflated entries.
        const u32 crc = u32(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), uInt(entry.data.size())));
        const u16 method = entry.deflated ? 8 : 0;
        // Where this entry's local header starts. It must be taken before anything of the entry is
        // appended, since the directory points back to it.
        const u32 offset = u32(body.size());
        // The local header has 30 fixed bytes, followed by the name and the packed data;
        // DamagedZipEntriesDoNotOpen counts on this.
        putLE32(body, 0x04034b50);
        putLE16(body, 20);
        putLE16(body, 0);
        putLE16(body, method);
        putLE32(body, 0); // time and date
        putLE32(body, crc);
        putLE32(body, u32(packed.size()));
        putLE32(body, u32(entry.data.size()));
        putLE16(body, u32(entry.name.size()));
        putLE16(body, 0);
        body += entry.name + packed;

        // A directory entry has 46 fixed bytes before the name, with the unpacked size at offset
        // 24 and the offset of the local header last.
        putLE32(directory, 0x02014b50);
        putLE16(directory, 20);
        putLE16(directory, 20);
        putLE16(directory, 0);
        putLE16(directory, method);
        putLE32(directory, 0);
        putLE32(directory, crc);
        putLE32(directory, u32(packed.size()));
        putLE32(directory, u32(entry.data.size()));
        putLE16(directory, u32(entry.name.size()));
        putLE32(directory, 0); // extra and comment lengths
        putLE32(directory, 0); // disk, internal attributes
        putLE32(directory, 0); // external attributes
        putLE32(directory, offset);
        directory += entry.name;
    }
    std::string zip = body + directory;
    // The end record takes 22 bytes, as its comment is empty. The directory follows the body
    // directly, so body.size() is its offset.
    putLE32(zip, 0x06054b50);
    putLE32(zip, 0);
    putLE16(zip, u32(entries.size()));
    putLE16(zip, u32(entries.size()));
    putLE32(zip, u32(directory.size()));
    putLE32(zip, u32(body.size()));
    putLE16(zip, 0);
    return zip;
}

struct PakEntry
{
    std::string name;
    std::string data;
};

// Lays out a 12-byte header ("PACK", directory offset, directory size), then all the data, then a
// directory of 64 bytes per entry.
std::string makePak(const std::vector<PakEntry>& entries)
{
    std::string data, directory;
    for (const PakEntry& entry : entries) {
        std::string name = entry.name;
        // Names fill a fixed field of 56 bytes, padded with nulls; a longer name would be cut.
        name.resize(56, '\0');
        directory += name;
        // Offsets count from the start of the file, hence the 12 for the header. After a first
        // entry of 4 bytes the second starts at 16. The line must run before the data is appended.
        putLE32(directory, 12 + u32(data.size()));
        putLE32(directory, u32(entry.data.size()));
        data += entry.data;
    }
    std::string pak = "PACK";
    putLE32(pak, 12 + u32(data.size()));
    putLE32(pak, u32(directory.size()));
    return pak + data + directory;
}

// The long run packs to far less than its 3007 characters, and the different ending makes a result
// that was cut short compare unequal.
const std::string kLongText = std::string(3000, 'a') + "the end";

class Archives : public ::testing::Test
{
protected:
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    testsupport::RecordingLogger logger;
    CFileSystem* fs = new CFileSystem;
    // TearDown runs before the members are destroyed, so the file system goes while the logger and
    // the folder still exist.
    void TearDown() override { fs->drop(); }

    std::string contentsOf(const char* name)
    {
        IReadFile* file = fs->createAndOpenFile(name);
        if (!file)
            return "<none>";
        std::string bytes(u32(file->getSize()), '\0');
        long position = -1;
        const void* buffer = file->getBuffer(&position);
        if (buffer && position == 0)
            bytes.assign(static_cast<const char*>(buffer), bytes.size());
        else
            bytes = "<not in memory>";
        file->drop();
        return bytes;
    }

    // Needs both the refusal and at least one error in the log. Errors left from an earlier case
    // would count as well, so callers clear the log first.
    bool refusedWithLog(bool added) { return !added && !logger.at(engine::ELL_ERROR).empty(); }
};

} // namespace

TEST_F(Archives, ZipHandsOutStoredAndDeflatedEntriesBeforeTheDisk)
{
    folder.write("pack.zip",
                 makeZip({ { "Textures/Deck.TGA", "stored bytes", false },
                           { "scripts/long.txt", kLongText, true },
                           { "empty.bin", "", true },
                           { "folder/", "", false } }));
    // The same name on disk with other contents shows which of the two was opened.
    folder.write("deck.tga", "the disk copy");
    ASSERT_TRUE(fs->addZipFileArchive("pack.zip"));
    EXPECT_EQ(contentsOf("deck.tga"), "stored bytes"); // case and path ignored
    EXPECT_EQ(contentsOf("any/path/LONG.txt"), kLongText);
    EXPECT_EQ(contentsOf("empty.bin"), "");
    EXPECT_TRUE(fs->existFile("long.txt"));
    // An entry whose name ends in a slash is a directory and is not found as a file.
    EXPECT_FALSE(fs->existFile("folder"));
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(Archives, ZipKeepsPathsAndCaseWhenAsked)
{
    folder.write("pack.zip",
                 makeZip({ { "Textures/Deck.TGA", "deck", false }, { "Textures\\wheel.tga", "wheel", true } }));
    // The two false arguments turn off the ignoring of case and of paths, so a name must match in
    // full.
    ASSERT_TRUE(fs->addZipFileArchive("pack.zip", false, false));
    EXPECT_EQ(contentsOf("Textures/Deck.TGA"), "deck");
    // The archive stores this name with a backslash, yet it is found with a forward slash.
    EXPECT_EQ(contentsOf("Textures/wheel.tga"), "wheel");
    EXPECT_EQ(contentsOf("textures/deck.tga"), "<none>");
    EXPECT_EQ(contentsOf("Deck.TGA"), "<none>");
}

TEST_F(Archives, ArchiveMayLieInsideAnEarlierArchive)
{
    const std::string inner = makePak({ { "maps/e1m1.bsp", "level" } });
    folder.write("outer.zip", makeZip({ { "inner.pak", inner, true } }));
    ASSERT_TRUE(fs->addZipFileArchive("outer.zip"));
    // inner.pak does not exist on disk, so it can only be opened through the zip mounted before,
    // which unpacks it.
    ASSERT_TRUE(fs->addPakFileArchive("inner.pak"));
    EXPECT_EQ(contentsOf("e1m1.bsp"), "level");
}

TEST_F(Archives, CorruptZipArchivesAreRefusedWithALog)
{
    const std::string zip = makeZip({ { "a.txt", kLongText, true }, { "b.txt", "bee", false } });
    std::string badDirectoryOffset = zip;
    // The directory offset takes bytes 16 to 19 of the 22-byte end record, so the third byte from
    // the end is its high byte.
    badDirectoryOffset[zip.size() - 3] = char(0x7F); // central directory far beyond the file
    std::string impossibleSize = zip;
    // 24 is where the unpacked size lies in the directory entry, and 3 more reaches its high byte.
    impossibleSize[impossibleSize.find("\x50\x4b\x01\x02") + 24 + 3] = char(0x7F); // unpacked size ~2 GB
    const std::vector<std::string> corrupt = {
        zip.substr(0, zip.size() / 2), zip.substr(0, zip.size() - 1), badDirectoryOffset, impossibleSize, "PK", ""
    };
    for (size_t i = 0; i < corrupt.size(); ++i) {
        logger.lines.clear();
        const std::string name = "corrupt" + std::to_string(i) + ".zip";
        folder.write(name, corrupt[i]);
        EXPECT_TRUE(refusedWithLog(fs->addZipFileArchive(name.c_str()))) << i;
    }
    // For a file that does not exist only the refusal is asked for, not a log entry.
    EXPECT_FALSE(fs->addZipFileArchive("missing.zip"));
}

TEST_F(Archives, DamagedZipEntriesDoNotOpen)
{
    std::string zip = makeZip({ { "a.txt", kLongText, true }, { "b.txt", "bee", false } });
    // Skips the 30 header bytes, the 5 of the name and 4 of the packed data, and so changes the
    // fifth packed byte.
    zip[30 + 5 + 4] ^= 0x55; // inside a.txt's deflated data
    zip[zip.find("bee")] = 'B'; // stored data no longer matches its checksum
    folder.write("damaged.zip", zip);
    // The headers are intact, so mounting succeeds; the damage shows only when an entry is opened,
    // with one error for each of the two.
    ASSERT_TRUE(fs->addZipFileArchive("damaged.zip"));
    EXPECT_EQ(contentsOf("a.txt"), "<none>");
    EXPECT_EQ(contentsOf("b.txt"), "<none>");
    EXPECT_EQ(logger.at(engine::ELL_ERROR).size(), 2u);
}

TEST_F(Archives, PakHandsOutItsEntries)
{
    folder.write("id.pak", makePak({ { "sound/Jump.wav", "RIFF" }, { "gfx/sky.tga", kLongText }, { "empty", "" } }));
    ASSERT_TRUE(fs->addPakFileArchive("id.pak"));
    EXPECT_EQ(contentsOf("jump.wav"), "RIFF");
    EXPECT_EQ(contentsOf("sky.tga"), kLongText);
    EXPECT_EQ(contentsOf("empty"), "");
    EXPECT_FALSE(fs->existFile("other.tga"));
}

TEST_F(Archives, CorruptPakArchivesAreRefusedWithALog)
{
    const std::string pak = makePak({ { "a", "0123456789" } });
    std::string entryOutside = pak;
    // The directory is last in the file and ends with the entry's size, so this is the low byte of
    // that size, 10 before. The whole file has 12 + 10 + 64 = 86 bytes.
    entryOutside[pak.size() - 4] = char(0x7F); // size 127, beyond the file
    std::string oddDirectory = pak;
    // Byte 8 is the low byte of the directory size; 63 in place of 64 is no whole number of
    // entries.
    oddDirectory[8] = char(63);
    std::string badMagic = pak;
    badMagic[0] = 'Q';
    // Without its last byte the file ends before its directory does, and "PACK" alone stops within
    // the header.
    const std::vector<std::string> corrupt = { pak.substr(0, pak.size() - 1), entryOutside, oddDirectory, badMagic,
                                               "PACK" };
    for (size_t i = 0; i < corrupt.size(); ++i) {
        logger.lines.clear();
        const std::string name = "corrupt" + std::to_string(i) + ".pak";
        folder.write(name, corrupt[i]);
        EXPECT_TRUE(refusedWithLog(fs->addPakFileArchive(name.c_str()))) << i;
    }
}

TEST_F(Archives, FolderArchiveLooksBelowItsFolder)
{
    folder.write("packs/menu/main.swf", "swf");
    ASSERT_TRUE(fs->addFolderFileArchive("packs/menu"));
    IReadFile* file = fs->createAndOpenFile("some/where/main.swf");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getSize(), 3);
    // The file reports the path it was found at, not the name it was asked for.
    EXPECT_STREQ(file->getFileName(), "packs/menu/main.swf");
    file->drop();
    EXPECT_TRUE(fs->existFile("main.swf"));
    EXPECT_FALSE(fs->existFile("menu")); // folders are not files

    ASSERT_TRUE(fs->addFolderFileArchive("packs", true, false));
    EXPECT_TRUE(fs->existFile("menu/main.swf"));
}

TEST_F(Archives, ZipIsAskedBeforePakBeforeFolder)
{
    // Each archive holds the same name with its own kind as contents, so the text read back tells
    // which one answered.
    folder.write("f/name.txt", "folder");
    folder.write("p.pak", makePak({ { "name.txt", "pak" } }));
    folder.write("z.zip", makeZip({ { "name.txt", "zip", false } }));
    ASSERT_TRUE(fs->addFolderFileArchive("f"));
    ASSERT_TRUE(fs->addPakFileArchive("p.pak"));
    EXPECT_EQ(contentsOf("name.txt"), "pak");
    ASSERT_TRUE(fs->addZipFileArchive("z.zip"));
    EXPECT_EQ(contentsOf("name.txt"), "zip");
}
