/*
 * Turns a PNG file into a CImage through libpng's simplified png_image interface. loadImage reads
 * the header, checks the size, chooses one of two output layouts and lets libpng convert into a
 * single block, which the image then owns. Failures are logged with the file name and give null.
 */
#include "video/CImageLoaderPNG.h"

#include "MemHint.h"
#include "core/string.h"
#include "os/Printer.h"
#include "video/CImage.h"
#include "video/SImageFileBytes.h"

#include <png.h>

#include <cstring>

namespace engine {
namespace video {

namespace {

constexpr u8 Signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

} // namespace

bool CImageLoaderPNG::isALoadableFileExtension(const c8* fileName) const
{
    return SImageFileBytes::hasExtension(fileName, ".png");
}

bool CImageLoaderPNG::isALoadableFileFormat(io::IReadFile* file) const
{
    u8 head[sizeof Signature];
    return file && file->read(head, sizeof head) == s32(sizeof head) && std::memcmp(head, Signature, sizeof head) == 0;
}

IImage* CImageLoaderPNG::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    const SImageFileBytes bytes(file);
    png_image image;
    // The simplified interface requires a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        os::Printer::log("Could not read PNG header", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    if (image.width > u32(MaxImageDimension) || image.height > u32(MaxImageDimension)) {
        png_image_free(&image);
        os::Printer::log("PNG image is too large", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    // With alpha: bytes B, G, R, A, which is the A8R8G8B8 word in memory.
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Assigning format asks libpng to convert to that layout. It must precede PNG_IMAGE_SIZE,
    // which computes from it: 100 x 50 pixels need 15000 bytes as RGB and 20000 as BGRA.
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_RGB;
    const ECOLOR_FORMAT format = alpha ? ECF_A8R8G8B8 : ECF_R8G8B8;
    const size_t bufferSize = PNG_IMAGE_SIZE(image);
    u8* pixels = static_cast<u8*>(operator new[](bufferSize, EMH_DEFAULT));
    // A row stride of 0 means rows without padding, matching the buffer size above.
    if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
        core::stringc text("Could not decode PNG image (");
        text += image.message;
        text += ")";
        os::Printer::log(text.c_str(), file->getFileName(), ELL_ERROR);
        operator delete[](pixels, EMH_DEFAULT);
        png_image_free(&image);
        return nullptr;
    }
    // A successful finish has already released libpng's own state, so only the pixels remain to
    // hand over.
    return new CImage(format, core::dimension2d<s32>(s32(image.width), s32(image.height)), pixels);
}

IImageLoader* createImageLoaderPNG()
{
    return new CImageLoaderPNG();
}

} // namespace video
} // namespace engine
