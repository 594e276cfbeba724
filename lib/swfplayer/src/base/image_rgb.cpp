/*
 * Builds images of 3-byte pixels in 4-byte-aligned rows, checking the size before anything is
 * allocated.
 */
#include "base/image_rgb.h"

namespace swfplayer {

image_rgb::image_rgb(int width, int height) : image_base(RGB, width, height, 3, 4) { }

image_rgb* create_rgb(int width, int height)
{
    if (!image_base::is_valid_size(width, height))
        return nullptr;
    return new (swf::MEMHINT_NONE) image_rgb(width, height);
}

} // namespace swfplayer
