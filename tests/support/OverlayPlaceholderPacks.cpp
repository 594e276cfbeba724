/*
 * Builds the overlay's three test packs in memory and writes them into a bundle folder: fonts,
 * sprites and string tables. Write calls one helper for each pack, and each helper fills a pack
 * writer of its own, so the three do not depend on one another. Sprite frames are painted with
 * FrameColour, and FrameOfColour reverses that mapping through the same SpriteBlue, so a pixel
 * read back leads to its frame number. The string tables take their texts from Text, which a test
 * can call for the text it expects.
 */
#include "support/OverlayPlaceholderPacks.h"

#include "packkit/BspriteWriter.h"
#include "packkit/GtxWriter.h"
#include "packkit/OverlayPackWriter.h"
#include "packkit/OverlayStringTableWriter.h"
#include "packkit/SyntheticFont.h"
#include "support/ScratchFolder.h"

#include <map>
#include <vector>

namespace testsupport {

namespace {

using Pack = packkit::OverlayPackWriter;

constexpr int kFonts = 14;
// The ids run from 0 to 242, so every key of kConversions lies inside the table.
constexpr int kStrings = 243;
const char* const kLanguages[] = { "EN", "DE", "FR", "IT", "SP" };

// The strings screens use as formats, with what they pass.
const std::map<int, const char*> kConversions = {
    { 24, "%d" },  { 30, "%s" },     { 160, "%s" },    { 162, "%d" },
    { 172, "%s" }, { 196, "%s %s" }, { 197, "%s %s" }, { 202, "%s" },
};

// Blue alone tells the sprites apart: frame 5 has the same red and green in both.
uint8_t SpriteBlue(OverlayPlaceholderPacks::Sprite sprite)
{
    return sprite == OverlayPlaceholderPacks::MENU ? 0x40 : 0x60;
}

// The smallest power of two that is not below the value: 160 gives 256 and 64 stays 64. Values of
// 1 or less give 1.
int PowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

void AddSprite(Pack& pack, const std::string& name, OverlayPlaceholderPacks::Sprite sprite, int frames)
{
    using P = OverlayPlaceholderPacks;
    const int width = P::kCellsPerRow * P::kFrameSize;
    // Frames are rounded up to whole rows first: 300 menu frames take 10 rows, 160 pixels, hence a
    // height of 256; 84 flag frames take 3 rows, 48 pixels, hence 64.
    const int height = PowerOfTwo((frames + P::kCellsPerRow - 1) / P::kCellsPerRow * P::kFrameSize);
    // Cells past the last frame stay zero; their blue of 0 makes FrameOfColour give -1.
    std::vector<uint8_t> topDown(size_t(width) * height * 4, 0);
    packkit::BspriteWriter writer;
    for (int i = 0; i < frames; ++i) {
        // Frame 33 lands in column 1 of row 1, at (16, 16), from which FrameOfRegion gets 33 back.
        const int x = i % P::kCellsPerRow * P::kFrameSize, y = i / P::kCellsPerRow * P::kFrameSize;
        const uint32_t colour = P::FrameColour(sprite, i);
        for (int row = y; row < y + P::kFrameSize; ++row) {
            for (int column = x; column < x + P::kFrameSize; ++column) {
                uint8_t* pixel = &topDown[(size_t(row) * width + column) * 4];
                pixel[0] = uint8_t(colour >> 16);
                pixel[1] = uint8_t(colour >> 8);
                pixel[2] = uint8_t(colour);
                pixel[3] = uint8_t(colour >> 24);
            }
        }
        writer.modules.push_back({ int16_t(x), int16_t(y), P::kFrameSize, P::kFrameSize });
        packkit::BspriteWriter::Frame frame;
        frame.parts.push_back({ uint16_t(i), 0, 0, 0 });
        frame.rect = { 0, 0, P::kFrameSize, P::kFrameSize };
        writer.frames.push_back(frame);
    }
    // The texture takes its rows bottom first, while the modules keep positions counted from the
    // top: in the menu's 256 rows, row 0 is copied to row 255.
    std::vector<uint8_t> bottomUp(topDown.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(topDown.begin() + y * row, row, bottomUp.begin() + (height - 1 - y) * row);
    pack.add(name + ".bsprite", writer.bytes());
    pack.add(name + ".gtx",
             packkit::GtxTexture::bytePixels(packkit::GtxTexture::RGBA, uint16_t(width), uint16_t(height),
                                             std::move(bottomUp))
                 .bytes());
}

void WriteFonts(const ScratchFolder& bundle)
{
    Pack pack;
    const std::vector<uint8_t> sprite = packkit::SyntheticFont::Sprite();
    for (int i = 1; i <= kFonts; ++i)
        pack.add("font" + std::to_string(i) + ".bsprite", sprite);
    pack.add("font.gtx", packkit::SyntheticFont::Atlas().bytes());
    const std::vector<uint8_t> bytes = pack.bytes();
    bundle.write("ovq_font.pak", std::string(bytes.begin(), bytes.end()));
}

void WriteSprites(const ScratchFolder& bundle)
{
    Pack pack;
    AddSprite(pack, "menu", OverlayPlaceholderPacks::MENU, OverlayPlaceholderPacks::kMenuFrames);
    AddSprite(pack, "flag", OverlayPlaceholderPacks::FLAG, OverlayPlaceholderPacks::kFlagFrames);
    const std::vector<uint8_t> bytes = pack.bytes();
    bundle.write("ovq_res.pak", std::string(bytes.begin(), bytes.end()));
}

void WriteStrings(const ScratchFolder& bundle)
{
    packkit::OverlayStringTableWriter table;
    for (int id = 0; id < kStrings; ++id)
        table.add(OverlayPlaceholderPacks::Text(id));
    Pack pack;
    // Each language gets the same table, so a drawn text does not tell which language was loaded.
    for (const char* language : kLanguages) {
        pack.add(std::string(language) + ".off", table.offsets());
        pack.add(std::string(language) + ".bin", table.texts());
    }
    const std::vector<uint8_t> bytes = pack.bytes();
    bundle.write("ovq_str.pak", std::string(bytes.begin(), bytes.end()));
}

} // namespace

void OverlayPlaceholderPacks::Write(const ScratchFolder& bundle)
{
    WriteFonts(bundle);
    WriteSprites(bundle);
    WriteStrings(bundle);
}

std::string OverlayPlaceholderPacks::Text(int id)
{
    const auto conversion = kConversions.find(id);
    return "S" + std::to_string(id) + (conversion == kConversions.end() ? "" : std::string(" ") + conversion->second);
}

uint32_t OverlayPlaceholderPacks::FrameColour(Sprite sprite, int frame)
{
    // Menu frame 299 is 0x12B: red 0x2B, green 0x81 and blue 0x40, together 0xFF2B8140.
    return 0xFF000000u | uint32_t(frame & 0xFF) << 16 | uint32_t(0x80 + (frame >> 8)) << 8 | SpriteBlue(sprite);
}

int OverlayPlaceholderPacks::FrameOfColour(Sprite sprite, uint8_t r, uint8_t g, uint8_t b)
{
    // Green below 0x80 has to be turned away here: the subtraction would make the frame negative,
    // and a negative frame passes the comparison with the count below.
    if (b != SpriteBlue(sprite) || g < 0x80)
        return -1;
    const int frame = (g - 0x80) << 8 | r;
    const int frames = sprite == MENU ? kMenuFrames : kFlagFrames;
    // Red 0x2C with green 0x81 would be menu frame 300, one past the last, and gives -1.
    return frame < frames ? frame : -1;
}

} // namespace testsupport
