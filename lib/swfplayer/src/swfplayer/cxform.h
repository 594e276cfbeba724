#pragma once
// A colour transform: per channel (red, green, blue, alpha) a multiplier and
// an offset in colour units. Every stored result is finite.

#include "swfplayer/rgba.h"

namespace swfplayer {

class stream;

class cxform
{
public:
    static const cxform identity;

    constexpr cxform() : m_{ { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 } } { }

    // this = this after c.
    void concatenate(const cxform& c);
    rgba transform(const rgba in) const;
    void read_rgb(stream* in);
    void read_rgba(stream* in);
    // Multipliers into 0..1, offsets into -255..255.
    void clamp();

    // [channel][0: multiplier, 1: offset]
    float m_[4][2];
};

} // namespace swfplayer
