/*
 * Reads the bound framebuffer back as RGBA bytes, turns it the way the player sees it and can save
 * the result as a PNG. read() fetches GL's rows, which run bottom to top, and hands them to
 * turn(), which flips and rotates in one pass. writePng() takes that top-down result with the size
 * from presentedSize(). No state is kept between calls.
 */
#include "platform/window/FrameCapture.h"

#include "platform/log/Log.h"

#include <GLES/gl.h>
#include <png.h>

namespace platform {

bool FrameCapture::read(int portraitWidth, int portraitHeight, Presentation presentation, std::vector<uint8_t>& rgba)
{
    // Rejects empty sizes and caps the buffer at 4096 x 4096 x 4 bytes, 64 MiB. On either failure
    // return rgba keeps its old content.
    if (portraitWidth <= 0 || portraitHeight <= 0 || portraitWidth > 4096 || portraitHeight > 4096)
        return false;
    std::vector<uint8_t> portrait(static_cast<size_t>(portraitWidth) * portraitHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, portraitWidth, portraitHeight, GL_RGBA, GL_UNSIGNED_BYTE, portrait.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    rgba = turn(portrait, portraitWidth, portraitHeight, presentation);
    return true;
}

void FrameCapture::presentedSize(int portraitWidth, int portraitHeight, Presentation presentation, int& width,
                                 int& height)
{
    const bool upright = presentation == Presentation::Portrait;
    width = upright ? portraitWidth : portraitHeight;
    height = upright ? portraitHeight : portraitWidth;
}

// Presented pixel (X, Y), top-left origin, shows the portrait pixel
// (w - 1 - Y, X) from the top, or (Y, h - 1 - X) when turned right, or (X, Y)
// upright.
std::vector<uint8_t> FrameCapture::turn(const std::vector<uint8_t>& portrait, int width, int height,
                                        Presentation presentation)
{
    int outWidth = 0, outHeight = 0;
    presentedSize(width, height, presentation, outWidth, outHeight);
    std::vector<uint8_t> out(portrait.size());
    for (int Y = 0; Y < outHeight; ++Y) {
        for (int X = 0; X < outWidth; ++X) {
            int x = X, yFromTop = Y;
            if (presentation == Presentation::LandscapeLeft) {
                x = width - 1 - Y;
                yFromTop = X;
            } else if (presentation == Presentation::LandscapeRight) {
                x = Y;
                yFromTop = height - 1 - X;
            }
            // GL's row 0 is the bottom one, so the row is counted from the other end. For 320 x
            // 480 and LandscapeLeft, output (0, 0) gives x = 319, yFromTop = 0 and row = 479: the
            // portrait's top right corner.
            const int row = height - 1 - yFromTop;
            const uint8_t* src = &portrait[(static_cast<size_t>(row) * width + x) * 4];
            uint8_t* dst = &out[(static_cast<size_t>(Y) * outWidth + X) * 4];
            for (int c = 0; c < 4; ++c)
                dst[c] = src[c];
        }
    }
    return out;
}

bool FrameCapture::writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    // libpng reads height rows of width * 4 bytes from the vector, so a size that disagrees is
    // refused before it can read past the end.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr)) {
        Log::write(LogLevel::Error, "cannot write %s: %s", path.c_str(), image.message);
        return false;
    }
    return true;
}

} // namespace platform
