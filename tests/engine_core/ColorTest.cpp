/*
 * Checks the 32-bit color and its float counterpart: byte layout, channel access, conversion to
 * and from other pixel formats, blending and brightness. Constructor order differs between the two
 * types: SColor takes alpha first, SColorf takes it last. Rounding differs too, as blending SColor
 * values truncates while converting from SColorf rounds to the nearest.
 */
#include "video/SColor.h"
#include "video/SColorf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace engine;
using namespace engine::video;

namespace {

TEST(ColorTest, MemoryLayoutIsRedGreenBlueAlpha)
{
    const SColor c(0x44, 0x11, 0x22, 0x33); // alpha, red, green, blue
    u8 bytes[4];
    std::memcpy(bytes, &c, sizeof(c));
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0x44);
    // Read as a little-endian word, the first byte, red, is the lowest and alpha the highest.
    EXPECT_EQ(c.color, 0x44332211u);

    u8 gl[4];
    c.toOpenGLColor(gl);
    EXPECT_EQ(std::memcmp(gl, bytes, 4), 0);

    // The constructor with one argument takes the word as it is stored, so the top byte, 0 here,
    // is alpha.
    const SColor fog(0x00FFFFFFu);
    EXPECT_EQ(fog.getAlpha(), 0u);
    EXPECT_EQ(fog.getRed(), 255u);
}

TEST(ColorTest, ChannelsAreIndependent)
{
    SColor c(1, 2, 3, 4);
    EXPECT_EQ(c.getAlpha(), 1u);
    EXPECT_EQ(c.getRed(), 2u);
    EXPECT_EQ(c.getGreen(), 3u);
    EXPECT_EQ(c.getBlue(), 4u);
    c.setRed(200);
    c.setGreen(0x1FF); // only the low byte is kept
    c.setBlue(0);
    c.setAlpha(255);
    EXPECT_EQ(c, SColor(255, 200, 0xFF, 0));
}

// One color as a 32-bit word, its two 16-bit forms, and what each of these gives when widened
// again.
struct WordCase
{
    u32 argb;
    u16 a1r5g5b5;
    u16 r5g6b5;
    u32 fromA1R5G5B5; // the 16-bit forms widened back
    // This form has no alpha bits, so widening gives alpha 255, even for a color that had 0.
    u32 fromR5G6B5;
};

TEST(ColorTest, WordAndSixteenBitConversions)
{
    // Packing keeps the high bits of a channel, and widening repeats the top bits below them. In
    // the last row red 0x12 is 18, packed to 18 >> 3 = 2 and widened to 2 * 8 + 0 = 0x10. Green
    // 0x34 comes back as 0x31 from 5 bits, 6 * 8 + 1, but as 0x34 from 6 bits.
    const WordCase cases[] = {
        { 0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF },
        { 0xFF000000, 0x8000, 0x0000, 0xFF000000, 0xFF000000 },
        { 0x00000000, 0x0000, 0x0000, 0x00000000, 0xFF000000 },
        { 0x80FF0000, 0xFC00, 0xF800, 0xFFFF0000, 0xFFFF0000 }, // alpha 128 sets the alpha bit
        { 0x7FFF0000, 0x7C00, 0xF800, 0x00FF0000, 0xFFFF0000 }, // alpha 127 does not
        { 0xFF00FF00, 0x83E0, 0x07E0, 0xFF00FF00, 0xFF00FF00 },
        { 0xFF0000FF, 0x801F, 0x001F, 0xFF0000FF, 0xFF0000FF },
        { 0xFF123456, 0x88CA, 0x11AA, 0xFF103152, 0xFF103452 },
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.argb);
        const SColor color = SColor::fromA8R8G8B8(c.argb);
        EXPECT_EQ(color.toA8R8G8B8(), c.argb);
        EXPECT_EQ(color.getAlpha(), c.argb >> 24);
        EXPECT_EQ(color.getRed(), (c.argb >> 16) & 0xFF);
        EXPECT_EQ(color.getBlue(), c.argb & 0xFF);
        EXPECT_EQ(color.toA1R5G5B5(), c.a1r5g5b5);
        EXPECT_EQ(color.toR5G6B5(), c.r5g6b5);
        EXPECT_EQ(A8R8G8B8toA1R5G5B5(c.argb), c.a1r5g5b5);
        EXPECT_EQ(A8R8G8B8toR5G6B5(c.argb), c.r5g6b5);
        EXPECT_EQ(SColor::fromA1R5G5B5(c.a1r5g5b5).toA8R8G8B8(), c.fromA1R5G5B5);
        EXPECT_EQ(SColor::fromR5G6B5(c.r5g6b5).toA8R8G8B8(), c.fromR5G6B5);
    }
}

TEST(ColorTest, Interpolation)
{
    const SColor black(0, 0, 0, 0);
    const SColor white(255, 255, 255, 255);
    const SColor mixed(200, 10, 100, 40);
    // d is the weight of the color the method is called on and is limited to 0 to 1. At 0.5 alpha
    // is (200 + 255) / 2 = 227.5, cut to 227.
    const struct
    {
        f32 d;
        SColor expected;
    } cases[] = {
        { 1.0f, mixed }, { 0.0f, white }, { 2.0f, mixed }, { -1.0f, white }, { 0.5f, SColor(227, 132, 177, 147) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(mixed.getInterpolated(white, c.d), c.expected);
    }
    // 127.5 truncates.
    EXPECT_EQ(black.getInterpolated(white, 0.5f), SColor(127, 127, 127, 127));

    EXPECT_EQ(black.getInterpolated_quadratic(mixed, white, 0.0f), black);
    EXPECT_EQ(black.getInterpolated_quadratic(mixed, white, 1.0f), white);
    // Halfway the weights are 0.25, 0.5 and 0.25, so alpha is 0 + 100 + 63.75, cut to 163.
    EXPECT_EQ(black.getInterpolated_quadratic(mixed, white, 0.5f), SColor(163, 68, 113, 83));
}

TEST(ColorTest, BrightnessMeasures)
{
    // Alpha is left out, and (30 + 60 + 91) / 3 = 60.33 is cut to 60.
    EXPECT_EQ(SColor(0, 30, 60, 91).getAverage(), 60u);
    // The weights are 0.3 for red, 0.59 for green and 0.11 for blue.
    EXPECT_NEAR(SColor(255, 100, 200, 50).getLuminance(), 30.0f + 118.0f + 5.5f, 1e-3f);
}

TEST(ColorTest, FloatColorConversions)
{
    const SColorf f(SColor(255, 255, 0, 51));
    EXPECT_FLOAT_EQ(f.r, 1.0f);
    EXPECT_FLOAT_EQ(f.g, 0.0f);
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_FLOAT_EQ(f.a, 1.0f);
    EXPECT_EQ(f.toSColor(), SColor(255, 255, 0, 51));

    // Channels are limited to 0 to 1 and then rounded: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255
    // = 63.75 gives 64.
    EXPECT_EQ(SColorf(1.5f, -0.2f, 0.5f, 0.25f).toSColor(), SColor(64, 255, 0, 128));
    EXPECT_EQ(SColorf().toSColor(), SColor(255, 0, 0, 0));
    // NaN fails every ordered comparison, so a limit made of plain comparisons could let it
    // through to the integer conversion.
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    EXPECT_EQ(SColorf(nan, 1.0f, nan, nan).toSColor(), SColor(0, 0, 255, 0)) << "NaN channels read as 0";

    const SColorf a(1, 0, 0, 1), b(0, 1, 0, 0);
    EXPECT_EQ(a.getInterpolated(b, 1.0f), a);
    EXPECT_EQ(a.getInterpolated(b, 0.0f), b);
    // The weight belongs to a here as well: red is 0.25 * 1 and green 0.75 * 1, with nothing cut
    // off.
    EXPECT_EQ(a.getInterpolated(b, 0.25f), SColorf(0.25f, 0.75f, 0, 0.25f));
}

} // namespace
