#pragma once
// A font of the views: the system font in a size (points) and a style.
// Three faces stand in for the phone's system fonts: regular, bold and italic.

#include <cmath>
#include <cstdint>

namespace platform {

enum class FontStyle
{
    Regular = 0,
    Bold = 1,
    Italic = 2
};

struct Font
{
    // The platform's standard label font size.
    static constexpr float LABEL_SIZE = 17.0f;

    float size = LABEL_SIZE;
    FontStyle style = FontStyle::Regular;

    static constexpr Font system(float size) { return { size, FontStyle::Regular }; }
    static constexpr Font bold(float size) { return { size, FontStyle::Bold }; }
    static constexpr Font italic(float size) { return { size, FontStyle::Italic }; }

    bool operator==(const Font& o) const { return size == o.size && style == o.style; }

    // One number for a character in this font: the style, the size in 26.6
    // points and the code point, for caches of glyphs and advances.
    uint64_t glyphKey(char32_t c) const
    {
        const auto fixed = static_cast<uint64_t>(std::lround(size * 64.0f)) & 0xFFFFFFFF;
        return (uint64_t(style) << 62) | (fixed << 21) | uint64_t(c & 0x1FFFFF);
    }
};

} // namespace platform
