#pragma once
// One stop of a gradient fill: where along the gradient (0 to 255) it sits
// and its colour there.

#include "swfplayer/rgba.h"

#include <cstdint>

namespace swfplayer {

class stream;

class gradient_record
{
public:
    // A ratio byte, then the colour: RGB up to DefineShape2 (code 22), RGBA above.
    void read(stream* in, int tag_code);

    uint8_t m_ratio = 0;
    rgba m_color;
};

} // namespace swfplayer
