#pragma once

namespace swfplayer {

// The blend modes of the SWF format, by their numbers in the file.
struct blend_mode
{
    enum id
    {
        BLEND_NORMAL_0 = 0,
        BLEND_NORMAL = 1,
        BLEND_LAYER = 2,
        BLEND_MULTIPLY = 3,
        BLEND_SCREEN = 4,
        BLEND_LIGHTEN = 5,
        BLEND_DARKEN = 6,
        BLEND_DIFFERENCE = 7,
        BLEND_ADD = 8,
        BLEND_SUBTRACT = 9,
        BLEND_INVERT = 10,
        BLEND_ALPHA = 11,
        BLEND_ERASE = 12,
        BLEND_OVERLAY = 13,
        BLEND_HARDLIGHT = 14
    };
};

} // namespace swfplayer
