/*
 * Builds images of 4-byte pixels and writes single pixels into them, finding each by its row start
 * plus 4 * x.
 */
#include "base/image_rgba.h"

#include <cassert>

namespace swfplayer {

// Row alignment 1 adds no padding, so the pitch is exactly 4 * width.
image_rgba::image_rgba(int width, int height) : image_base(RGBA, width, height, 4, 1) { }

void image_rgba::set_pixel(int x, int y, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    assert(x >= 0 && x < width() && y >= 0 && y < height());
    unsigned char* pixel = scanline(this, y) + 4 * x;
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = a;
}

image_rgba* create_rgba(int width, int height)
{
    if (!image_base::is_valid_size(width, height))
        return nullptr;
    return new (swf::MEMHINT_NONE) image_rgba(width, height);
}

} // namespace swfplayer
