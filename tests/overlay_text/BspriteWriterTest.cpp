// The ".bsprite" writer against bytes worked out by hand, in both versions
// and in the 4-byte part form.

#include "packkit/BspriteWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using packkit::BspriteWriter;
using Bytes = std::vector<uint8_t>;

TEST(BspriteWriterTest, CurrentVersionWithPartsFramesExtraBytesAndAnimations)
{
    BspriteWriter sprite;
    sprite.flags |= BspriteWriter::FRAME_EXTRA;
    sprite.modules = { { 1, 2, 3, 4 }, { -1, 0x100, 0x1234, 5 } };
    BspriteWriter::Frame first;
    first.parts = { { 1, -2, 3, 1 } };
    first.rect = { 0, 0, 200, -1 };
    first.extra = { 9, 8, 7, 6 };
    BspriteWriter::Frame second;
    second.parts = { { 0x2C5, 0, 0, 2 } };
    sprite.frames = { first, second };
    sprite.animations = { { { 1, 2, -1, 4, 3 } } };

    const Bytes expected = {
        0xDF, 0x03, 0x30, 0x24, 0x00, 0x00, 0x02, 0x00, // version, flags 0x2430, 2 modules
        0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, // module 0
        0xFF, 0xFF, 0x00, 0x01, 0x34, 0x12, 0x05, 0x00, // module 1
        0x02, 0x00, // 2 parts
        0x01, 0xFE, 0xFF, 0x03, 0x00, 0x01, // module 1 at (-2, 3), flip horizontally
        0xC5, 0x00, 0x00, 0x00, 0x00, 0x82, // module 0x2C5: bits 8-9 in the flags byte
        0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, // 2 frames: one part each
        0x00, 0x00, 0xC8, 0xFF, 0x00, 0x00, 0x00, 0x00, // rectangles as signed bytes
        0x09, 0x08, 0x07, 0x06, 0x00, 0x00, 0x00, 0x00, // extra bytes
        0x01, 0x00, 0x01, 0x02, 0xFF, 0xFF, 0x04, 0x00, 0x03, // 1 animation frame
        0x01, 0x00, 0x01, 0x00, 0x00, 0x00, // 1 animation
    };
    EXPECT_EQ(sprite.bytes(), expected);
}

TEST(BspriteWriterTest, OtherVersionsPadModulesAndWriteWideRectangles)
{
    BspriteWriter sprite;
    sprite.version = 0x0100;
    sprite.modules = { { 5, 6, 7, 8 } };
    sprite.frames.resize(1);
    sprite.frames[0].rect = { 1, -2, 300, 4 };
    const Bytes expected = {
        0x00, 0x01, 0x30, 0x04, 0x00, 0x00, 0x01, 0x00, // version, flags 0x430, 1 module
        0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x08, 0x00, // the skipped zero, then the module
        0x00, 0x00, // no parts
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, // 1 frame without parts
        0x01, 0x00, 0xFE, 0xFF, 0x2C, 0x01, 0x04, 0x00, // its rectangle as int16
        0x00, 0x00, 0x00, 0x00, // no animations
    };
    EXPECT_EQ(sprite.bytes(), expected);
}

TEST(BspriteWriterTest, ShortPartsWithoutFrameRectangles)
{
    BspriteWriter sprite;
    sprite.flags = BspriteWriter::MODULE_SIZES | BspriteWriter::NO_FRAME_RECTS;
    sprite.modules = { { 0, 0, 2, 3 } };
    sprite.frames.resize(1);
    sprite.frames[0].parts = { { 0, -2, 3, 1 } };
    const Bytes expected = {
        0xDF, 0x03, 0x10, 0x10, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, // header, module 0
        0x01, 0x00, 0x00, 0xFE, 0x03, 0x01, // 1 part of 4 bytes
        0x01, 0x00, 0x01, 0x00, 0x00, 0x00, // 1 frame, no rectangle
        0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(sprite.bytes(), expected);
}

} // namespace
