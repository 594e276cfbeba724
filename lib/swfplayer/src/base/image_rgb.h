#pragma once

#include "base/image_base.h"

namespace swfplayer {

// Image of 3 bytes (r, g, b) a pixel, rows padded to a multiple of 4 bytes.
class image_rgb : public image_base
{
public:
    image_rgb(int width, int height);
};

// A new image, owned by the caller; null when the size is refused.
image_rgb* create_rgb(int width, int height);

} // namespace swfplayer
