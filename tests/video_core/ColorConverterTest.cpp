// Known pixels through every format pair of the converter and the blitters.
#include "video/CBlitter.h"
#include "video/CColorConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace engine;
using namespace engine::video;

namespace {

// A pixel in memory form: up to four bytes, little-endian words.
std::vector<u8> pixelBytes(ECOLOR_FORMAT format, u32 value)
{
    const u32 size = SColorFormatInfo::of(format).bytesPerPixel();
    std::vector<u8> bytes(size);
    // The 24-bit format is stored as red, green, blue bytes, so 0x123456 becomes 12 34 56. The
    // other formats are words, and copying their low bytes works because the machine is
    // little-endian: 0x1234 becomes 34 12.
    if (format == ECF_R8G8B8) {
        bytes[0] = u8(value >> 16);
        bytes[1] = u8(value >> 8);
        bytes[2] = u8(value);
    } else {
        std::memcpy(bytes.data(), &value, size);
    }
    return bytes;
}

// In and Out are written as plain numbers with the first channel highest; pixelBytes turns them
// into the memory form the converter works on.
struct ConversionCase
{
    ECOLOR_FORMAT From;
    u32 In;
    ECOLOR_FORMAT To;
    u32 Out;
};

} // namespace

TEST(ColorConverter, ConvertsKnownPixelsOfEveryPair)
{
    // Narrowing drops low bits: 0xFF8040 has the channels 255, 128 and 64, which become 31, 16 and
    // 8 in five bits, so 0x7E08, or 0xFE08 with the alpha bit. That bit is set from alpha 0x80
    // upwards and clear at 0x7F. Widening differs by pair: a full five-bit channel becomes 0xFF
    // from A1R5G5B5 to A8R8G8B8, but 0xF8 from R5G6B5 or to R8G8B8. Sources without alpha come out
    // opaque.
    const ConversionCase cases[] = {
        { ECF_A1R5G5B5, 0xFC1F, ECF_A1R5G5B5, 0xFC1F },
        { ECF_A1R5G5B5, 0xFFFF, ECF_R5G6B5, 0xFFDF }, // green's new low bit stays 0
        { ECF_A1R5G5B5, 0x7C00, ECF_R5G6B5, 0xF800 },
        { ECF_A1R5G5B5, 0x7FFF, ECF_R8G8B8, 0xF8F8F8 }, // x 8, no repeat
        { ECF_A1R5G5B5, 0xFFFF, ECF_A8R8G8B8, 0xFFFFFFFF },
        { ECF_A1R5G5B5, 0x0421, ECF_A8R8G8B8, 0x00080808 }, // widened, alpha 0
        { ECF_R5G6B5, 0xF800, ECF_A1R5G5B5, 0xFC00 },
        { ECF_R5G6B5, 0x07E0, ECF_A1R5G5B5, 0x83E0 },
        { ECF_R5G6B5, 0x1234, ECF_R5G6B5, 0x1234 },
        { ECF_R5G6B5, 0xFFFF, ECF_R8G8B8, 0xF8FCF8 },
        { ECF_R5G6B5, 0x001F, ECF_A8R8G8B8, 0xFF0000F8 },
        { ECF_R8G8B8, 0xFF8040, ECF_A1R5G5B5, 0xFE08 },
        { ECF_R8G8B8, 0xFF8040, ECF_R5G6B5, 0xFC08 },
        { ECF_R8G8B8, 0x123456, ECF_R8G8B8, 0x123456 },
        { ECF_R8G8B8, 0x123456, ECF_A8R8G8B8, 0xFF123456 },
        { ECF_A8R8G8B8, 0x80FF8040, ECF_A1R5G5B5, 0xFE08 },
        { ECF_A8R8G8B8, 0x7FFF8040, ECF_A1R5G5B5, 0x7E08 },
        { ECF_A8R8G8B8, 0x00FF8040, ECF_R5G6B5, 0xFC08 },
        { ECF_A8R8G8B8, 0x00123456, ECF_R8G8B8, 0x123456 },
        { ECF_A8R8G8B8, 0x80123456, ECF_A8R8G8B8, 0x80123456 },
        { ECF_A8R8G8B8, 0x80123456, ECF_R8G8B8A8, 0x12345680 },
        { ECF_R8G8B8A8, 0x12345680, ECF_A8R8G8B8, 0x80123456 },
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << " -> " << c.To << " of " << std::hex << c.In);
        const std::vector<u8> in = pixelBytes(c.From, c.In);
        // Four bytes hold the largest pixel. The filler makes unwritten bytes visible, and the
        // vector is cut to the target's pixel size before the comparison.
        std::vector<u8> out(4, 0xCD);
        CColorConverter::convert_viaFormat(in.data(), c.From, 1, out.data(), c.To);
        out.resize(SColorFormatInfo::of(c.To).bytesPerPixel());
        EXPECT_EQ(pixelBytes(c.To, c.Out), out);
    }
}

TEST(ColorConverter, UnsupportedPairsLeaveTheDestinationUntouched)
{
    const u32 in = 0x12345678;
    // Of the targets tested here, R8G8B8A8 converts to A8R8G8B8 alone; for these three the call
    // must return without writing.
    for (ECOLOR_FORMAT to : { ECF_A1R5G5B5, ECF_R5G6B5, ECF_R8G8B8 }) {
        u32 out = 0xCDCDCDCD;
        CColorConverter::convert_viaFormat(&in, ECF_R8G8B8A8, 1, &out, to);
        EXPECT_EQ(0xCDCDCDCDu, out);
    }
    // Both calls share this word, so a write by either of them would show. The first has an
    // unsupported source, the second an unsupported target.
    u32 out = 0xCDCDCDCD;
    CColorConverter::convert_viaFormat(&in, ECOLOR_FORMAT(9), 1, &out, ECF_A8R8G8B8);
    CColorConverter::convert_viaFormat(&in, ECF_A1R5G5B5, 1, &out, ECF_R8G8B8A8);
    EXPECT_EQ(0xCDCDCDCDu, out);
}

TEST(ColorConverter, DecoderRowsHonourPaddingAndFlip)
{
    // 1 bit: two rows of 3 pixels, one padding byte after each row byte.
    const u8 bits[] = { 0xA0, 0xEE, 0x40, 0xEE };
    u16 out16[6];
    // Bits are read from the highest down: 0xA0 starts with 1, 0, 1 and 0x40 with 0, 1, 0. A set
    // bit becomes opaque white, 0xFFFF, a clear one opaque black, 0x8000. If the 0xEE padding were
    // read as pixels, the second row would be 1, 1, 1.
    CColorConverter::convert1BitTo16Bit(bits, out16, 3, 2, 1, false);
    const u16 expected1[] = { 0xFFFF, 0x8000, 0xFFFF, 0x8000, 0xFFFF, 0x8000 };
    EXPECT_EQ(0, std::memcmp(expected1, out16, sizeof out16));

    // 4 bit with a palette, flipped: the second input row lands on top.
    const u32 palette[16] = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };
    const u8 nibbles[] = { 0x12, 0x30 };
    u16 out4[4];
    // The high half of a byte is the left pixel, so the rows are entries 1, 2 and 3, 0. Flipped,
    // the output begins with entry 3 (blue, 0x801F) and entry 0 (black, 0x8000), followed by red
    // and green. Palette colours come out with the alpha bit set.
    CColorConverter::convert4BitTo16Bit(nibbles, out4, 2, 2, palette, 0, true);
    const u16 expected4[] = { 0x801F, 0x8000, 0xFC00, 0x83E0 };
    EXPECT_EQ(0, std::memcmp(expected4, out4, sizeof out4));

    const u8 bgr[] = { 1, 2, 3, 4, 5, 6, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE };
    u8 out24[12];
    // Both switches are on: the rows change places and the first and third byte of each pixel are
    // swapped. Input row 7 to 12 therefore comes first, as 9, 8, 7, 12, 11, 10. The padding is one
    // byte a row here.
    CColorConverter::convert24BitTo24Bit(bgr, out24, 2, 2, 1, true, true);
    const u8 expected24[] = { 9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4 };
    EXPECT_EQ(0, std::memcmp(expected24, out24, sizeof out24));

    const u32 words[] = { 1, 2, 0xEE, 3, 4, 0xEE };
    u32 out32[4];
    // The same padding value of 1 now skips a whole 32-bit word after each row, not a byte.
    CColorConverter::convert32BitTo32Bit(reinterpret_cast<const u8*>(words), out32, 2, 2, 1, false);
    const u32 expected32[] = { 1, 2, 3, 4 };
    EXPECT_EQ(0, std::memcmp(expected32, out32, sizeof out32));
}

namespace {

// One pixel through a blitter; 16-bit and 32-bit words as little-endian memory.
u32 blitOne(EBLIT_OPERATION operation, ECOLOR_FORMAT from, u32 src, ECOLOR_FORMAT to, u32 dst, u32 argb = 0xFFFFFFFF)
{
    // With a single pixel the pitch from row to row equals the pixel size. src and dst are copies
    // of the arguments, so the caller gets the result from the return value alone; a 16-bit target
    // uses the low two bytes of dst.
    SBlitJob job;
    job.Argb = argb;
    job.Src = &src;
    job.Dst = &dst;
    job.Width = job.Height = 1;
    job.SrcPitch = job.SrcPixelMul = SColorFormatInfo::of(from).bytesPerPixel();
    job.DstPitch = job.DstPixelMul = SColorFormatInfo::of(to).bytesPerPixel();
    const CBlitter::Blitter blitter = CBlitter::get(operation, from, to);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. It does not
    // stop the test, so the null check below is needed before the call.
    EXPECT_NE(nullptr, blitter);
    if (blitter)
        blitter(job);
    return dst;
}

} // namespace

TEST(Blitter, CopiesPremultiplyAndRotateAsTheirFormatsNeed)
{
    // 32 to 16 premultiplies: half alpha halves the colour and keeps the bit.
    EXPECT_EQ(0xC000, blitOne(EBO_COPY, ECF_A8R8G8B8, 0x80FF0000u, ECF_A1R5G5B5, 0u));
    // Alpha 0x7F brings red from 255 down to about 127, which is 15 in five bits: 15 << 10 is
    // 0x3C00. The alpha is below 0x80, so the top bit stays clear.
    EXPECT_EQ(0x3C00, blitOne(EBO_COPY, ECF_A8R8G8B8, 0x7FFF0000u, ECF_A1R5G5B5, 0u));
    EXPECT_EQ(0xFFFFFFFFu, blitOne(EBO_COPY, ECF_A1R5G5B5, 0xFFFF, ECF_A8R8G8B8, 0u));
    EXPECT_EQ(0xFF0000FFu, blitOne(EBO_COPY, ECF_A1R5G5B5, 0xFC00, ECF_R8G8B8A8, 0u));
    // Between the two 32-bit formats the word is rotated by 8 bits: alpha moves from the top byte
    // to the bottom one, and 0x12345678 becomes 0x34567812. The opposite direction is checked two
    // lines below.
    EXPECT_EQ(0x34567812u, blitOne(EBO_COPY, ECF_A8R8G8B8, 0x12345678u, ECF_R8G8B8A8, 0u));
    EXPECT_EQ(0xFF0000F8u, blitOne(EBO_COPY, ECF_R5G6B5, 0x001F, ECF_A8R8G8B8, 0u));
    EXPECT_EQ(0x80123456u, blitOne(EBO_COPY, ECF_R8G8B8A8, 0x12345680u, ECF_A8R8G8B8, 0u));
    // A pair without a blitter gives a null pointer, so callers must check the result before using
    // it.
    EXPECT_EQ(nullptr, CBlitter::get(EBO_COPY, ECF_A8R8G8B8, ECF_R5G6B5));
    EXPECT_EQ(nullptr, CBlitter::get(EBO_ALPHA_BLEND, ECF_R5G6B5, ECF_R5G6B5));
}

TEST(Blitter, BlendsByAlphaAndByColour)
{
    // With one alpha bit there is no mixing: a clear bit keeps the target and a set bit replaces
    // it. The 32-bit lines below check the same two ends, alpha 0 and alpha 255.
    EXPECT_EQ(0x1234, blitOne(EBO_ALPHA_BLEND, ECF_A1R5G5B5, 0x7FFF, ECF_A1R5G5B5, 0x1234));
    EXPECT_EQ(0xFFFF, blitOne(EBO_ALPHA_BLEND, ECF_A1R5G5B5, 0xFFFF, ECF_A1R5G5B5, 0x1234));
    EXPECT_EQ(0xFF000000u, blitOne(EBO_ALPHA_BLEND, ECF_A8R8G8B8, 0x00FFFFFFu, ECF_A8R8G8B8, 0xFF000000u));
    EXPECT_EQ(0xFFFFFFFFu, blitOne(EBO_ALPHA_BLEND, ECF_A8R8G8B8, 0xFFFFFFFFu, ECF_A8R8G8B8, 0x80000000u));
    // Half alpha: the channels move half way, an opaque target stays opaque
    // and a transparent one gains the source's coverage.
    EXPECT_EQ(0xFF808080u, blitOne(EBO_ALPHA_BLEND, ECF_A8R8G8B8, 0x80FFFFFFu, ECF_A8R8G8B8, 0xFF000000u));
    EXPECT_EQ(0x80808080u, blitOne(EBO_ALPHA_BLEND, ECF_A8R8G8B8, 0x80FFFFFFu, ECF_A8R8G8B8, 0x00000000u));
    // Colour blend with (128, 128, 128, 255) darkens the source to half first.
    EXPECT_EQ(0xFF7E7E7Eu, blitOne(EBO_COLOR_BLEND, ECF_A8R8G8B8, 0xFFFFFFFFu, ECF_A8R8G8B8, 0xFF000000u, 0xFF808080u));
    // Five-bit channels of 31 are halved to 15, which gives 0xBDEF with the alpha bit set.
    EXPECT_EQ(0xBDEF, blitOne(EBO_COLOR_BLEND, ECF_A1R5G5B5, 0xFFFF, ECF_A1R5G5B5, 0u, 0xFF808080u));
    // The alpha of the blend colour counts too: 0x7F is below half, so for a one-bit target the
    // pixel is transparent and 0x1234 stays, although the source's own bit is set.
    EXPECT_EQ(0x1234, blitOne(EBO_COLOR_BLEND, ECF_A1R5G5B5, 0xFFFF, ECF_A1R5G5B5, 0x1234, 0x7F808080u));
}
