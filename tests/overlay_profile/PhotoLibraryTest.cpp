// The photo library's glue: what a pick hands over, the box filter (and the
// size it prints), the PNG it writes and the pictures it reads.
#include "LogHooks.h"
#include "NEW_STYLE_Game/OrvixUtil.h"
#include "packkit/JpegImageFile.h"
#include "packkit/PngImageFile.h"
#include "platform/photos/PhotoPicker.h"
#include "support/ScratchFolder.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using orvix::OrvixUtil;
using orvix::OvqTexturePixels;

// Runs picks from a scripted picker or a folder through to the PNG handed over, and checks the
// resizing and decoding steps separately. The buffer passed to the library is owned by the caller:
// a successful pick replaces it with a new array, while a cancelled or unreadable one leaves it
// alone. Colours are chosen so that a single byte tells which picture or which source pixel a
// result came from. Printed lines are captured and compared in full.
int s_callbacks = 0;
void CountCallback()
{
    ++s_callbacks;
}

class PhotoLibraryTest : public ::testing::Test
{
protected:
    // The counter is global and outlives a test, so each one starts it again from zero.
    PhotoLibraryTest() { s_callbacks = 0; }
    ~PhotoLibraryTest() override
    {
        // The picker is shared by the whole program; without this a script or folder would carry
        // over into the next test.
        platform::PhotoPicker::shared().reset();
        delete[] buffer;
    }
    static OvqTexturePixels Decoded(const std::vector<uint8_t>& bytes)
    {
        OvqTexturePixels picture;
        EXPECT_TRUE(OrvixUtil::DecodePicture(bytes.data(), int(bytes.size()), picture));
        return picture;
    }

    unsigned char* buffer = nullptr;
    int length = 0;
};

TEST_F(PhotoLibraryTest, APickHandsOverA64PixelPngAndCallsBack)
{
    // One wide PNG and one tall JPEG, with 4 and 3 bytes a pixel: both must come out as 64 x 64,
    // so the proportions are not kept.
    const std::vector<uint8_t> formats[] = {
        packkit::PngImageFile::encode(300, 10, std::vector<uint8_t>(300 * 10 * 4, 0x40)),
        packkit::JpegImageFile::encode(7, 130, std::vector<uint8_t>(7 * 130 * 3, 0x40)),
    };
    for (const auto& picture : formats) {
        platform::PhotoPicker::shared().scriptPicture(picture);
        // Frees the previous turn's result before the pointer is overwritten.
        delete[] buffer;
        buffer = new unsigned char[4]; // an earlier pick's, freed by the next
        ASSERT_TRUE(orvix::ShowPhotoLibrary(&buffer, &length, CountCallback));
        const OvqTexturePixels png = Decoded(std::vector<uint8_t>(buffer, buffer + length));
        EXPECT_EQ(png.width, 64);
        EXPECT_EQ(png.height, 64);
        // JPEG is lossy, so the grey may come back slightly off.
        EXPECT_NEAR(png.data[0], 0x40, 2);
    }
    EXPECT_EQ(s_callbacks, 2);
}

TEST_F(PhotoLibraryTest, ACancelOrAnUnreadablePickLeavesTheBufferAndCallsNothing)
{
    // This array is on the stack, so the failed picks must neither free nor replace it. The
    // fixture's own pointer stays null and its destructor has nothing to free.
    unsigned char earlier[1] = { 7 };
    buffer = nullptr;
    unsigned char* target = earlier;
    length = 1;
    platform::PhotoPicker::shared().scriptCancel();
    // True means that the library was shown, not that a picture was chosen.
    EXPECT_TRUE(orvix::ShowPhotoLibrary(&target, &length, CountCallback));
    platform::PhotoPicker::shared().scriptPicture({ 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c' });
    bool shown = false;
    EXPECT_EQ(testsupport::PrintedBy([&] { shown = orvix::ShowPhotoLibrary(&target, &length, CountCallback); }).err,
              "ERROR: overlay: the picked photo is neither a PNG nor a JPEG picture the overlay reads\n");
    EXPECT_TRUE(shown);
    EXPECT_EQ(target, earlier);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(s_callbacks, 0);
}

TEST_F(PhotoLibraryTest, WithoutALibraryNothingIsShown)
{
    EXPECT_FALSE(orvix::ShowPhotoLibrary(&buffer, &length, CountCallback));
    EXPECT_EQ(platform::PhotoPicker::shared().presentations(), 0);
}

TEST_F(PhotoLibraryTest, TheFolderOffersItsPicturesInTurn)
{
    testsupport::ScratchFolder photos;
    // A white PNG and a black JPEG, so the first byte identifies the file: 0xFF or 0.
    const auto png = packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0xFF));
    const auto jpeg = packkit::JpegImageFile::encode(2, 2, std::vector<uint8_t>(12, 0));
    // Written before a.png, yet offered after it: the pictures do not come in the order they were
    // written.
    std::ofstream(photos.file("b.jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), long(jpeg.size()));
    std::ofstream(photos.file("a.png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    std::ofstream(photos.file("notes.txt")) << "not a picture";
    platform::PhotoPicker::shared().setFolder(photos.path());
    std::vector<int> firstPixels;
    // Three picks from two pictures show the folder starting over; the text file takes no turn.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(orvix::ShowPhotoLibrary(&buffer, &length, CountCallback));
        firstPixels.push_back(Decoded(std::vector<uint8_t>(buffer, buffer + length)).data[0]);
    }
    EXPECT_EQ(firstPixels, (std::vector<int>{ 0xFF, 0, 0xFF }));
}

TEST(PhotoResizeTest, EachPixelIsTheMeanOfWhatItCovers)
{
    const struct
    {
        const char* what;
        int width, height;
        std::vector<uint8_t> rgba;
        uint8_t first, last;
    } cases[] = {
        // Columns alternately black and white: every pixel covers one of each.
        { "halved", 128, 1, {}, 128, 128 },
        // Two pixels stretched: each covers one.
        { "stretched", 2, 1, { 10, 10, 10, 255, 200, 200, 200, 255 }, 10, 200 },
    };
    // Copied rather than referenced, because the table is const and the empty picture is filled in
    // below.
    for (auto c : cases) {
        if (c.rgba.empty())
            for (int x = 0; x < c.width; ++x)
                c.rgba.insert(c.rgba.end(), { uint8_t(x % 2 ? 255 : 0), 0, 0, 255 });
        OvqTexturePixels picture;
        picture.width = c.width;
        picture.height = c.height;
        // The pitch is counted in bytes, four to a pixel.
        picture.pitch = c.width * 4;
        picture.data = c.rgba;
        OvqTexturePixels scaled;
        const testsupport::Printed printed =
            testsupport::PrintedBy([&] { scaled = OrvixUtil::ResizeImage(picture, 64, 64); });
        EXPECT_EQ(printed.out, "return copy image size = 64 x 64\n") << c.what;
        EXPECT_EQ(printed.err, "") << c.what;
        ASSERT_EQ(scaled.data.size(), 64u * 64 * 4) << c.what;
        EXPECT_EQ(scaled.data[0], c.first) << c.what;
        // Four bytes before the end is the red of the last pixel, at 16380 of 16384.
        EXPECT_EQ(scaled.data[scaled.data.size() - 4], c.last) << c.what;
        EXPECT_EQ(scaled.data[3], 255) << c.what;
    }
}

// A refused photo is named in one error line with the reason, the engine's
// decoder's among them, routed as the game routes it.
TEST(PhotoDecodeTest, OnlyPngAndJpegPicturesWithinTheirBoundsAreRead)
{
    // Has to live through all the decodes below, since their error lines are compared.
    const LogHooks hooks(false);
    OvqTexturePixels picture;
    EXPECT_FALSE(OrvixUtil::DecodePicture(nullptr, 0, picture));
    // The two large pictures are one pixel over the limit. The PNG is refused with the overlay's
    // own line, the JPEG with the decoder's wording.
    const struct
    {
        std::vector<uint8_t> bytes;
        const char* line;
    } refused[] = {
        { { 'G', 'I', 'F', '8', '9', 'a' },
          "ERROR: overlay: the picked photo is neither a PNG nor a JPEG picture the overlay reads\n" },
        { packkit::PngImageFile::encode(4097, 1, std::vector<uint8_t>(4097 * 4, 0)),
          "ERROR: overlay: the picked photo is refused: larger than 4096 pixels a side\n" },
        { packkit::JpegImageFile::encode(4097, 1, std::vector<uint8_t>(4097 * 3, 0)),
          "ERROR: Could not decode JPEG image (image is too large): the picked photo\n" },
    };
    for (const auto& c : refused) {
        // Starts as true, so a false can only come from the call.
        bool decoded = true;
        const testsupport::Printed printed = testsupport::PrintedBy(
            [&] { decoded = OrvixUtil::DecodePicture(c.bytes.data(), int(c.bytes.size()), picture); });
        EXPECT_FALSE(decoded) << c.line;
        EXPECT_EQ(printed.err, c.line);
    }
    // Exactly 4096 is still accepted, so the limit is inclusive.
    const auto jpeg = packkit::JpegImageFile::encode(4096, 1, std::vector<uint8_t>(4096 * 3, 0));
    EXPECT_TRUE(OrvixUtil::DecodePicture(jpeg.data(), int(jpeg.size()), picture));
    EXPECT_EQ(picture.width, 4096);
}

} // namespace
