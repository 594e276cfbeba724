/*
 * Copies pictures into a growing RGBA buffer, then converts it to a 16-bit texture. add() keeps a
 * cursor on the current shelf and opens a new one below when a picture does not fit. Its
 * rectangles stay valid as the atlas grows, because earlier pictures never move.
 */
#include "AtlasBuilder.h"

#include <algorithm>

namespace {

constexpr uint16_t kUnsignedShort4444 = 0x8033; // GL_UNSIGNED_SHORT_4_4_4_4

int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// 8 bits to 4, rounded.
int Nibble(uint8_t value)
{
    // For example 8 becomes 0, 9 becomes 1 and 255 becomes 15.
    return (value * 15 + 127) / 255;
}

} // namespace

AtlasBuilder::Rect AtlasBuilder::add(const ArtPicture& picture)
{
    if (picture.width() == 0 || picture.height() == 0)
        return {};
    // At width 64, a picture 30 wide leaves m_x at 31, so one of 33 still fits and one of 34
    // wraps. A picture must not be wider than the atlas.
    if (m_x > 0 && m_x + picture.width() > m_width) {
        m_y += m_shelfHeight + 1;
        m_x = 0;
        m_shelfHeight = 0;
    }
    const Rect rect{ m_x, m_y, picture.width(), picture.height() };
    m_x += picture.width() + 1;
    m_shelfHeight = std::max(m_shelfHeight, picture.height());
    const size_t rowBytes = size_t(m_width) * 4;
    // Only ever grows, so a shorter picture beside a taller one cuts nothing off; gaps stay zero,
    // thus transparent.
    m_rgba.resize(std::max(m_rgba.size(), size_t(rect.y + rect.height) * rowBytes), 0);
    for (int row = 0; row < rect.height; ++row) {
        const auto source = picture.rgba().begin() + long(row) * picture.width() * 4;
        std::copy(source, source + picture.width() * 4,
                  m_rgba.begin() + long(size_t(rect.y + row) * rowBytes + size_t(rect.x) * 4));
    }
    return rect;
}

packkit::GtxTexture AtlasBuilder::texture() const
{
    const int rows = NextPowerOfTwo(std::max(height(), 1));
    packkit::GtxTexture texture;
    texture.format = packkit::GtxTexture::RGBA;
    texture.type = kUnsignedShort4444;
    texture.width = uint16_t(m_width);
    texture.height = uint16_t(rows);
    for (int row = rows - 1; row >= 0; --row) {
        for (int x = 0; x < m_width; ++x) {
            const size_t at = (size_t(row) * size_t(m_width) + size_t(x)) * 4;
            // Rows added to reach the power of two have no source and become transparent.
            const uint8_t* p = at < m_rgba.size() ? &m_rgba[at] : nullptr;
            const int pixel = p ? Nibble(p[0]) << 12 | Nibble(p[1]) << 8 | Nibble(p[2]) << 4 | Nibble(p[3]) : 0;
            // Low byte first: opaque red is 0xF00F, stored as 0F F0.
            texture.data.push_back(uint8_t(pixel));
            texture.data.push_back(uint8_t(pixel >> 8));
        }
    }
    return texture;
}
