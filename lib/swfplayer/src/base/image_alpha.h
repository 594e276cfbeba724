#pragma once

#include "base/image_base.h"

namespace swfplayer {

// Image of one coverage byte a pixel.
class image_alpha : public image_base
{
public:
    image_alpha(int width, int height);
};

// A new image, owned by the caller; null when the size is refused.
image_alpha* create_alpha(int width, int height);

} // namespace swfplayer
