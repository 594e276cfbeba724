/*
 * Sizes, allocates and frees the pixel block behind the image classes, and finds a row by its
 * pitch.
 */
#include "base/image_base.h"

#include <cassert>

namespace swfplayer {

image_base::image_base(image_type type, int width, int height, int bytes_per_pixel, int row_alignment) : m_type(type)
{
    if (!is_valid_size(width, height))
        return;
    m_width = width;
    m_height = height;
    // Rounds the row up to row_alignment, which must be a power of two: 5 pixels of 3 bytes
    // aligned to 4 give (15 + 3) & ~3 = 16.
    m_pitch = (width * bytes_per_pixel + row_alignment - 1) & ~(row_alignment - 1);
    if (m_pitch * m_height > 0)
        m_data =
            static_cast<unsigned char*>(SwfAlloc(static_cast<unsigned long>(m_pitch) * m_height, swf::MEMHINT_NONE));
}

image_base::~image_base()
{
    SwfFree(m_data);
    m_data = nullptr;
}

bool image_base::is_valid_size(int width, int height)
{
    return width >= 0 && height >= 0 && width <= MAX_DIMENSION && height <= MAX_DIMENSION;
}

unsigned char* scanline(image_base* image, int y)
{
    assert(y >= 0 && y < image->height());
    return image->data() + y * image->pitch();
}

} // namespace swfplayer
