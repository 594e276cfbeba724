#pragma once

#include "base/hook_allocated.h"

namespace swfplayer {

// An in-memory image, rows of pixels pitch bytes apart, that bitmap tags,
// gradients and glyphs fill before they become textures. The pixel buffer is
// not cleared.
class image_base : public hook_allocated
{
public:
    enum image_type
    {
        RGB = 1,
        RGBA = 2,
        ALPHA = 3
    };

    // Largest width or height accepted: a bad movie must not make the player
    // allocate gigabytes. Larger or negative sizes give an empty 0 x 0 image.
    static constexpr int MAX_DIMENSION = 8192;

    image_base(const image_base&) = delete;
    image_base& operator=(const image_base&) = delete;
    virtual ~image_base();

    int type() const { return m_type; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int pitch() const { return m_pitch; }
    unsigned char* data() { return m_data; }
    const unsigned char* data() const { return m_data; }
    static bool is_valid_size(int width, int height);

protected:
    image_base(image_type type, int width, int height, int bytes_per_pixel, int row_alignment);

private:
    int m_type;
    unsigned char* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
};

// Start of row y.
unsigned char* scanline(image_base* image, int y);

} // namespace swfplayer
