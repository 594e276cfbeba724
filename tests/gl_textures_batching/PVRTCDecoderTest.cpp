#include "video/CPVRTCDecoder.h"

#include "packkit/NativeTextureWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using engine::video::CPVRTCDecoder;
using packkit::PvrtcBlock;
using packkit::pvrtcData;
using packkit::pvrtcOpaqueColors;

namespace {

using Pixel = std::array<int, 4>;

struct Decoded
{
    uint32_t width;
    std::vector<uint8_t> rgba;
    Pixel at(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = &rgba[(y * width + x) * 4];
        return { p[0], p[1], p[2], p[3] };
    }
};

Decoded decode(const std::vector<uint8_t>& data, uint32_t width, uint32_t height, bool twoBpp)
{
    Decoded out{ width, std::vector<uint8_t>(width * height * 4, 0xCD) };
    EXPECT_TRUE(CPVRTCDecoder(data.data(), width, height, twoBpp).decode(out.rgba.data()));
    return out;
}

// Every block alike: black for colour A, white for colour B.
std::vector<uint8_t> uniformBlocks(uint32_t blocks, uint32_t modulation, bool mode)
{
    const PvrtcBlock block{ modulation, pvrtcOpaqueColors(0, 0, 0, 31, 31, 31, mode) };
    std::vector<uint32_t> order(blocks);
    for (uint32_t i = 0; i < blocks; ++i)
        order[i] = i;
    return pvrtcData(std::vector<PvrtcBlock>(blocks, block), order);
}

const std::vector<uint32_t> Order2x2 = { 0, 2, 1, 3 };

} // namespace

TEST(PVRTCDecoder, UniformColourFillsEveryPixelAtBothRatesAndBelowTheMinimumSize)
{
    const PvrtcBlock red{ 0x1B1B1B1B, pvrtcOpaqueColors(31, 0, 0, 31, 0, 0, false) };
    const auto data = pvrtcData(std::vector<PvrtcBlock>(4, red), Order2x2);
    const struct
    {
        uint32_t w, h;
        bool twoBpp;
    } cases[] = { { 8, 8, false }, { 16, 8, true }, { 4, 4, false }, { 2, 1, true } };
    for (const auto& c : cases) {
        const Decoded out = decode(data, c.w, c.h, c.twoBpp);
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x)
                ASSERT_EQ(out.at(x, y), (Pixel{ 255, 0, 0, 255 })) << c.w << "x" << c.h << " at " << x << "," << y;
    }
}

TEST(PVRTCDecoder, FourBitCodesGiveTheirWeightsAndPunchThroughClearsAlpha)
{
    // Row 0 of every block holds the codes 0, 1, 2, 3.
    const uint32_t codes = 0b11100100;
    const Decoded plain = decode(uniformBlocks(4, codes, false), 8, 8, false);
    EXPECT_EQ(plain.at(0, 0), (Pixel{ 0, 0, 0, 255 }));
    EXPECT_EQ(plain.at(1, 0), (Pixel{ 95, 95, 95, 255 })); // 3/8
    EXPECT_EQ(plain.at(2, 0), (Pixel{ 159, 159, 159, 255 })); // 5/8
    EXPECT_EQ(plain.at(3, 0), (Pixel{ 255, 255, 255, 255 }));

    const Decoded punch = decode(uniformBlocks(4, codes, true), 8, 8, false);
    EXPECT_EQ(punch.at(0, 0), (Pixel{ 0, 0, 0, 255 }));
    EXPECT_EQ(punch.at(1, 0), (Pixel{ 127, 127, 127, 255 })); // 4/8
    EXPECT_EQ(punch.at(2, 0), (Pixel{ 127, 127, 127, 0 })); // 4/8, transparent
    EXPECT_EQ(punch.at(3, 0), (Pixel{ 255, 255, 255, 255 }));
}

TEST(PVRTCDecoder, TwoBitDirectModeHasOneBitPerPixel)
{
    // Pixel (x, y) is bit y * 8 + x: set for x odd.
    const Decoded out = decode(uniformBlocks(4, 0xAAAAAAAA, false), 16, 8, true);
    EXPECT_EQ(out.at(0, 0), (Pixel{ 0, 0, 0, 255 }));
    EXPECT_EQ(out.at(1, 0), (Pixel{ 255, 255, 255, 255 }));
    EXPECT_EQ(out.at(6, 3), (Pixel{ 0, 0, 0, 255 }));
    EXPECT_EQ(out.at(15, 7), (Pixel{ 255, 255, 255, 255 }));
}

TEST(PVRTCDecoder, TwoBitInterpolatedModesFillTheCheckerboardFromNeighbours)
{
    // Stored codes (x + y even) are 3 on rows 0 and 2 and 0 on rows 1 and 3.
    // Pixel (1, 0) has white left and right, black above (row 3 of the block
    // above, wrapped) and below.
    const struct
    {
        uint32_t modulation;
        int between;
    } cases[] = {
        { 0x00FF00FE, 127 }, // H and V: (8 + 8 + 0 + 0 + 2) / 4 = 4 eighths
        { 0x00EF00FF, 255 }, // H only (centre code's low bit clear)
        { 0x00FF00FF, 0 }, // V only
    };
    for (const auto& c : cases) {
        const Decoded out = decode(uniformBlocks(4, c.modulation, true), 16, 8, true);
        EXPECT_EQ(out.at(0, 0), (Pixel{ 255, 255, 255, 255 })) << std::hex << c.modulation;
        EXPECT_EQ(out.at(1, 1), (Pixel{ 0, 0, 0, 255 })) << std::hex << c.modulation;
        EXPECT_EQ(out.at(4, 2), (Pixel{ 255, 255, 255, 255 })) << std::hex << c.modulation;
        const int v = c.between;
        EXPECT_EQ(out.at(1, 0), (Pixel{ v, v, v, 255 })) << std::hex << c.modulation;
        EXPECT_EQ(out.at(9, 4), (Pixel{ v, v, v, 255 })) << std::hex << c.modulation;
    }
}

TEST(PVRTCDecoder, ColoursBlendBilinearlyBetweenBlockAnchorsAndWrap)
{
    // Left column of blocks red, right column black.
    const PvrtcBlock red{ 0, pvrtcOpaqueColors(31, 0, 0, 31, 0, 0, false) };
    const PvrtcBlock black{ 0, pvrtcOpaqueColors(0, 0, 0, 0, 0, 0, false) };
    const Decoded out = decode(pvrtcData({ red, black, red, black }, Order2x2), 8, 8, false);
    EXPECT_EQ(out.at(2, 2), (Pixel{ 255, 0, 0, 255 })); // red anchor
    EXPECT_EQ(out.at(6, 2), (Pixel{ 0, 0, 0, 255 })); // black anchor
    EXPECT_EQ(out.at(4, 2), (Pixel{ 127, 0, 0, 255 })); // half way
    EXPECT_EQ(out.at(0, 5), (Pixel{ 127, 0, 0, 255 })); // half way across the wrapped edge
    EXPECT_EQ(out.at(3, 2), (Pixel{ 191, 0, 0, 255 })); // a quarter
}

TEST(PVRTCDecoder, BlocksAreReadInMortonOrderForWideAndTallTextures)
{
    // Block i has red 4 i (i in row-major order); red r decodes to r / 4 + 8 r.
    const struct
    {
        uint32_t w, h, bx;
        std::vector<uint32_t> order;
    } cases[] = {
        { 16, 8, 4, { 0, 4, 1, 5, 2, 6, 3, 7 } },
        { 8, 16, 2, { 0, 2, 1, 3, 4, 6, 5, 7 } },
    };
    for (const auto& c : cases) {
        std::vector<PvrtcBlock> blocks;
        for (uint8_t i = 0; i < 8; ++i)
            blocks.push_back({ 0, pvrtcOpaqueColors(uint8_t(4 * i), 0, 0, uint8_t(4 * i), 0, 0, false) });
        const Decoded out = decode(pvrtcData(blocks, c.order), c.w, c.h, false);
        for (uint32_t i = 0; i < 8; ++i) {
            const int red = int(4 * i) / 4 + 8 * int(4 * i);
            EXPECT_EQ(out.at((i % c.bx) * 4 + 2, (i / c.bx) * 4 + 2), (Pixel{ red, 0, 0, 255 }))
                << c.w << "x" << c.h << " block " << i;
        }
    }
}

TEST(PVRTCDecoder, TranslucentColoursCarryTheirAlpha)
{
    // Colour A translucent: alpha 3 bits = 7, red 4 bits = 15, green 0, blue 0;
    // colour B the same; alpha 7 widens to 14 of 15, i.e. 238.
    const uint32_t a = 7u << 12 | 15u << 8;
    const uint32_t b = 7u << 28 | 15u << 24;
    const PvrtcBlock block{ 0, a | b };
    const Decoded out = decode(pvrtcData(std::vector<PvrtcBlock>(4, block), Order2x2), 8, 8, false);
    EXPECT_EQ(out.at(2, 2), (Pixel{ 255, 0, 0, 238 }));
}

TEST(PVRTCDecoder, RefusesSizesThatAreNotPowersOfTwo)
{
    const auto data = uniformBlocks(16, 0, false);
    std::vector<uint8_t> out(12 * 8 * 4);
    EXPECT_FALSE(CPVRTCDecoder(data.data(), 12, 8, false).decode(out.data()));
    EXPECT_FALSE(CPVRTCDecoder(data.data(), 8, 0, false).decode(out.data()));
}
