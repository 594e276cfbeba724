// Overlay sprites without GL: reading ".bsprite" files (both versions, the
// module quirk, animations), refusing damaged ones, painting modules, parts
// and frames with their flips onto the recording graphics, and the getters.

#include "System/COrvixASprite.h"
#include "System/COrvixMemoryStream.h"
#include "packkit/BspriteWriter.h"
#include "support/RecordingOverlayGraphics.h"
#include "support/ScratchFolder.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvix::COrvixASprite;
using packkit::BspriteWriter;
using Graphics = testsupport::RecordingOverlayGraphics;
using Bytes = std::vector<uint8_t>;

// The name matters only for failures: a refused load puts it in its log line, which the
// damaged-file test searches for.
bool Load(COrvixASprite& sprite, const Bytes& bytes, const char* name = "test.bsprite")
{
    return sprite.Load(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), 0, name);
}

// Modules i = 0 .. count - 1 at (10 i, 20) of size (i + 1) x 2, so a
// region's source tells the module.
std::vector<BspriteWriter::Module> Modules(int count)
{
    std::vector<BspriteWriter::Module> modules;
    for (int i = 0; i < count; ++i)
        modules.push_back({ int16_t(10 * i), 20, uint16_t(i + 1), 2 });
    return modules;
}

// Each part is given as module, x, y and flags, and rect as x, y, width and height. Without a rect
// the frame's four values are all 0.
BspriteWriter::Frame Frame(std::vector<BspriteWriter::Part> parts, std::array<int16_t, 4> rect = {})
{
    BspriteWriter::Frame frame;
    frame.parts = std::move(parts);
    frame.rect = rect;
    return frame;
}

TEST(OverlaySpriteTest, ReadsEverySectionOfBothVersions)
{
    // The same content goes through both formats, so each expected value has to survive either
    // encoding. The rect values all fit a signed byte for that reason. Larger sizes read back
    // differently, as FrameSizesReadTheirLowEightBits shows.
    for (uint16_t version : { BspriteWriter::kVersion, uint16_t(0x0100) }) {
        BspriteWriter writer;
        writer.version = version;
        writer.flags |= BspriteWriter::FRAME_EXTRA;
        writer.modules = { { 3, -4, 5, 0x1FF } };
        writer.frames = { Frame({ { 0, -7, 9, 4 } }, { -1, 2, 100, 0x7F }) };
        writer.frames[0].extra = { 1, 2, 3, 4 };
        // One animation of two frames, five values each. The loader flattens them into ten
        // consecutive values, with a frame count of 2 and a first frame of 0 for the animation.
        writer.animations = { { { 0, 5, -6, 7, 8 }, { 0, 9, 1, 2, 3 } } };
        COrvixASprite sprite;
        ASSERT_TRUE(Load(sprite, writer.bytes())) << version;
        const orvix::OvqBspriteData& data = sprite.GetData();
        EXPECT_EQ(data.version, version);
        EXPECT_EQ(data.moduleX[0], 3);
        EXPECT_EQ(data.moduleY[0], -4);
        EXPECT_EQ(sprite.GetModuleWidth(0), 5);
        EXPECT_EQ(sprite.GetModuleHeight(0), 0xFF) << "the low 8 bits of the height";
        EXPECT_EQ(sprite.GetFrameModuleX(0, 0), -7);
        EXPECT_EQ(sprite.GetFrameModuleY(0, 0), 9);
        EXPECT_EQ(data.frameRects, std::vector<int16_t>({ -1, 2, 100, 0x7F }));
        EXPECT_EQ(data.frameExtra, Bytes({ 1, 2, 3, 4 }));
        EXPECT_EQ(data.animationFrames, std::vector<int16_t>({ 0, 5, -6, 7, 8, 0, 9, 1, 2, 3 }));
        EXPECT_EQ(data.animationFrameCount, Bytes({ 2 }));
        EXPECT_EQ(data.animationFirstFrame, std::vector<uint16_t>({ 0 }));
    }
}

TEST(OverlaySpriteTest, ParsesFromAnOffsetWithinTheBytesOnly)
{
    BspriteWriter writer;
    writer.modules = Modules(2);
    // Three filler bytes ahead of the sprite. The load at offset 3 finds two modules only if
    // parsing really starts there and every later position counts from it.
    Bytes bytes = { 0xEE, 0xEE, 0xEE };
    const Bytes sprite = writer.bytes();
    bytes.insert(bytes.end(), sprite.begin(), sprite.end());
    COrvixASprite parsed;
    const char* data = reinterpret_cast<const char*>(bytes.data());
    // Capturing starts before the refused loads below. What they log is dropped unread, as this
    // test checks only the return values.
    testsupport::CaptureLog();
    EXPECT_TRUE(parsed.Load(data, int(bytes.size()), 3));
    EXPECT_EQ(parsed.GetModuleCount(), 2);
    // The sprite's own buffer: a read outside it is one the sanitizer sees.
    for (int offset : { -1, -3, int(sprite.size()) + 1 })
        EXPECT_FALSE(parsed.Load(reinterpret_cast<const char*>(sprite.data()), int(sprite.size()), offset)) << offset;
    EXPECT_FALSE(parsed.Load(nullptr, 10, 0));
    testsupport::DropCapturedLog();
}

TEST(OverlaySpriteTest, OlderVersionsSkipAModulesLeadingZeroOnly)
{
    // Written by hand to control the zero byte. Values are little-endian: a version of 2 bytes,
    // flags of 4 and a module count of 2. If the leading zero were not skipped, the first x would
    // read as 0x0500 (1280) instead of 5 and everything after it would be a byte off. The second
    // module starts with 7, so nothing is skipped there.
    const Bytes bytes = {
        0x00, 0x01, 0x20, 0x00, 0x00, 0x00, 0x02, 0x00, // version 0x100, positions only, 2 modules
        0x00, 0x05, 0x00, 0x06, 0x00, // a zero to skip, then (5, 6)
        0x07, 0x00, 0x08, 0x00, // no zero: (7, 8)
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // no parts, frames or animations
    };
    COrvixASprite sprite;
    ASSERT_TRUE(Load(sprite, bytes));
    EXPECT_EQ(sprite.GetData().moduleX, std::vector<int16_t>({ 5, 7 }));
    EXPECT_EQ(sprite.GetData().moduleY, std::vector<int16_t>({ 6, 8 }));
    EXPECT_EQ(sprite.GetModuleWidth(1), 0) << "no sizes without flag 0x10";
}

TEST(OverlaySpriteTest, FrameSizesReadTheirLowEightBits)
{
    BspriteWriter writer;
    writer.modules = Modules(1);
    // 200 does not fit a signed byte: it is held as 200 - 256 = -56, and the getter's low 8 bits
    // turn it back into 200. In the same way -1 is answered as 255.
    writer.frames = { Frame({}, { 0, 0, 200, -1 }) };
    COrvixASprite sprite;
    ASSERT_TRUE(Load(sprite, writer.bytes()));
    EXPECT_EQ(sprite.GetData().frameRects[2], -56) << "stored as the signed byte 0xC8";
    EXPECT_EQ(sprite.GetFrameWidth(0), 200);
    EXPECT_EQ(sprite.GetFrameHeight(0), 255);

    // Loading into the same sprite again replaces what it held. In this version too the getters
    // keep only the low byte, so 300 becomes 44 and 0x1234 becomes 0x34.
    writer.version = 0x0100;
    writer.frames[0].rect = { 0, 0, 300, 0x1234 };
    ASSERT_TRUE(Load(sprite, writer.bytes()));
    EXPECT_EQ(sprite.GetFrameWidth(0), 300 & 0xFF);
    EXPECT_EQ(sprite.GetFrameHeight(0), 0x34);
}

TEST(OverlaySpriteTest, DamagedFilesAreRefusedWholeWithALineNamingThem)
{
    BspriteWriter valid;
    valid.modules = Modules(3);
    valid.frames = { Frame({ { 2, 0, 0, 0 }, { 1, 0, 0, 0 } }), Frame({ { 0, 0, 0, 0 } }) };
    valid.animations = { { { 0, 1, 0, 0, 0 } } };
    const Bytes bytes = valid.bytes();

    COrvixASprite sprite;
    // Every proper prefix of a valid file, from no bytes at all to one byte short. Wherever the
    // cut falls, the load must fail, name the file and leave no frames behind.
    for (size_t length = 0; length < bytes.size(); ++length) {
        testsupport::CaptureLog();
        EXPECT_FALSE(Load(sprite, Bytes(bytes.begin(), bytes.begin() + long(length)), "cut.bsprite")) << length;
        EXPECT_NE(testsupport::CapturedLog().find("cut.bsprite"), std::string::npos) << length;
        EXPECT_EQ(sprite.GetFrameCount(), 0) << length;
    }

    BspriteWriter pastTable = valid;
    pastTable.frames[1].parts.clear(); // frame 1 then claims a part...
    Bytes pastBytes = pastTable.bytes();
    // The index adds up the 8-byte header, 3 modules of 8 bytes, the part count (2), 2 parts of 6
    // bytes, the frame count (2) and frame 0's record of 4 bytes: 8 + 24 + 2 + 12 + 2 + 4 = 52,
    // the first byte of frame 1's record. It has to be recomputed if the modules, parts or frames
    // of the valid file change.
    pastBytes[8 + 3 * 8 + 2 + 2 * 6 + 2 + 4] = 1; // ...as its count, past the two parts
    BspriteWriter badModule = valid;
    // The file has 3 modules, numbered 0 to 2, so 3 is the lowest number that must be refused.
    badModule.frames[0].parts[0].module = 3;
    BspriteWriter shortParts = valid;
    // Without this flag the parts are in a shorter form, which the loader refuses by name instead
    // of misreading.
    shortParts.flags &= ~uint32_t(BspriteWriter::LONG_PARTS);

    const struct
    {
        Bytes bytes;
        const char* reason;
    } refused[] = {
        { pastBytes, "past the part table" },
        { badModule.bytes(), "beyond the module count" },
        { shortParts.bytes(), "4-byte form" },
    };
    for (const auto& c : refused) {
        // A good load comes first so that the module count of 0 checked below proves that a
        // refused file also clears what the sprite held before. Capturing begins after it, leaving
        // only the refusal in the log.
        ASSERT_TRUE(Load(sprite, bytes));
        testsupport::CaptureLog();
        EXPECT_FALSE(Load(sprite, c.bytes, "bad.bsprite")) << c.reason;
        const std::string log = testsupport::CapturedLog();
        EXPECT_NE(log.find("bad.bsprite"), std::string::npos) << log;
        EXPECT_NE(log.find(c.reason), std::string::npos) << log;
        EXPECT_EQ(sprite.GetModuleCount(), 0) << c.reason;
    }
}

TEST(OverlaySpriteTest, PaintFlagsMapToTheLayersTransforms)
{
    BspriteWriter writer;
    writer.modules = Modules(1);
    COrvixASprite sprite;
    ASSERT_TRUE(Load(sprite, writer.bytes()));
    Graphics g;
    for (int flags = 0; flags < 8; ++flags)
        sprite.PaintModule(&g, 0, 1, 2, flags);
    std::vector<int> transforms;
    for (const Graphics::Call& region : g.Regions())
        transforms.push_back(region.transform);
    // The position in this list is the flags value: FLIP_H (1) gives transform 2, FLIP_V (2) gives
    // 1 and both together (3) give 3. The order relies on the regions being recorded as they were
    // painted.
    EXPECT_EQ(transforms, std::vector<int>({ 0, 2, 1, 3, 5, 7, 7, 6 }));
    EXPECT_EQ(g.Regions()[0].image, nullptr) << "no atlas loaded";
}

TEST(OverlaySpriteTest, APartsHighModuleBitsAndItsFlagsCombineWithThePaintFlags)
{
    BspriteWriter writer;
    writer.modules = Modules(800);
    // A source position and size of its own, so that painting module 770 cannot be mistaken for
    // painting module 2, which lies at (20, 20) and is 3 x 2.
    writer.modules[770] = { 30, 40, 5, 6 };
    // A module number above 255 is split: 770 = 3 * 256 + 2 leaves 2 in the part's first byte and
    // puts the 3 in the top two bits of the flags byte, 0xC0. With the part's own flags, 3, that
    // makes 0xC3.
    writer.frames = { Frame({ { 770, 4, -2, 3 } }) }; // flags byte 0xC3
    const Bytes bytes = writer.bytes();
    ASSERT_EQ(bytes[8 + 800 * 8 + 2 + 5], 0xC3);
    COrvixASprite sprite;
    ASSERT_TRUE(Load(sprite, bytes));

    Graphics g;
    sprite.PaintFModule(&g, 0, 0, 100, 50, 0);
    // Paint flags toggle the part's own: both flips on a part that already has both cancel out,
    // hence transform 0 below. The position is still mirrored, because that depends on the paint
    // flags alone: x = 100 - 4 - 5 = 91 and y = 50 + 2 - 6 = 46.
    sprite.PaintFModule(&g, 0, 0, 100, 50, COrvixASprite::FLIP_H | COrvixASprite::FLIP_V);
    const std::vector<Graphics::Call> regions = g.Regions();
    ASSERT_EQ(regions.size(), 2u);
    for (const Graphics::Call& region : regions) {
        EXPECT_EQ(region.srcX, 30) << "module 2 + 768";
        EXPECT_EQ(region.srcY, 40);
        EXPECT_EQ(region.w, 5);
        EXPECT_EQ(region.h, 6);
    }
    EXPECT_EQ(regions[0].transform, 3);
    EXPECT_EQ(regions[0].x, 104);
    EXPECT_EQ(regions[0].y, 48);
    EXPECT_EQ(regions[1].transform, 0);
    EXPECT_EQ(regions[1].x, 100 - 4 - 5) << "offset mirrored, the module right-aligned on it";
    EXPECT_EQ(regions[1].y, 50 + 2 - 6);

    // The getters name the module by the part's first byte alone.
    EXPECT_EQ(sprite.GetFrameModuleWidth(0, 0), 3);
    EXPECT_EQ(sprite.GetFrameModuleHeight(0, 0), 2);
}

TEST(OverlaySpriteTest, AFramePaintedFlippedMirrorsItsParts)
{
    BspriteWriter writer;
    writer.modules = Modules(4); // widths 1 to 4
    // Module 3 is 4 wide and module 1 is 2 wide, the widths subtracted in the mirrored positions
    // below: 100 - 5 - 4 = 91 and 100 - 20 - 2 = 78. The second part has FLIP_H set itself, so a
    // flipped frame shows it unflipped.
    writer.frames = { Frame({ { 3, 5, 0, 0 }, { 1, 20, 3, 1 } }) };
    COrvixASprite sprite;
    ASSERT_TRUE(Load(sprite, writer.bytes()));

    Graphics g;
    sprite.PaintFrame(&g, 0, 100, 10, 0);
    sprite.PaintFrame(&g, 0, 100, 10, COrvixASprite::FLIP_H);
    const std::vector<Graphics::Call> r = g.Regions();
    ASSERT_EQ(r.size(), 4u);
    const struct
    {
        int x, y, transform;
    } expected[] = {
        { 105, 10, 0 },
        { 120, 13, 2 }, // as stored; the second part flips itself
        { 100 - 5 - 4, 10, 2 },
        { 100 - 20 - 2, 13, 0 }, // mirrored about x, each module right-aligned
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i].x, expected[i].x) << i;
        EXPECT_EQ(r[i].y, expected[i].y) << i;
        EXPECT_EQ(r[i].transform, expected[i].transform) << i;
    }
}

TEST(OverlaySpriteTest, EmptyModulesAndNumbersTheSpriteLacksPaintNothingAndAnswerZero)
{
    BspriteWriter writer;
    writer.modules = { { 0, 0, 0, 5 }, { 0, 0, 5, 0 }, { 0, 0, 5, 5 } };
    // Both parts use modules with one size of 0, so even a valid frame paints nothing.
    writer.frames = { Frame({ { 0, 0, 0, 0 }, { 1, 0, 0, 0 } }, { 1, 2, 3, 4 }) };
    COrvixASprite sprite;
    ASSERT_TRUE(Load(sprite, writer.bytes()));
    Graphics g;
    sprite.PaintFrame(&g, 0, 0, 0, 0);
    // The only frame is 0, so -1 and 1 are the nearest numbers on either side. The part and module
    // loops below probe their limits in the same way.
    for (int frame : { -1, 1, 300 })
        sprite.PaintFrame(&g, frame, 0, 0, 0);
    for (int part : { -1, 2 })
        sprite.PaintFModule(&g, 0, part, 0, 0, 0);
    for (int module : { -1, 3, 1000 })
        sprite.PaintModule(&g, module, 0, 0, 0);
    EXPECT_TRUE(g.calls.empty());
    // The counterpart to the empty recording: a module with both sizes does reach the graphics, so
    // the silence above comes from the checks and not from a sprite that cannot paint.
    sprite.PaintModule(&g, 2, 0, 0, 0);
    EXPECT_EQ(g.calls.size(), 1u) << "the one module with both sizes";

    EXPECT_EQ(sprite.GetModuleWidth(3), 0);
    EXPECT_EQ(sprite.GetModuleHeight(-1), 0);
    EXPECT_EQ(sprite.GetFrameWidth(1), 0);
    EXPECT_EQ(sprite.GetFrameHeight(-1), 0);
    EXPECT_EQ(sprite.GetFModuleCount(1), 0);
    for (int part : { -1, 2 }) {
        EXPECT_EQ(sprite.GetFrameModuleX(0, part), 0);
        EXPECT_EQ(sprite.GetFrameModuleY(0, part), 0);
        EXPECT_EQ(sprite.GetFrameModuleWidth(0, part), 0);
        EXPECT_EQ(sprite.GetFrameModuleHeight(0, part), 0);
    }
    EXPECT_EQ(sprite.GetFrameWidth(5), 0);
    EXPECT_EQ(sprite.GetFrameHeight(5), 0);
    COrvixASprite empty;
    empty.PaintFrame(&g, 0, 0, 0, 0);
    EXPECT_EQ(empty.GetFrameWidth(0), 0);

    // The writer still has a rect 3 wide for frame 0, but with this flag the file carries none,
    // and the width is answered as 0.
    BspriteWriter noRects = writer;
    noRects.flags |= BspriteWriter::NO_FRAME_RECTS;
    ASSERT_TRUE(Load(sprite, noRects.bytes()));
    EXPECT_EQ(sprite.GetFrameWidth(0), 0);
}

TEST(OverlaySpriteTest, LoadsItsFileFromTheResourceFolderAndMissingOnesStayEmpty)
{
    testsupport::ScratchFolder bundle;
    orvix::OVQSetResourcePath(bundle.path().c_str());
    orvix::InitMacPathForOVQ();
    BspriteWriter writer;
    writer.modules = Modules(2);
    writer.frames = { Frame({ { 1, 0, 0, 0 } }) };
    const Bytes bytes = writer.bytes();
    // Only the sprite file is written, no atlas. With nullptr as the image name the sprite looks
    // for menu.gtx, after its own name, and keeps its modules and frames when that is missing.
    bundle.write("menu.bsprite", std::string(bytes.begin(), bytes.end()));

    testsupport::CaptureLog();
    COrvixASprite sprite("menu", nullptr, 1, false);
    const std::string log = testsupport::CapturedLog();
    EXPECT_EQ(sprite.GetFModuleCount(0), 1);
    EXPECT_EQ(sprite.GetImage(), nullptr);
    EXPECT_NE(log.find("menu.gtx is missing"), std::string::npos) << log;

    testsupport::CaptureLog();
    // The sprite still holds the two modules of menu here, so the count of 0 below shows that a
    // missing file empties it too.
    EXPECT_FALSE(sprite.Load("flag", "flag", 1, false));
    EXPECT_NE(testsupport::CapturedLog().find("flag.bsprite"), std::string::npos);
    EXPECT_EQ(sprite.GetModuleCount(), 0);

    // Names as long as the 255 characters of a file name allow, with the
    // extension.
    for (size_t length : { 247, 248 }) {
        testsupport::CaptureLog();
        EXPECT_FALSE(sprite.LoadSprite(std::string(length, 'n').c_str()));
        const std::string line = testsupport::CapturedLog();
        EXPECT_EQ(line.find("too long") != std::string::npos, length == 248) << line;
        EXPECT_EQ(line.find("refused") != std::string::npos, length == 247) << line;
    }
    // The resource path is global and the scratch folder ends with this test, so the path is reset
    // for the tests that follow.
    orvix::OVQSetResourcePath(nullptr);
}

TEST(OverlaySpriteTest, ArraycopyCopiesBytesBetweenOffsets)
{
    const char source[] = "abcdef";
    char target[] = "0123456";
    // The arguments are source, source offset, target, target offset and length: "cde" replaces
    // "123", and no terminator is written, so "456" stays. A length of 0 changes nothing.
    COrvixASprite::arraycopy(source, 2, target, 1, 3);
    EXPECT_STREQ(target, "0cde456");
    COrvixASprite::arraycopy(source, 0, target, 0, 0);
    EXPECT_STREQ(target, "0cde456");
}

} // namespace
