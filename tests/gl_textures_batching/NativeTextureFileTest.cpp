/*
 * Checks CNativeTextureFile by building small texture files in memory and parsing them. A
 * NativeTexture is filled in, bytes() turns it into tags, header and data, and the parse helper
 * tests the tags before passing the remainder to the reader. Accepted files are checked through
 * the level sizes and GL formats the reader reports. Refused ones are mostly checked through
 * getRefusal() as well, so a file rejected for the wrong reason also fails.
 */
#include "video/CNativeTextureFile.h"

#include "io/IReadFile.h"
#include "packkit/NativeTextureWriter.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>
#include <vector>

using engine::video::CNativeTextureFile;
using packkit::NativeTexture;

namespace {

// Parses a whole file the way the texture reads it: tags, then the rest.
bool parse(const std::vector<uint8_t>& file, CNativeTextureFile& reader)
{
    // The size check comes first so that hasTags is not handed a file shorter than the tags. A
    // false from here leaves the reader untouched, so getRefusal() then says nothing about this
    // file.
    if (file.size() < CNativeTextureFile::TagSize || !CNativeTextureFile::hasTags(file.data()))
        return false;
    return reader.parse(file.data() + CNativeTextureFile::TagSize, uint32_t(file.size() - CNativeTextureFile::TagSize));
}

// mipCount counts the levels after level 0, so 8 describes 9 levels. The data is all zeros because
// these tests look at sizes and header fields, not at texels.
NativeTexture pvrtc4(uint32_t side, uint32_t mipCount, size_t dataBytes)
{
    NativeTexture t;
    t.pixelType = 0x19;
    t.width = t.height = side;
    t.mipCount = mipCount;
    t.data.assign(dataBytes, 0);
    return t;
}

} // namespace

TEST(NativeTextureFile, CompressedLevelsAreChargedAtLeastTwoByTwoBlocks)
{
    // At 4 bits per pixel, 256 x 256 takes 256 * 256 / 2 = 32768 bytes. From 8 x 8 down the size
    // stays at 2 x 2 blocks of 8 bytes, 32, even for 1 x 1. The nine sizes add up to the 43776
    // bytes passed below.
    const uint32_t expected[] = { 32768, 8192, 2048, 512, 128, 32, 32, 32, 32 };
    NativeTexture t = pvrtc4(256, 8, 43776);
    t.alpha = true;
    CNativeTextureFile reader;
    ASSERT_TRUE(parse(t.bytes(), reader));
    ASSERT_EQ(reader.getLevelCount(), 9u);
    EXPECT_EQ(reader.getInternalFormat(), uint32_t(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG));
    uint32_t side = 256;
    for (uint32_t level = 0; level < 9; ++level, side /= 2) {
        EXPECT_EQ(reader.getLevel(level).Size, expected[level]) << "level " << level;
        EXPECT_EQ(reader.getLevel(level).Width, side);
    }

    const auto* twoBit = CNativeTextureFile::findFormat(0x18);
    ASSERT_NE(twoBit, nullptr);
    EXPECT_EQ(CNativeTextureFile::getLevelSize(*twoBit, 16, 16), 64u); // 2 x 4 blocks of 8 x 4
}

TEST(NativeTextureFile, PlainTypesMapToTheirGlFormats)
{
    const struct
    {
        uint32_t type;
        uint32_t internal, format, pixelType, bytesPerPixel;
    } cases[] = {
        { 0x01, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2 },
        { 0x10, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2 },
        { 0x11, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2 },
        { 0x12, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 4 },
        { 0x13, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2 },
        { 0x15, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 3 },
        { 0x16, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1 },
        { 0x17, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2 },
    };
    for (const auto& c : cases) {
        NativeTexture t;
        t.pixelType = c.type;
        t.width = 4;
        t.height = 2;
        t.mipCount = 1;
        // Level 0 is 4 x 2, 8 pixels, and level 1 is 2 x 1, 2 pixels. For type 0x15 that makes (8
        // + 2) * 3 = 30 bytes, with level 1 starting at byte 24 and no row padding.
        t.data.assign((8 + 2) * c.bytesPerPixel, 0);
        CNativeTextureFile reader;
        ASSERT_TRUE(parse(t.bytes(), reader)) << std::hex << c.type;
        EXPECT_EQ(reader.getInternalFormat(), c.internal);
        EXPECT_EQ(reader.getFormat().PixelFormat, c.format);
        EXPECT_EQ(reader.getFormat().PixelType, c.pixelType);
        // Types 0x01 and 0x11 share the same GL formats, so this flag is what tells them apart.
        EXPECT_EQ(reader.getFormat().RotateToRGBA5551, c.type == 0x01);
        EXPECT_EQ(reader.getLevel(1).Size, 2 * c.bytesPerPixel);
        EXPECT_EQ(reader.getLevel(1).Data, reader.getLevel(0).Data + 8 * c.bytesPerPixel);
    }
}

TEST(NativeTextureFile, HeadersThatDisagreeWithTheDataAreRefused)
{
    const NativeTexture good = pvrtc4(8, 0, 32);
    CNativeTextureFile reader;
    // The unchanged file has to parse first; otherwise the refusals below could come from
    // something other than the one change.
    ASSERT_TRUE(parse(good.bytes(), reader));

    struct Case
    {
        const char* what;
        NativeTexture t;
        CNativeTextureFile::E_REFUSAL rule;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, CNativeTextureFile::E_REFUSAL rule, auto change) {
        NativeTexture t = good;
        change(t);
        cases.push_back({ what, t, rule });
    };
    add("data size one too large", CNativeTextureFile::ER_DATA_SIZE, [](NativeTexture& t) { t.dataSizeError = 1; });
    add("data size one too small", CNativeTextureFile::ER_DATA_SIZE, [](NativeTexture& t) { t.dataSizeError = -1; });
    // The good file holds 32 bytes, just level 0. A second level of 4 x 4 is charged another 32,
    // so 64 would be needed.
    add("levels past the data", CNativeTextureFile::ER_LEVELS_PAST_DATA, [](NativeTexture& t) { t.mipCount = 1; });
    add("level 0 past the data", CNativeTextureFile::ER_LEVELS_PAST_DATA,
        [](NativeTexture& t) { t.width = t.height = 16; });
    add("pixel type 0x14", CNativeTextureFile::ER_PIXEL_TYPE, [](NativeTexture& t) {
        t.pixelType = 0x14;
        t.bitsPerPixel = 16;
    });
    add("bits per pixel of another type", CNativeTextureFile::ER_BITS_PER_PIXEL,
        [](NativeTexture& t) { t.bitsPerPixel = 2; });
    add("zero width", CNativeTextureFile::ER_EMPTY_SIDE, [](NativeTexture& t) { t.width = 0; });
    // A 1 x 1 texture has no smaller level. Type 0x16 takes 1 byte per pixel and 2 bytes are
    // supplied, so the data would cover both levels and the level count is what must be refused.
    add("more levels than the size has", CNativeTextureFile::ER_LEVEL_COUNT, [](NativeTexture& t) {
        t.width = t.height = 1;
        t.pixelType = 0x16;
        t.mipCount = 1;
        t.data.assign(2, 0);
    });
    // The product of the sides is 2^62, which wraps to 0 in 32 bits; a size computed that way
    // would seem to fit into the 32 bytes.
    add("huge sides", CNativeTextureFile::ER_LEVELS_PAST_DATA,
        [](NativeTexture& t) { t.width = t.height = 0x80000000u; });
    for (const Case& c : cases) {
        CNativeTextureFile r;
        EXPECT_FALSE(parse(c.t.bytes(), r)) << c.what;
        EXPECT_EQ(r.getRefusal(), c.rule) << c.what << ": " << CNativeTextureFile::describe(r.getRefusal());
    }

    std::vector<uint8_t> badMagic = good.bytes();
    badMagic[8 + 44] = 'X';
    EXPECT_FALSE(parse(badMagic, reader));
    EXPECT_EQ(reader.getRefusal(), CNativeTextureFile::ER_MAGIC);
    std::vector<uint8_t> badHeaderSize = good.bytes();
    badHeaderSize[8] = 51;
    EXPECT_FALSE(parse(badHeaderSize, reader));
    EXPECT_EQ(reader.getRefusal(), CNativeTextureFile::ER_HEADER_SIZE);
    std::vector<uint8_t> badTag = good.bytes();
    badTag[7] = '!';
    // No refusal is compared here: the helper stops at the tags, so the reader still holds the
    // result of the parse before.
    EXPECT_FALSE(parse(badTag, reader));
}

TEST(NativeTextureFile, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> file = pvrtc4(8, 1, 64).bytes();
    for (size_t size = 0; size < file.size(); ++size) {
        CNativeTextureFile reader;
        std::vector<uint8_t> cut(file.begin(), file.begin() + long(size));
        EXPECT_FALSE(parse(cut, reader)) << "cut at " << size;
        // Cuts inside the tags are stopped by the helper and set no refusal. After them, an
        // incomplete header gives ER_SHORT, and a complete header followed by fewer than its 64
        // data bytes gives ER_DATA_SIZE.
        if (size >= CNativeTextureFile::TagSize) {
            EXPECT_EQ(reader.getRefusal(),
                      size < CNativeTextureFile::TagSize + CNativeTextureFile::HeaderSize
                          ? CNativeTextureFile::ER_SHORT
                          : CNativeTextureFile::ER_DATA_SIZE)
                << "cut at " << size;
        }
    }
}

TEST(NativeTextureFile, ReadTakesTheRestOfTheFileAfterTheTags)
{
    std::vector<uint8_t> file = pvrtc4(8, 1, 64).bytes();
    auto* memory = new uint8_t[file.size()];
    std::memcpy(memory, file.data(), file.size());
    engine::io::IReadFile* readFile = engine::io::createMemoryReadFile(memory, int(file.size()), "t.btex", false);
    uint8_t tags[CNativeTextureFile::TagSize];
    ASSERT_EQ(readFile->read(tags, sizeof tags), int(sizeof tags));
    ASSERT_TRUE(CNativeTextureFile::hasTags(tags));
    CNativeTextureFile reader;
    EXPECT_TRUE(reader.read(readFile));
    EXPECT_EQ(reader.getLevelCount(), 2u);
    EXPECT_EQ(reader.getWidth(), 8u);
    EXPECT_FALSE(reader.read(readFile)); // nothing left to read
    EXPECT_EQ(reader.getRefusal(), CNativeTextureFile::ER_SHORT);
    // The file is dropped before its buffer is freed, since it was created over that memory.
    readFile->drop();
    delete[] memory;
}
