/*
 * Builds images of one byte a pixel, checking the size first so that a refused one allocates
 * nothing.
 */
#include "base/image_alpha.h"

namespace swfplayer {

image_alpha::image_alpha(int width, int height) : image_base(ALPHA, width, height, 1, 1) { }

image_alpha* create_alpha(int width, int height)
{
    if (!image_base::is_valid_size(width, height))
        return nullptr;
    return new (swf::MEMHINT_NONE) image_alpha(width, height);
}

} // namespace swfplayer
