#include "System/OvqPngDecoder.h"

#include "Core/Logs.h"

#include <GLES/gl.h>
#include <png.h>

namespace orvix {

namespace {

bool Refuse(png_image& image, const char* why)
{
    Logs::errorf("overlay: a picture is refused: %s", why);
    png_image_free(&image);
    return false;
}

void Premultiply(uint8_t* pixel)
{
    const unsigned alpha = pixel[3];
    for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<uint8_t>((pixel[c] * alpha + 127) / 255);
}

} // namespace

int OVQPictureTextureSide(int width, int height)
{
    int side = 64;
    while (side < width || side < height)
        side *= 2;
    return side;
}

bool OVQDecodePng(const uint8_t* bytes, int length, OvqTexturePixels& out)
{
    out = OvqTexturePixels();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!bytes || length <= 0 || !png_image_begin_read_from_memory(&image, bytes, size_t(length)))
        return Refuse(image, image.message[0] ? image.message : "no PNG bytes");
    if (image.width > unsigned(kOvqLargestPicture) || image.height > unsigned(kOvqLargestPicture))
        return Refuse(image, "larger than 1024 pixels a side");

    const int width = int(image.width), height = int(image.height);
    const int side = OVQPictureTextureSide(width, height);
    std::vector<uint8_t> square(size_t(side) * size_t(side) * 4, 0);
    image.format = PNG_FORMAT_RGBA;
    uint8_t* firstRow = square.data() + size_t(side - height) * size_t(side) * 4;
    if (!png_image_finish_read(&image, nullptr, firstRow, side * 4, nullptr))
        return Refuse(image, image.message);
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
