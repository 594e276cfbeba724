// Engine images: pixel access, fills, blits, conversions and scaling.
#include "video/CColorConverter.h"
#include "video/CImage.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;
using namespace engine::video;

namespace {

using Size = core::dimension2d<s32>;

// Checks CImage's pixel access, fills, copies, conversions and scaling against values worked out
// by hand. Images are held in an ImageRef, which drops them when the scope ends, even if an
// assertion leaves the test early. Results are read in two ways: getPixel shows the colour after
// conversion, while word16 and word32 show the bits as stored, so a mistake made alike in reading
// and writing still comes out. Targets are usually filled with a known pattern first, to tell
// untouched pixels from written ones.
struct ImageRef
{
    // Takes over the reference the caller got from new. An ImageRef must not be copied, because
    // both copies would drop that one reference.
    explicit ImageRef(IImage* image) : Image(image) { }
    ~ImageRef() { Image->drop(); }
    IImage* operator->() const { return Image; }
    IImage* get() const { return Image; }
    IImage* Image;
};

u16 word16(IImage* image, s32 x, s32 y)
{
    u16 value;
    // Rows are found through the pitch, not the width, so padding at the end of a row does no
    // harm; memcpy avoids depending on alignment.
    std::memcpy(&value, static_cast<u8*>(image->lock()) + y * image->getPitch() + x * 2, 2);
    return value;
}

u32 word32(IImage* image, s32 x, s32 y)
{
    u32 value;
    std::memcpy(&value, static_cast<u8*>(image->lock()) + y * image->getPitch() + x * 4, 4);
    return value;
}

} // namespace

TEST(Image, PixelsReadAndWriteInEveryFormat)
{
    ImageRef a1(new CImage(ECF_A1R5G5B5, Size(2, 1)));
    std::memcpy(a1->lock(), "\xFF\xFF\xFF\x7F", 4); // 0xFFFF, 0x7FFF
    EXPECT_EQ(SColor(255, 255, 255, 255), a1->getPixel(0, 0));
    EXPECT_EQ(SColor(0, 255, 255, 255), a1->getPixel(1, 0));
    // One alpha bit is kept and its threshold lies between 127 and 128: the first write stores
    // 0x7C00, full red with the bit clear, the second 0xFC00 with it set.
    a1->setPixel(0, 0, SColor(127, 255, 0, 0));
    EXPECT_EQ(0x7C00, word16(a1.get(), 0, 0));
    a1->setPixel(0, 0, SColor(128, 255, 0, 0));
    EXPECT_EQ(0xFC00, word16(a1.get(), 0, 0));

    ImageRef rgb565(new CImage(ECF_R5G6B5, Size(1, 1)));
    // The format has no alpha, so the 0 written here reads back as 255. Five bits of 31 give 31 *
    // 8 = 248, and six bits of 63 give 63 * 4 = 252.
    rgb565->setPixel(0, 0, SColor(0, 255, 255, 255));
    EXPECT_EQ(0xFFFF, word16(rgb565.get(), 0, 0));
    EXPECT_EQ(SColor(255, 248, 252, 248), rgb565->getPixel(0, 0)); // shifted, not widened

    // Four different channel values, so that a swapped channel cannot go unnoticed.
    const SColor colour(200, 10, 20, 30);
    for (ECOLOR_FORMAT format : { ECF_R8G8B8, ECF_A8R8G8B8, ECF_R8G8B8A8, ECF_A8 }) {
        ImageRef image(new CImage(format, Size(1, 1)));
        image->setPixel(0, 0, colour);
        const SColor back = image->getPixel(0, 0);
        // What a format cannot store comes back as a fixed value: colours as 0 from A8, alpha as
        // 255 from R8G8B8.
        if (format == ECF_A8)
            EXPECT_EQ(SColor(200, 0, 0, 0), back);
        else if (format == ECF_R8G8B8)
            EXPECT_EQ(SColor(255, 10, 20, 30), back);
        else
            EXPECT_EQ(colour, back) << format;
    }
    ImageRef argb(new CImage(ECF_A8R8G8B8, Size(1, 1)));
    argb->setPixel(0, 0, colour);
    // Alpha is in the top byte: 200, 10, 20, 30 are 0xC8, 0x0A, 0x14, 0x1E.
    EXPECT_EQ(0xC80A141Eu, word32(argb.get(), 0, 0));
    argb->setPixel(5, -1, SColor(255, 255, 255, 255)); // ignored
    // Reading outside the image gives SColor() instead of touching memory past the single pixel.
    EXPECT_EQ(SColor(), argb->getPixel(1, 0));
}

TEST(Image, FillReachesTheLastPixelOfOddSixteenBitImages)
{
    // Nine pixels are an odd number: a fill that wrote two 16-bit pixels at a time would leave the
    // last one at the zero set below.
    ImageRef image(new CImage(ECF_A1R5G5B5, Size(3, 3)));
    std::memset(image->lock(), 0, image->getImageDataSizeInBytes());
    image->fill(SColor(255, 255, 0, 0));
    for (s32 y = 0; y < 3; ++y)
        for (s32 x = 0; x < 3; ++x)
            EXPECT_EQ(0xFC00, word16(image.get(), x, y)) << x << "," << y;

    ImageRef rgb(new CImage(ECF_R8G8B8, Size(1, 1)));
    std::memset(rgb->lock(), 7, 3);
    rgb->fill(SColor(255, 255, 255, 255));
    EXPECT_EQ(SColor(255, 7, 7, 7), rgb->getPixel(0, 0)) << "24-bit images are not filled";
}

TEST(Image, CopyClipsToTheTargetAndRefusesUnsupportedPairs)
{
    ImageRef source(new CImage(ECF_A8R8G8B8, Size(20, 20)));
    for (s32 y = 0; y < 20; ++y)
        for (s32 x = 0; x < 20; ++x)
            source->setPixel(x, y, SColor(255, u32(x), u32(y), 0));
    ImageRef target(new CImage(ECF_A8R8G8B8, Size(20, 20)));
    target->fill(SColor(0, 0, 0, 0));
    // The first ten rows and columns fall outside the target, so source (10, 10) lands on (0, 0)
    // and (19, 19) on (9, 9). From (10, 10) on the target keeps its clear colour.
    source->copyTo(target.get(), core::position2d<s32>(-10, -10));
    EXPECT_EQ(SColor(255, 10, 10, 0), target->getPixel(0, 0));
    EXPECT_EQ(SColor(255, 19, 19, 0), target->getPixel(9, 9));
    EXPECT_EQ(SColor(0, 0, 0, 0), target->getPixel(10, 10));

    // A source rectangle and a clip rectangle reaching outside both images.
    target->fill(SColor(0, 0, 0, 0));
    const core::rect<s32> clip(-5, -5, 100, 100);
    // The source rectangle starts three pixels before the image. Cutting them off has to move the
    // destination along, from 15 to 18, so source (0, 0) lands on (18, 18) and (1, 1) on (19, 19).
    source->copyTo(target.get(), core::position2d<s32>(15, 15), core::rect<s32>(-3, -3, 50, 50), &clip);
    EXPECT_EQ(SColor(255, 0, 0, 0), target->getPixel(18, 18));
    EXPECT_EQ(SColor(255, 1, 1, 0), target->getPixel(19, 19));

    ImageRef rgb565(new CImage(ECF_R5G6B5, Size(2, 2)));
    std::memset(rgb565->lock(), 0x11, rgb565->getImageDataSizeInBytes());
    // There is no blit from 32-bit to R5G6B5, so the 0x11 pattern has to survive. A copy within
    // the same format, below, does go through.
    source->copyTo(rgb565.get(), core::position2d<s32>(0, 0));
    EXPECT_EQ(0x1111, word16(rgb565.get(), 0, 0));
    ImageRef other565(new CImage(ECF_R5G6B5, Size(2, 2)));
    rgb565->copyTo(other565.get(), core::position2d<s32>(0, 0));
    EXPECT_EQ(0x1111, word16(other565.get(), 1, 1));
}

TEST(Image, ConvertingConstructorsBuildTexturesFromEveryDecodedFormat)
{
    ImageRef rgb565(new CImage(ECF_R5G6B5, Size(1, 1)));
    // The word is 0x001F, full blue in five bits, which becomes 31 * 8 = 0xF8; alpha is filled in
    // as 0xFF.
    std::memcpy(rgb565->lock(), "\x1F\x00", 2);
    ImageRef fromRgb565(new CImage(ECF_A8R8G8B8, rgb565.get()));
    EXPECT_EQ(0xFF0000F8u, word32(fromRgb565.get(), 0, 0));

    ImageRef rgba(new CImage(ECF_R8G8B8A8, Size(1, 1)));
    // Alpha is the lowest byte here and the highest in the target: 0x80 moves to the front and
    // 0x123456 shifts down behind it.
    const u32 rgbaWord = 0x12345680u;
    std::memcpy(rgba->lock(), &rgbaWord, 4);
    ImageRef fromRgba(new CImage(ECF_A8R8G8B8, rgba.get()));
    EXPECT_EQ(0x80123456u, word32(fromRgba.get(), 0, 0));

    // No blit from A8: the copy is transparent black, not uninitialised.
    ImageRef alpha(new CImage(ECF_A8, Size(2, 1)));
    std::memset(alpha->lock(), 0xFF, 2);
    ImageRef fromAlpha(new CImage(ECF_A8R8G8B8, alpha.get()));
    EXPECT_EQ(0u, word32(fromAlpha.get(), 1, 0));

    u8 foreign[4] = { 1, 2, 3, 4 };
    // The array lives on the stack, so the image has to copy it; an image that adopted the block
    // would later free memory that was not allocated.
    ImageRef copied(new CImage(ECF_A8R8G8B8, Size(1, 1), foreign, false, false));
    EXPECT_NE(static_cast<void*>(foreign), copied->lock()) << "its own block, freed with it";
    EXPECT_EQ(0x04030201u, word32(copied.get(), 0, 0));
}

TEST(Image, AlphaCopiesBlendAndColourCopiesModulateFirst)
{
    ImageRef source(new CImage(ECF_A8R8G8B8, Size(1, 1)));
    source->fill(SColor(255, 200, 200, 200));
    ImageRef target(new CImage(ECF_A8R8G8B8, Size(1, 1)));
    const core::rect<s32> all(0, 0, 1, 1);

    target->fill(SColor(255, 0, 0, 0));
    // White with full alpha leaves the source as it is: 200 arrives as 200, without the rounding
    // loss of the second copy.
    source->copyToWithAlpha(target.get(), core::position2d<s32>(0, 0), all, SColor(255, 255, 255, 255), nullptr);
    EXPECT_EQ(SColor(255, 200, 200, 200), target->getPixel(0, 0));

    target->fill(SColor(255, 0, 0, 0));
    // Half colour turns 200 into 100, and the blend then gives 100 * 254 / 256 = 99.2, cut down to
    // 99.
    source->copyToWithAlpha(target.get(), core::position2d<s32>(0, 0), all, SColor(255, 128, 128, 128), nullptr);
    EXPECT_EQ(SColor(255, 99, 99, 99), target->getPixel(0, 0)); // 100, then 254/256 of it
}

TEST(Image, ScalingCopiesPadsAndAverages)
{
    ImageRef source(new CImage(ECF_A8R8G8B8, Size(2, 2)));
    source->setPixel(0, 0, SColor(255, 1, 2, 3));
    source->setPixel(1, 0, SColor(255, 4, 5, 6));
    source->setPixel(0, 1, SColor(255, 7, 8, 9));
    source->setPixel(1, 1, SColor(255, 10, 11, 12));

    u32 padded[2 * 3];
    std::memset(padded, 0xCD, sizeof padded);
    // A pitch of 12 bytes is three words for two pixels: words 0, 1, 3 and 4 are pixels, 2 and 5
    // are padding. The 0xCD fill shows whether the padding was really cleared.
    source->copyToScaling(padded, 2, 2, ECF_A8R8G8B8, 12);
    EXPECT_EQ(0xFF010203u, padded[0]);
    EXPECT_EQ(0u, padded[2]) << "the rest of each row is cleared";
    EXPECT_EQ(0xFF0A0B0Cu, padded[4]);
    EXPECT_EQ(0u, padded[5]);

    u16 nearest[4 * 4];
    source->copyToScaling(nearest, 4, 4, ECF_A1R5G5B5);
    // Doubling the size turns each source pixel into a 2 x 2 block. Index 3 is the end of the
    // first row, from source (1, 0), and index 12 the start of the last, from source (0, 1).
    EXPECT_EQ(CColorConverter::RGBtoA1R5G5B5(4, 5, 6), nearest[3]);
    EXPECT_EQ(CColorConverter::RGBtoA1R5G5B5(7, 8, 9), nearest[12]);

    ImageRef big(new CImage(ECF_A8R8G8B8, Size(4, 4)));
    for (s32 y = 0; y < 4; ++y)
        for (s32 x = 0; x < 4; ++x)
            big->setPixel(x, y, SColor(255, u32(x * 10), u32(y * 10), 40));
    ImageRef half(new CImage(ECF_A8R8G8B8, Size(2, 2)));
    big->copyToScalingBoxFilter(half.get());
    // Averages of 2 x 2 blocks: 0 and 10 give 5 in the first, 20 and 30 give 25 in the last. The
    // constant blue stays at 40.
    EXPECT_EQ(SColor(255, 5, 5, 40), half->getPixel(0, 0));
    EXPECT_EQ(SColor(255, 25, 25, 40), half->getPixel(1, 1));

    ImageRef nine(new CImage(ECF_A8R8G8B8, Size(3, 3)));
    nine->fill(SColor(8, 8, 8, 8));
    ImageRef one(new CImage(ECF_A8R8G8B8, Size(1, 1)));
    // The 1 is the bias added to each channel, alpha included: 72 / 8 = 9, plus 1 is 10.
    nine->copyToScalingBoxFilter(one.get(), 1);
    EXPECT_EQ(SColor(10, 10, 10, 10), one->getPixel(0, 0)); // 72 / 8, plus the bias
}
