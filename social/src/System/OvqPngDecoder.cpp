/*
 * Decodes PNG bytes with libpng's simplified API into RGBA pixels, either at the picture's own
 * size with its alpha left separate, or premultiplied inside a power-of-two square. Both ways
 * start with BeginRead, which reads only the header, so an oversized picture is refused before
 * memory is set aside for its pixels.
 */
#include "System/OvqPngDecoder.h"

#include "Core/Logs.h"

#include <GLES/gl.h>
#include <png.h>

#include <string>

namespace orvix {

namespace {

bool RefusePng(png_image& image, const char* what, const char* why)
{
    Logs::errorf("overlay: %s is refused: %s", what ? what : "a picture", why);
    // Releases what the begun read holds; without it, a picture refused for its size would leak
    // that state.
    png_image_free(&image);
    return false;
}

void Premultiply(uint8_t* pixel)
{
    const unsigned alpha = pixel[3];
    // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 101, where plain division
    // would give 100.
    for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<uint8_t>((pixel[c] * alpha + 127) / 255);
}

} // namespace

int OVQPictureTextureSide(int width, int height)
{
    // Never below 64: 64 x 64 stays 64, and 100 x 30 gives 128.
    int side = 64;
    while (side < width || side < height)
        side *= 2;
    return side;
}

namespace {

bool BeginRead(png_image& image, const uint8_t* bytes, int length, int largestSide, const char* what)
{
    image.version = PNG_IMAGE_VERSION;
    // The message is empty when there were no bytes, as libpng was not called. This relies on the
    // callers zeroing the image.
    if (!bytes || length <= 0 || !png_image_begin_read_from_memory(&image, bytes, size_t(length)))
        return RefusePng(image, what, image.message[0] ? image.message : "no PNG bytes");
    if (image.width > unsigned(largestSide) || image.height > unsigned(largestSide)) {
        const std::string why = "larger than " + std::to_string(largestSide) + " pixels a side";
        return RefusePng(image, what, why.c_str());
    }
    return true;
}

} // namespace

bool OVQDecodePngPicture(const uint8_t* bytes, int length, int largestSide, const char* what, OvqTexturePixels& out)
{
    out = OvqTexturePixels();
    png_image image{};
    if (!BeginRead(image, bytes, length, largestSide, what))
        return false;
    // Must be set before PNG_IMAGE_SIZE, which computes the size from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(size_t(PNG_IMAGE_SIZE(image)));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return RefusePng(image, what, image.message);
    out.format = GL_RGBA;
    out.type = GL_UNSIGNED_BYTE;
    out.width = int(image.width);
    out.height = int(image.height);
    out.pitch = out.width * 4;
    out.bitsPerPixel = 32;
    out.data = std::move(pixels);
    return true;
}

bool OVQDecodePng(const uint8_t* bytes, int length, const char* what, OvqTexturePixels& out)
{
    out = OvqTexturePixels();
    png_image image{};
    if (!BeginRead(image, bytes, length, kOvqLargestPicture, what))
        return false;

    const int width = int(image.width), height = int(image.height);
    const int side = OVQPictureTextureSide(width, height);
    // The zeros leave the area around the picture transparent.
    std::vector<uint8_t> square(size_t(side) * size_t(side) * 4, 0);
    image.format = PNG_FORMAT_RGBA;
    // The picture fills the last rows, against the left edge: 30 rows in a square of 128 start at
    // row 98.
    uint8_t* firstRow = square.data() + size_t(side - height) * size_t(side) * 4;
    // The stride is the square's row, not the picture's, so each decoded row begins at the left
    // edge.
    if (!png_image_finish_read(&image, nullptr, firstRow, side * 4, nullptr))
        return RefusePng(image, what, image.message);
    for (int y = side - height; y < side; ++y) {
        for (int x = 0; x < width; ++x)
            Premultiply(&square[(size_t(y) * size_t(side) + size_t(x)) * 4]);
    }

    out.format = GL_RGBA;
    out.type = GL_UNSIGNED_BYTE;
    out.width = out.height = side;
    out.pitch = side * 4;
    out.bitsPerPixel = 32;
    out.data = std::move(square);
    return true;
}

} // namespace orvix
