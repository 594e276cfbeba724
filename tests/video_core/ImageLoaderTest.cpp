// The decoders on tiny files the tests write, and on broken ones.
#include "io/IReadFile.h"
#include "packkit/JpegImageFile.h"
#include "packkit/PngImageFile.h"
#include "support/RecordingLogger.h"
#include "support/ScratchFolder.h"
#include "video/CImageLoaderJPG.h"
#include "video/CImageLoaderPNG.h"
#include "video/CImageLoaderTGA.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::video;

namespace {

using Bytes = std::vector<u8>;

// Decodes bytes held in a memory file; the file is not kept.
IImage* decode(const IImageLoader& loader, const Bytes& bytes, const char* name = "image")
{
    // The bytes stay with the vector, which has to outlive the file. The cast is there because the
    // factory takes a pointer to non-const data.
    io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(bytes.data()), s32(bytes.size()), name, false);
    IImage* image = loader.loadImage(file);
    file->drop();
    // Null when the loader refuses the bytes; otherwise the caller owns the image and drops it.
    return image;
}

// Builds the 18-byte Targa header, with 16-bit fields low byte first: a map length of 300 is
// stored as 44, 1. Bit 0x20 of the descriptor marks rows stored from the top down; without it the
// first stored row is the bottom one.
Bytes tgaHeader(u8 imageType, u16 width, u16 height, u8 bits, u8 descriptor, u8 mapType = 0, u16 mapLength = 0,
                u8 mapBits = 0)
{
    return { 0,    mapType,   imageType, 0, 0,         u8(mapLength),  u8(mapLength >> 8), mapBits,
             0,    0,         0,         0, u8(width), u8(width >> 8), u8(height),         u8(height >> 8),
             bits, descriptor };
}

Bytes operator+(Bytes a, const Bytes& b)
{
    // The left operand was passed by value, so the caller's header is not changed.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes readAll(const std::string& path)
{
    Bytes bytes;
    // A file that cannot be opened gives an empty result, which then fails in the decoding check
    // of the caller.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int rather than a byte, so that a 0xFF in the file is not taken for EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(u8(c));
        std::fclose(f);
    }
    return bytes;
}

// A 2 x 1 JPEG of one colour.
Bytes writeJpeg(u8 r, u8 g, u8 b)
{
    return packkit::JpegImageFile::encode(2, 1, { r, g, b, r, g, b }, 100);
}

} // namespace

TEST(ImageLoader, TargaDecodesEveryLayoutTheGameUses)
{
    const CImageLoaderTGA tga;
    struct Case
    {
        const char* What;
        Bytes File;
        ECOLOR_FORMAT Format;
        // Where an image has no second column or row, the expected value is SColor(), which
        // getPixel returns for positions outside.
        SColor TopLeft, TopRight, BottomLeft;
    };
    const SColor red(255, 255, 0, 0), green(255, 0, 255, 0), blue(255, 0, 0, 255), white(255, 255, 255, 255);
    // Pixels are stored blue, green, red. In the bottom-up case the first stored row, red and
    // green, ends up below blue and white. The 16-bit words are 0xFC00, opaque red, and 0x83E0,
    // opaque green. In the RLE case 0x81 repeats one pixel twice, and 0x01 announces two separate
    // pixels. The colour map holds red then blue, so the indices 1, 0 read blue, red. The grey
    // byte 0x40 is copied to the three colour channels.
    const Case cases[] = {
        { "24-bit bottom-up", tgaHeader(2, 2, 2, 24, 0) + Bytes{ 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255 },
          ECF_R8G8B8, blue, white, red },
        { "32-bit top-down",
          tgaHeader(2, 2, 2, 32, 0x28) + Bytes{ 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 128, 0, 0, 0, 0 },
          ECF_A8R8G8B8, red, green, SColor(128, 0, 0, 255) },
        { "16-bit top-down", tgaHeader(2, 2, 1, 16, 0x20) + Bytes{ 0x00, 0xFC, 0xE0, 0x83 }, ECF_A1R5G5B5, red, green,
          SColor() },
        { "RLE 24-bit", tgaHeader(10, 2, 2, 24, 0x20) + Bytes{ 0x81, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0 },
          ECF_R8G8B8, red, red, green },
        { "colour-mapped", tgaHeader(1, 2, 1, 8, 0x20, 1, 2, 24) + Bytes{ 0, 0, 255, 255, 0, 0, 1, 0 }, ECF_A8R8G8B8,
          blue, red, SColor() },
        { "grey", tgaHeader(3, 1, 1, 8, 0x20) + Bytes{ 0x40 }, ECF_R8G8B8, SColor(255, 0x40, 0x40, 0x40), SColor(),
          SColor() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        IImage* image = decode(tga, c.File);
        // Stops the test here on null, since the lines below use the pointer.
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(c.Format, image->getColorFormat());
        EXPECT_EQ(c.TopLeft, image->getPixel(0, 0));
        EXPECT_EQ(c.TopRight, image->getPixel(1, 0));
        EXPECT_EQ(c.BottomLeft, image->getPixel(0, 1));
        image->drop();
    }
}

TEST(ImageLoader, BrokenTargaFilesAreLoggedAndRefused)
{
    testsupport::RecordingLogger logger;
    const CImageLoaderTGA tga;
    // A complete 2 x 2 image needs 2 * 2 * 3 = 12 pixel bytes.
    const Bytes good = tgaHeader(2, 2, 2, 24, 0) + Bytes(12, 7);
    // Sizes behind some of the cases: 60000 * 60000 * 4 bytes is 14.4 billion, more than 32 bits
    // can hold; 0xFF asks for a run of 128 pixels where four fit; 0x83 starts a run whose pixel
    // has two of its three bytes; 300 map entries of three bytes need 900, and ten follow.
    const Bytes cases[] = {
        Bytes{ 0, 0, 2 }, // shorter than the header
        Bytes(good.begin(), good.end() - 1), // pixels cut short
        tgaHeader(2, 0, 2, 24, 0), // no width
        tgaHeader(2, 2, 2, 13, 0) + Bytes(12, 7), // odd depth
        tgaHeader(7, 2, 2, 24, 0) + Bytes(12, 7), // unknown type
        tgaHeader(2, 60000, 60000, 32, 0), // huge and empty
        tgaHeader(10, 2, 2, 24, 0) + Bytes{ 0xFF, 1, 2, 3 }, // a run past the end of the image
        tgaHeader(10, 2, 2, 24, 0) + Bytes{ 0x83, 1, 2 }, // a run cut short
        tgaHeader(1, 2, 1, 8, 0, 1, 300, 24) + Bytes(10, 0), // colour map cut short
        tgaHeader(1, 2, 1, 8, 0, 0, 0, 0) + Bytes(2, 0), // colour-mapped without a map
    };
    int index = 0;
    for (const Bytes& file : cases) {
        SCOPED_TRACE(index++);
        // Cleared for each file, so the count below proves exactly one error per refusal, neither
        // silence nor a second message.
        logger.lines.clear();
        EXPECT_EQ(nullptr, decode(tga, file));
        EXPECT_EQ(1u, logger.at(ELL_ERROR).size());
    }
}

TEST(ImageLoader, PngAndJpegDecodeThroughTheirLibraries)
{
    testsupport::ScratchFolder folder{ testsupport::ScratchFolder::Entered };
    // The bytes are red, green, blue, alpha, whereas SColor takes alpha first: 255, 0, 0, 128 is
    // read back as SColor(128, 255, 0, 0).
    ASSERT_TRUE(packkit::PngImageFile::write(folder.file("a.png"), 2, 1, { 255, 0, 0, 128, 0, 0, 255, 255 }));
    const Bytes png = readAll(folder.file("a.png"));
    const CImageLoaderPNG pngLoader;
    IImage* image = decode(pngLoader, png, "a.png");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(ECF_A8R8G8B8, image->getColorFormat());
    EXPECT_EQ(SColor(128, 255, 0, 0), image->getPixel(0, 0));
    EXPECT_EQ(SColor(255, 0, 0, 255), image->getPixel(1, 0));
    image->drop();

    const CImageLoaderJPG jpgLoader;
    const Bytes jpeg = writeJpeg(200, 100, 50);
    image = decode(jpgLoader, jpeg, "a.jpg");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(ECF_R8G8B8, image->getColorFormat());
    const SColor pixel = image->getPixel(1, 0);
    // JPEG is lossy, so the colour may be off by a few steps.
    EXPECT_NEAR(200, int(pixel.getRed()), 3);
    EXPECT_NEAR(100, int(pixel.getGreen()), 3);
    EXPECT_NEAR(50, int(pixel.getBlue()), 3);
    image->drop();

    // Created after the good files have been decoded; the four errors counted below belong to the
    // four broken inputs.
    testsupport::RecordingLogger logger;
    // In turn: a PNG cut in half, a PNG signature that breaks off into other bytes, a JPEG that
    // ends in its first segment, and bytes that are no JPEG at all.
    EXPECT_EQ(nullptr, decode(pngLoader, Bytes(png.begin(), png.begin() + png.size() / 2)));
    EXPECT_EQ(nullptr, decode(pngLoader, Bytes{ 0x89, 'P', 'N', 'G', 1, 2, 3 }));
    EXPECT_EQ(nullptr, decode(jpgLoader, Bytes{ 0xFF, 0xD8, 0xFF, 0xE0, 0, 2 }));
    EXPECT_EQ(nullptr, decode(jpgLoader, Bytes{ 1, 2, 3 }));
    EXPECT_EQ(4u, logger.at(ELL_ERROR).size());
    // A cut file's decoder names the file beside its reason.
    logger.lines.clear();
    // Taking off 20 bytes removes the 12-byte closing chunk and the end of the one before it.
    decode(pngLoader, Bytes(png.begin(), png.end() - 20), "cut.png");
    // The first 200 bytes stop before the scan begins, which is the reason the message gives. The
    // encoded file has to be longer than that for this range to be valid.
    decode(jpgLoader, Bytes(jpeg.begin(), jpeg.begin() + 200), "cut.jpg");
    // Compared word for word, so a decoder that phrases its reason differently fails here even if
    // it refuses the file.
    EXPECT_EQ(logger.at(ELL_ERROR),
              (std::vector<std::string>{
                  "Could not decode PNG image (read beyond end of data): cut.png",
                  "Could not decode JPEG image (Invalid JPEG file structure: missing SOS marker): cut.jpg" }));

    io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(png.data()), s32(png.size()), "x", false);
    EXPECT_TRUE(pngLoader.isALoadableFileFormat(file));
    // Rewound between the checks, so that each loader looks at the file from its start.
    file->seek(0);
    EXPECT_FALSE(jpgLoader.isALoadableFileFormat(file));
    file->seek(0);
    EXPECT_FALSE(CImageLoaderTGA().isALoadableFileFormat(file));
    file->drop();
    // Extensions match regardless of case and with a folder in front; the bare word "tga" below
    // has no dot and is not one.
    EXPECT_TRUE(pngLoader.isALoadableFileExtension("dir/A.PNG"));
    EXPECT_TRUE(jpgLoader.isALoadableFileExtension("b.jpeg"));
    EXPECT_FALSE(CImageLoaderTGA().isALoadableFileExtension("tga"));
}
