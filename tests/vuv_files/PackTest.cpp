// Packs of the catalogue: the index of "textures", image and text records
// (inline and by reference), decoding and the "window" records.

#include "support/CatalogueFolders.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVPack.h"
#include "VUV/VUVPackIndex.h"
#include "VUV/VUVRecords.h"
#include "VUV/VUVWindowFile.h"
#include "packkit/PngImageFile.h"
#include "packkit/VuvPackWriter.h"
#include "packkit/VuvWindowWriter.h"
#include "support/CapturedLog.h"
#include "support/RecordingLogger.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using packkit::ByteWriter;
using packkit::VuvPackWriter;
using Bytes = std::vector<uint8_t>;
using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A w x h picture of one colour.
Bytes solidPng(int width, int height, uint8_t red, uint8_t alpha = 255)
{
    Bytes rgba;
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), { red, 20, 30, alpha });
    return packkit::PngImageFile::encode(width, height, rgba);
}

// The pointer closes the file at the end of its scope. A unique_ptr does not call its deleter for
// null, so a file that was not found needs no special handling.
FilePtr open(const char* name)
{
    return FilePtr(vuv::openFile(name), std::fclose);
}

// An image record is a 0 byte, a 32-bit length with the low byte first and the data; a reference
// is a 1 byte and a 32-bit offset from the start of the file. The offsets noted below follow from
// that: 1 + 4 + 3 = 8 for the first picture, 5 for a reference, 1 + 4 + 1 = 6 for the second
// picture.
TEST(VuvRecords, ReadsAReferenceThenAnInlineRecordFromTheRightPlaces)
{
    CatalogueFolders folders;
    ByteWriter file;
    VuvPackWriter::imageRecord(file, { 7, 8, 9 }); // 0: the shared data
    VuvPackWriter::referenceRecord(file, 0); // 8
    VuvPackWriter::imageRecord(file, { 5 }); // 13
    VuvPackWriter::referenceRecord(file, 0); // 19
    VuvPackWriter::textRecord(file, "h\xC3\xA9"); // 24
    folders.bundle("pack", file.bytes());

    FilePtr pack = open("pack");
    ASSERT_TRUE(pack);
    uint8_t buffer[8];
    int length = 0;
    // Start at the reference, so the reader has to jump back to offset 0 for the data.
    ASSERT_EQ(std::fseek(pack.get(), 8, SEEK_SET), 0);
    ASSERT_TRUE(vuv::readImageRecord(pack.get(), buffer, sizeof buffer, &length));
    EXPECT_EQ(Bytes(buffer, buffer + length), (Bytes{ 7, 8, 9 }));
    // After following a reference the file stands behind the reference itself, at 8 + 5 = 13, and
    // not behind the data it led to, at 8. Reading records one after another depends on this.
    EXPECT_EQ(std::ftell(pack.get()), 13);
    ASSERT_TRUE(vuv::readImageRecord(pack.get(), buffer, sizeof buffer, &length));
    EXPECT_EQ(Bytes(buffer, buffer + length), (Bytes{ 5 }));
    // Skipping a reference passes over its five bytes, 19 to 24, without going to the data.
    ASSERT_TRUE(vuv::skipTexture(pack.get()));
    EXPECT_EQ(std::ftell(pack.get()), 24);
    std::string text;
    ASSERT_TRUE(vuv::readTextRecord(pack.get(), text));
    EXPECT_EQ(text, "h\xC3\xA9");

    ASSERT_EQ(std::fseek(pack.get(), 0, SEEK_SET), 0);
    // An inline record is skipped together with its data, so the position moves by the whole 8
    // bytes.
    ASSERT_TRUE(vuv::skipTexture(pack.get()));
    EXPECT_EQ(std::ftell(pack.get()), 8);
}

// Each hostile record fails with a trace and writes nothing past the buffer.
TEST(VuvRecords, RefusesHostileRecords)
{
    CatalogueFolders folders;
    // The buffer limit is 4 bytes. 0xFFFFFFFF reads as length -1 and 0xFFFFFFFE as offset -2. The
    // last case has a picture of claimed length 9 at offset 0 and a reference to it at 6, so the
    // limit must also hold for a length reached through a reference.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        { "longer than the buffer", { 0, 5, 0, 0, 0, 1, 2, 3, 4, 5 } },
        { "negative length", { 0, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "short data", { 0, 3, 0, 0, 0, 1 } },
        { "short length", { 0, 3, 0 } },
        { "empty", {} },
        { "reference past the file", { 1, 100, 0, 0, 0 } },
        { "negative reference", { 1, 0xFE, 0xFF, 0xFF, 0xFF } },
        { "reference to itself", { 1, 0, 0, 0, 0 } },
        { "reference to a record beyond the buffer", { 0, 9, 0, 0, 0, 1, 1, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        folders.bundle("bad", c.bytes);
        FilePtr pack = open("bad");
        ASSERT_TRUE(pack);
        // Only the last case is 11 bytes long, and its reading starts at the reference behind the
        // first six bytes. Another case of that length would be started at 6 too.
        if (c.bytes.size() == 11)
            std::fseek(pack.get(), 6, SEEK_SET);
        // The reader is told of 4 bytes; the two behind them are markers that show a write past
        // the limit.
        uint8_t buffer[6] = { 0, 0, 0, 0, 0xAA, 0xAA };
        // The value -1 must survive, since a refused record leaves the caller's length untouched.
        int length = -1;
        // The trace collects across cases, so it is emptied first; otherwise the line of an
        // earlier case would satisfy the search below.
        CatalogueFolders::traced().clear();
        EXPECT_FALSE(vuv::readImageRecord(pack.get(), buffer, 4, &length)) << c.what;
        EXPECT_EQ(buffer[4], 0xAA) << c.what;
        EXPECT_EQ(length, -1) << c.what;
        EXPECT_NE(CatalogueFolders::traced().find("[Debug 1]"), std::string::npos) << c.what;
    }
    // The record claims 5 bytes and has 1. Seeking past the end of a file can succeed, so the skip
    // has to notice the missing data in another way.
    folders.bundle("bad", { 0, 5, 0, 0, 0, 1 });
    FilePtr pack = open("bad");
    EXPECT_FALSE(vuv::skipTexture(pack.get()));
    // As a 32-bit number with the low byte first this is 2,147,483,647, with nothing behind it.
    folders.bundle("badtext", { 0xFF, 0xFF, 0xFF, 0x7F });
    FilePtr text = open("badtext");
    std::string out;
    EXPECT_FALSE(vuv::readTextRecord(text.get(), out));
}

TEST(VuvImage, DecodesPremultipliedAndRefusesNonImages)
{
    const Bytes bytes = solidPng(3, 2, 200, 128);
    const vuv::VUVImageRef image = vuv::imageFromBuffer(bytes.data(), int(bytes.size()), "pack");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3);
    EXPECT_EQ(image->height(), 2);
    // Colours are multiplied by alpha / 255: 200 * 128 / 255 gives 100, 20 gives 10 and 30 gives
    // 15, while alpha stays 128.
    EXPECT_EQ(Bytes(image->pixels().begin(), image->pixels().begin() + 4), (Bytes{ 100, 10, 15, 128 }));

    const Bytes junk{ 1, 2, 3, 4, 5, 6, 7, 8 };
    // The first half keeps the PNG signature, so this is recognised as a PNG and fails later, in
    // the decoder.
    const Bytes truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    testsupport::CaptureLog();
    EXPECT_FALSE(vuv::imageFromBuffer(junk.data(), int(junk.size()), "pack"));
    EXPECT_FALSE(vuv::imageFromBuffer(truncated.data(), int(truncated.size()), "pack"));
    EXPECT_FALSE(vuv::imageFromBuffer(nullptr, 0, "pack"));
    const std::string noPicture =
        "ERROR: \"pack\" is damaged: a picture in it is neither a PNG nor a JPEG image; it is not shown\n";
    // Three calls fail but two lines appear, for the junk and for the empty buffer. The cut
    // picture is reported by the decoder through its own logger.
    EXPECT_EQ(testsupport::CapturedLog(), noPicture + noPicture);
}

TEST(VuvImage, LoadsDemoIconsFromDocuments)
{
    CatalogueFolders folders;
    folders.documents("DEMO_icon.png", solidPng(4, 4, 9));
    const vuv::VUVImageRef icon = vuv::loadDemoIcon("DEMO");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 4);
    EXPECT_FALSE(vuv::loadDemoIcon("NONE"));
    // This path leads back to the icon written above, so it is refused for its name and not
    // because the file is missing.
    EXPECT_FALSE(vuv::loadDemoIcon("../docs/DEMO"));
}

// A damaged icon is named: a cut one by the decoder, with its reason, and
// one that is no picture at all here.
TEST(VuvImage, ADamagedDemoIconIsNamed)
{
    CatalogueFolders folders;
    testsupport::RecordingLogger decoder;
    const Bytes whole = solidPng(4, 4, 9);
    // The closing chunk of a PNG takes 12 bytes, so cutting 20 also damages the chunk before it,
    // while the signature at the front stays whole.
    folders.documents("DEMO_icon.png", Bytes(whole.begin(), whole.end() - 20));
    EXPECT_FALSE(vuv::loadDemoIcon("DEMO"));
    EXPECT_EQ(decoder.at(engine::ELL_ERROR),
              std::vector<std::string>{ "Could not decode PNG image (read beyond end of data): DEMO_icon.png" });
    folders.documents("DEMO_icon.png", { 1, 2, 3, 4, 5, 6, 7, 8 });
    // Capturing starts after the cut icon was tried, so the text compared below comes from the
    // second file alone.
    testsupport::CaptureLog();
    EXPECT_FALSE(vuv::loadDemoIcon("DEMO"));
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: \"DEMO_icon.png\" is damaged: it is neither a PNG nor a JPEG image; it is not shown\n");
}

// The red values 1 to 5 mark the five pictures. The second pack has no icon data of its own; its
// last value, 0, makes the writer refer to the icon of pack 0.
std::vector<VuvPackWriter::Pack> twoPacks()
{
    return { { "ABCD_EN_US.VUV", solidPng(16, 25, 1), solidPng(5, 5, 2), "Abcd", "Second", "About",
               solidPng(25, 17, 3) },
             { "EFGH_EN.VUV", solidPng(16, 25, 4), {}, "Efgh", "", "", solidPng(13, 17, 5), 0 } };
}

TEST(VuvPackIndex, ReadsTheIndexAndThePacksAtTheirOffsets)
{
    CatalogueFolders folders;
    folders.bundle("textures", VuvPackWriter::textures(twoPacks()).bytes());
    ASSERT_TRUE(vuv::VUVPackIndex::ReadPackIndex());
    ASSERT_EQ(vuv::VUVPackIndex::s_packCount, 2);
    // This points into s_packs, so it must be used before FreePackIndex empties the index at the
    // end of the test.
    const vuv::VUVPackIndex::Entry* second = vuv::VUVPackIndex::find("EFGH_EN.VUV");
    ASSERT_TRUE(second);
    EXPECT_TRUE(vuv::VUVPackIndex::find("ABCD_EN_US.VUV"));
    // The whole name has to match: this one shares its first seven characters with
    // "ABCD_EN_US.VUV" and is still not found.
    EXPECT_FALSE(vuv::VUVPackIndex::find("ABCD_EN.VUV"));

    FilePtr file = open("textures");
    vuv::VUVScratchBuffer scratch;
    vuv::VUVPack pack;
    ASSERT_EQ(std::fseek(file.get(), vuv::VUVPackIndex::s_packs[0].offset, SEEK_SET), 0);
    ASSERT_TRUE(pack.read(file.get(), scratch, "textures"));
    EXPECT_EQ(pack.cover->height(), 25);
    EXPECT_EQ(pack.icon->width(), 5);
    EXPECT_EQ(pack.description, "About");
    EXPECT_EQ(pack.screenshot->width(), 25);

    // The second pack's icon refers to the first pack's.
    ASSERT_EQ(std::fseek(file.get(), second->offset, SEEK_SET), 0);
    // The same pack and scratch buffer are used again, so values left from the first read would
    // show in the checks that follow.
    ASSERT_TRUE(pack.read(file.get(), scratch, "textures"));
    EXPECT_EQ(pack.icon->width(), 5);
    // Red 2 is the mark of the first pack's icon, which shows that the reference was followed to
    // the right picture. At alpha 255 premultiplying leaves the value as it is.
    EXPECT_EQ(pack.icon->pixels()[0], 2);
    EXPECT_EQ(pack.shortTitle, "Efgh");
    EXPECT_EQ(pack.secondTitle, "");
    EXPECT_EQ(pack.screenshot->width(), 13);

    vuv::VUVPackIndex::FreePackIndex();
    EXPECT_EQ(vuv::VUVPackIndex::s_packCount, 0);
    EXPECT_TRUE(vuv::VUVPackIndex::s_packs.empty());
}

TEST(VuvPackIndex, RefusesBadIndexesAndStaysEmpty)
{
    CatalogueFolders folders;
    const Bytes good = VuvPackWriter::textures(twoPacks()).bytes();
    // Overwrites bytes of a good index in place and keeps its length. The patch must end within
    // the file, since the copy does not check.
    auto with = [&](size_t at, Bytes patch) {
        Bytes bytes = good;
        std::copy(patch.begin(), patch.end(), bytes.begin() + long(at));
        return bytes;
    };
    // The patches follow the layout: the count at 0, then the first entry with a 15-byte name at 4
    // and its offset at 19. Fifteen letters fill the name and leave no terminating zero. Thirty
    // bytes hold the first entry but not the whole second one.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        { "negative count", with(0, { 0xFF, 0xFF, 0xFF, 0xFF }) },
        { "count beyond the file", with(0, { 0xFF, 0xFF, 0xFF, 0x0F }) },
        { "unterminated name", with(4, Bytes(15, 'A')) },
        { "name with a slash", with(4, { '.', '.', '/' }) },
        { "offset past the file", with(19, { 0xFF, 0xFF, 0xFF, 0x0F }) },
        { "truncated index", Bytes(good.begin(), good.begin() + 30) },
        { "empty", {} },
    };
    for (const auto& c : cases) {
        folders.bundle("textures", good);
        // A good index is read first in each round, so a refusal has to clear two loaded packs and
        // not just leave an empty index empty.
        ASSERT_TRUE(vuv::VUVPackIndex::ReadPackIndex());
        folders.bundle("textures", c.bytes);
        EXPECT_FALSE(vuv::VUVPackIndex::ReadPackIndex()) << c.what;
        EXPECT_EQ(vuv::VUVPackIndex::s_packCount, 0) << c.what;
        EXPECT_TRUE(vuv::VUVPackIndex::s_packs.empty()) << c.what;
    }
}

TEST(VuvScratchBuffer, LendsToOneUserAtATime)
{
    CatalogueFolders folders;
    ByteWriter file;
    VuvPackWriter::imageRecord(file, solidPng(2, 2, 1));
    folders.bundle("pack", file.bytes());
    vuv::VUVScratchBuffer scratch;
    {
        const vuv::VUVScratchBuffer::Lease held = scratch.lease();
        ASSERT_TRUE(held.data());
        // The refused lease ends with this statement and must not hand back the buffer that held
        // still owns; the failing loadImage below checks that as well.
        EXPECT_FALSE(scratch.lease().data());
        FilePtr pack = open("pack");
        EXPECT_FALSE(vuv::loadImage(pack.get(), scratch, "pack"));
    }
    // The lease ended with the block above. The file is opened afresh, so reading starts at the
    // record again.
    FilePtr pack = open("pack");
    EXPECT_TRUE(vuv::loadImage(pack.get(), scratch, "pack"));
}

// A record that does not decode is named with the file and the reason: a cut
// picture by the decoder, bytes that are no picture at all beside it.
TEST(VuvWindowFile, APictureThatDoesNotDecodeIsNamedWithTheFile)
{
    CatalogueFolders folders;
    const Bytes whole = solidPng(4, 4, 9);
    // Both records have a correct length, so the window file itself reads well and the failure
    // comes from decoding. The cut picture speaks through the decoder's logger, the other through
    // the captured log, and each case expects silence from the other side.
    const struct
    {
        const char* what;
        Bytes record;
        std::vector<std::string> decoded;
        std::string logged;
    } cases[] = {
        { "a cut picture",
          Bytes(whole.begin(), whole.end() - 20),
          { "Could not decode PNG image (read beyond end of data): window" },
          "" },
        { "no picture, its length intact",
          Bytes(whole.size(), 'x'),
          {},
          "ERROR: \"window\" is damaged: a picture in it is neither a PNG nor a JPEG image; it is not shown\n" },
    };
    for (const auto& c : cases) {
        folders.bundle("window", packkit::VuvWindowWriter::window({ c.record }).bytes());
        // Made anew in each round, so messages from the case before are not counted again.
        testsupport::RecordingLogger decoder;
        vuv::VUVScratchBuffer scratch;
        vuv::VUVWindowFile window;
        ASSERT_TRUE(window.open()) << c.what;
        testsupport::CaptureLog();
        EXPECT_FALSE(window.nextImage(scratch)) << c.what;
        EXPECT_EQ(testsupport::CapturedLog(), c.logged) << c.what;
        EXPECT_EQ(decoder.at(engine::ELL_ERROR), c.decoded) << c.what;
    }
}

TEST(VuvWindowFile, ReadsItsRecordsInOrderAndStopsAtABadOne)
{
    CatalogueFolders folders;
    folders.bundle("window",
                   packkit::VuvWindowWriter::window({ solidPng(2, 3, 1), solidPng(4, 5, 2), { 1, 2, 3 } }).bytes());
    vuv::VUVScratchBuffer scratch;
    vuv::VUVWindowFile window;
    ASSERT_TRUE(window.open());
    EXPECT_EQ(window.nextImage(scratch)->width(), 2);
    EXPECT_EQ(window.nextImage(scratch)->width(), 4);
    testsupport::CaptureLog();
    EXPECT_FALSE(window.nextImage(scratch));
    testsupport::DropCapturedLog(); // the line of the record that is no picture, checked above
    // Asking once more after a failure must fail again and print nothing new that the caller has
    // to expect.
    EXPECT_FALSE(window.nextImage(scratch));

    Bytes truncated = packkit::VuvWindowWriter::window({ solidPng(2, 3, 1) }).bytes();
    // The file now ends one byte before its last record is complete.
    truncated.pop_back();
    folders.bundle("window", truncated);
    // Opening the same object again starts over at the first record of the new file.
    ASSERT_TRUE(window.open());
    EXPECT_FALSE(window.nextImage(scratch));
}

} // namespace
