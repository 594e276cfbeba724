#pragma once
// Packs pictures into one atlas for the overlay's sprites: shelves of fixed
// width filled left to right in the order given, a transparent pixel
// between neighbours. The atlas is an RGBA 4444 ".gtx" (rows bottom first)
// as tall as the next power of two.

#include "ArtPicture.h"
#include "packkit/GtxWriter.h"

#include <cstdint>
#include <vector>

class AtlasBuilder
{
public:
    struct Rect
    {
        int x = 0, y = 0, width = 0, height = 0; // y from the top
    };

    explicit AtlasBuilder(int width) : m_width(width) { }

    // Where the picture lies in the atlas; an empty picture takes no room.
    Rect add(const ArtPicture& picture);
    // Rows in use.
    int height() const { return int(m_rgba.size() / (size_t(m_width) * 4)); }
    packkit::GtxTexture texture() const;

private:
    int m_width;
    int m_x = 0, m_y = 0, m_shelfHeight = 0;
    std::vector<uint8_t> m_rgba; // rows top first
};
