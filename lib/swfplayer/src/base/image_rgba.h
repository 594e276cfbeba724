#pragma once

#include "base/image_base.h"

namespace swfplayer {

// Image of 4 bytes (r, g, b, a) a pixel.
class image_rgba : public image_base
{
public:
    image_rgba(int width, int height);

    // Writes one pixel; x and y must lie inside the image.
    void set_pixel(int x, int y, unsigned char r, unsigned char g, unsigned char b, unsigned char a);
};

// A new image, owned by the caller; null when the size is refused.
image_rgba* create_rgba(int width, int height);

} // namespace swfplayer
