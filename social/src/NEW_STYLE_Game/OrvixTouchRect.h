#pragma once
// A touch zone of the overlay's screens, in the overlay's 480 x 320
// landscape coordinates: a point is inside when x <= px < x + width and
// y <= py < y + height.

#include <cstdint>

namespace orvix {

struct _TouchRect
{
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;

    bool Contain(int px, int py) const { return x <= px && px < x + width && y <= py && py < y + height; }
};

} // namespace orvix
