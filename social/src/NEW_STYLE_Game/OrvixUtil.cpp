/*
 * Carries one photo pick from the library to a PNG in the caller's buffer. ShowPhotoLibrary stores
 * the caller's pointers and callback in file-level variables, turns the status bar to portrait and
 * presents the picker. The pick comes back through EndPhotoLibrary, which turns the bar back, then
 * decodes, scales and encodes the picture in that order, stopping at the first step that fails.
 * There is a single set of stored targets, so a new call replaces the earlier one's, and the
 * pointers must stay valid until the pick ends.
 */
#include "NEW_STYLE_Game/OrvixUtil.h"

#include "Core/Logs.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OverlayHost.h"
#include "System/OvqPngDecoder.h"
#include "io/IReadFile.h"
#include "platform/photos/PhotoPicker.h"
#include "video/IImage.h"
#include "video/IImageLoader.h"

#include <GLES/gl.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

// Where the pick goes, from ShowPhotoLibrary to the pick's end.
unsigned char** g_ppPicBuf = nullptr;
int* g_piPicLength = nullptr;
PhotoLibraryCallback g_EndCallBack = nullptr;

// The first four of the eight bytes that open a PNG file, enough to choose the decoder.
constexpr uint8_t kPngSignature[] = { 0x89, 'P', 'N', 'G' };
// The JPEG start-of-image marker, FF D8, and the FF that begins the next marker.
constexpr uint8_t kJpegSignature[] = { 0xFF, 0xD8, 0xFF };
// The photo library hands over a picture's bytes, no file: its log lines
// name it so.
constexpr char kPickedPhoto[] = "the picked photo";

bool IsPng(const uint8_t* bytes, int length)
{
    // The length is tested first, so memcmp does not read past a shorter input.
    return length >= int(sizeof kPngSignature) && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

bool IsJpeg(const uint8_t* bytes, int length)
{
    return length >= int(sizeof kJpegSignature) && std::memcmp(bytes, kJpegSignature, sizeof kJpegSignature) == 0;
}

// An RGBA picture with tightly packed rows and every byte zero, that is, transparent black.
// ResizeImage returns it as it is when there is nothing to scale.
OvqTexturePixels RgbaPicture(int width, int height)
{
    OvqTexturePixels picture;
    picture.format = GL_RGBA;
    picture.type = GL_UNSIGNED_BYTE;
    picture.width = width;
    picture.height = height;
    picture.pitch = width * 4;
    picture.bitsPerPixel = 32;
    picture.data.assign(size_t(width) * size_t(height) * 4, 0);
    return picture;
}

// JPEG through the engine's decoder (libjpeg, bounded as the engine is),
// which logs a refusal naming the photo.
bool DecodeJpeg(const uint8_t* bytes, int length, OvqTexturePixels& out)
{
    using namespace engine;
    // Made on the first JPEG and kept for the life of the program.
    static video::IImageLoader* const jpeg = video::createImageLoaderJPG();
    // The false leaves the bytes with the caller: dropping the file must not free them.
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(bytes), length, kPickedPhoto, false);
    if (!file)
        return false;
    video::IImage* image = jpeg->loadImage(file);
    // Dropped before the image is tested, so that a refused picture releases the file too.
    file->drop();
    if (!image)
        return false;
    const core::dimension2d<s32> size = image->getDimension();
    out = RgbaPicture(size.Width, size.Height);
    // The rows have no padding, so one pointer can run through the whole picture without using the
    // pitch.
    uint8_t* pixel = out.data.data();
    for (s32 y = 0; y < size.Height; ++y) {
        for (s32 x = 0; x < size.Width; ++x, pixel += 4) {
            const video::SColor colour = image->getPixel(x, y);
            pixel[0] = uint8_t(colour.getRed());
            pixel[1] = uint8_t(colour.getGreen());
            pixel[2] = uint8_t(colour.getBlue());
            pixel[3] = uint8_t(colour.getAlpha());
        }
    }
    image->drop();
    return true;
}

// Each pixel of scaled (sized already) the mean of the pixels of the
// picture it covers.
void BoxFilter(const OvqTexturePixels& picture, OvqTexturePixels& scaled)
{
    const int width = scaled.width;
    const int height = scaled.height;
    uint8_t* out = scaled.data.data();
    for (int y = 0; y < height; ++y) {
        // The source rows under this output row, y1 excluded. From 100 rows to 64, row 1 covers
        // 100 / 64 = 1 up to 200 / 64 = 3, so rows 1 and 2. When enlarging, both ends can fall on
        // the same row, and the max then keeps one row, so count below is never zero.
        const int y0 = int(int64_t(y) * picture.height / height);
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * picture.height / height));
        for (int x = 0; x < width; ++x, out += 4) {
            const int x0 = int(int64_t(x) * picture.width / width);
            const int x1 = std::max(x0 + 1, int(int64_t(x + 1) * picture.width / width));
            uint64_t sums[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* in = &picture.data[size_t(sy) * size_t(picture.pitch) + size_t(x0) * 4];
                for (int sx = x0; sx < x1; ++sx, in += 4)
                    for (int c = 0; c < 4; ++c)
                        sums[c] += in[c];
            }
            const uint64_t count = uint64_t(x1 - x0) * uint64_t(y1 - y0);
            // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5
            // + 1) / 2 = 3.
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t((sums[c] + count / 2) / count);
        }
    }
}

} // namespace

bool ShowPhotoLibrary(unsigned char** pngBuffer, int* pngLength, PhotoLibraryCallback callback)
{
    // Stored before the picker is presented, since its end reads them.
    g_ppPicBuf = pngBuffer;
    g_piPicLength = pngLength;
    g_EndCallBack = callback;
    OVQGetHost().setStatusBarOrientation(OverlayHost::STATUS_BAR_PORTRAIT);
    const bool shown = OrvixUtil::startPhotoLibraryPicker();
    // With no library on screen there is no pick to wait for, so the bar is turned back here.
    if (!shown)
        OVQGetHost().setStatusBarOrientation(OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
    return shown;
}

bool OrvixUtil::startPhotoLibraryPicker()
{
    return platform::PhotoPicker::shared().present(&OrvixUtil::EndPhotoLibrary);
}

void OrvixUtil::EndPhotoLibrary(const std::vector<uint8_t>* picture)
{
    // Comes before any test, so a cancelled or unreadable pick restores the bar too.
    OVQGetHost().setStatusBarOrientation(OverlayHost::STATUS_BAR_LANDSCAPE_RIGHT);
    OvqTexturePixels decoded;
    if (!picture || !g_ppPicBuf || !g_piPicLength ||
        !DecodePicture(picture->data(), int(std::min<size_t>(picture->size(), INT32_MAX)), decoded))
        return;
    // The callback is reached only past this point, so when it runs the caller's buffer holds the
    // new PNG.
    if (!ImageToPNGBuffer(ResizeImage(decoded, kPhotoSide, kPhotoSide), g_ppPicBuf, g_piPicLength))
        return;
    if (g_EndCallBack)
        g_EndCallBack();
}

bool OrvixUtil::DecodePicture(const uint8_t* bytes, int length, OvqTexturePixels& out)
{
    // Cleared first, so that refused bytes do not leave an earlier picture's pixels in out.
    out = OvqTexturePixels();
    if (!bytes || length <= 0)
        return false;
    if (IsPng(bytes, length))
        return OVQDecodePngPicture(bytes, length, kLargestPhoto, kPickedPhoto, out);
    if (IsJpeg(bytes, length))
        return DecodeJpeg(bytes, length, out);
    Logs::errorf("overlay: %s is neither a PNG nor a JPEG picture the overlay reads", kPickedPhoto);
    return false;
}

// Width and height are scaled separately, so a 200 x 100 picture made 64 x 64 is squeezed and not
// cropped.
OvqTexturePixels OrvixUtil::ResizeImage(const OvqTexturePixels& picture, int width, int height)
{
    OvqTexturePixels scaled = RgbaPicture(width, height);
    // BoxFilter indexes by pitch without checks of its own, so the data must hold all the rows the
    // picture claims.
    if (picture.width > 0 && picture.height > 0 &&
        picture.data.size() >= size_t(picture.pitch) * size_t(picture.height))
        BoxFilter(picture, scaled);
    std::printf("return copy image size = %d x %d\n", scaled.width, scaled.height);
    return scaled;
}

bool OrvixUtil::ImageToPNGBuffer(const OvqTexturePixels& picture, unsigned char** buffer, int* length)
{
    if (!buffer || !length || picture.width <= 0 || picture.height <= 0)
        return false;
    // libpng's simplified interface needs the structure zeroed and its version set before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer this call only reports the size needed; the second call writes the bytes.
    // The size must fit the int that length points to.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.data.data(), picture.pitch, nullptr) ||
        size > INT32_MAX) {
        Logs::errorf("overlay: a photo cannot be made a PNG file: %s", image.message);
        return false;
    }
    auto* png = new unsigned char[size];
    if (!png_image_write_to_memory(&image, png, &size, 0, picture.data.data(), picture.pitch, nullptr)) {
        Logs::errorf("overlay: a photo cannot be made a PNG file: %s", image.message);
        delete[] png;
        return false;
    }
    // The old array is freed only once the new one is complete, so a failure leaves the caller's
    // picture intact. *buffer must therefore be null or come from new[].
    delete[] * buffer;
    *buffer = png;
    *length = int(size);
    return true;
}

} // namespace orvix
