#pragma once
// Filters of a SWF 8 FILTERLIST, each written as its id byte and body: drop
// shadow, blur, glow, bevel, and an id without a body.

#include "packkit/SwfWriter.h"

#include <cstdint>

namespace packkit {
namespace swftags {

struct FilterColor
{
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// The last three bytes of the drop-shadow, glow and bevel bodies: the 8.8
// strength (fraction byte first) and the flag byte.
struct FilterStrength
{
    int8_t fraction = 0;
    uint8_t whole = 1;
    uint8_t flags = 0;
};

void dropShadowFilter(SwfWriter& w, FilterColor color, double blurX, double blurY, double angle, double distance,
                      FilterStrength strength);
void blurFilter(SwfWriter& w, double blurX, double blurY, int passes);
void glowFilter(SwfWriter& w, FilterColor color, double blurX, double blurY, FilterStrength strength);
void bevelFilter(SwfWriter& w);
// An id of 8 or more: no body.
void unknownFilter(SwfWriter& w, uint8_t id);

} // namespace swftags
} // namespace packkit
