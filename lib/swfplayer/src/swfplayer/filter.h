#pragma once
// One bitmap filter of a displayed character, as the glyph atlas, the text
// display and the host read it. Fields a kind does not use stay zero.

#include <cstdint>

namespace swfplayer {

struct filter
{
    enum kind
    {
        DROP_SHADOW = 0,
        BLUR = 1,
        GLOW = 2
    };

    int type = DROP_SHADOW;
    // Blue, green, red, alpha: one little-endian 32-bit ARGB word.
    uint8_t color[4] = { 0, 0, 0, 0 };
    // Drop shadow only: radians as read, and the distance in pixels.
    float angle = 0;
    float distance = 0;
    float strength_low = 0;
    bool inner_shadow = false; // drop shadow
    bool inner_glow = false; // glow
    bool knockout = false;
    bool composite_source = false;
    int extra = 0;
    // Five bits.
    int strength = 0;
    // Pixels.
    float blur_x = 0;
    float blur_y = 0;
    // Blur: its pass count; glow 1; drop shadow 0.
    int blur_passes = 0;
};

} // namespace swfplayer
