#include "swfplayer/filter_list.h"

#include "swfplayer/effect.h"
#include "swfplayer/log.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

enum filter_id
{
    DROP_SHADOW = 0,
    BLUR = 1,
    GLOW = 2,
    BEVEL = 3,
    GRADIENT_GLOW = 4,
    CONVOLUTION = 5,
    COLOR_MATRIX = 6,
    GRADIENT_BEVEL = 7
};

// The colour's bytes in the order blue, green, red, alpha.
void read_color(stream* in, filter& f)
{
    const uint8_t r = in->read_u8();
    const uint8_t g = in->read_u8();
    const uint8_t b = in->read_u8();
    f.color[0] = b;
    f.color[1] = g;
    f.color[2] = r;
    f.color[3] = in->read_u8();
}

// The published record's 8.8 strength as this player splits it: the fraction
// byte as a signed low part, then the whole-number byte as three flags over a
// five-bit strength. Answers the flag bits.
int read_strength(stream* in, filter& f)
{
    f.strength_low = float(in->read_s8());
    const int bits = in->read_u8();
    f.knockout = (bits & 0x40) != 0;
    f.composite_source = (bits & 0x20) != 0;
    f.strength = bits & 0x1F;
    return bits;
}

// Whether the tag holds count more bytes.
bool fits(stream* in, int count)
{
    return count <= in->get_bytes_left();
}

// Moves past count bytes; false when the tag has fewer left.
bool skip(stream* in, int count)
{
    if (!fits(in, count))
        return false;
    in->set_position(in->get_position() + count);
    return true;
}

bool read_drop_shadow(stream* in, effect& fx)
{
    filter f;
    f.type = filter::DROP_SHADOW;
    read_color(in, f);
    f.blur_x = in->read_fixed();
    f.blur_y = in->read_fixed();
    f.angle = in->read_fixed();
    f.distance = in->read_fixed();
    f.inner_shadow = (read_strength(in, f) & 0x80) != 0;
    f.extra = in->read_u8();
    fx.filters.push_back(f);
    return true;
}

bool read_blur(stream* in, effect& fx)
{
    filter f;
    f.type = filter::BLUR;
    f.blur_x = in->read_fixed();
    f.blur_y = in->read_fixed();
    f.blur_passes = in->read_u8() >> 3;
    fx.filters.push_back(f);
    return true;
}

bool read_glow(stream* in, effect& fx)
{
    filter f;
    f.type = filter::GLOW;
    read_color(in, f);
    f.blur_x = in->read_fixed();
    f.blur_y = in->read_fixed();
    f.inner_glow = (read_strength(in, f) & 0x80) != 0;
    in->read_u8();
    f.blur_passes = 1;
    fx.filters.push_back(f);
    return true;
}

// Gradient glow and gradient bevel: a colour count, the colours and ratios,
// four fixed values, strength, flags and one more byte.
bool skip_gradient_filter(stream* in)
{
    if (!fits(in, 1))
        return false;
    const int colors = in->read_u8();
    return skip(in, colors * 5 + 16 + 3);
}

bool skip_convolution(stream* in)
{
    if (!fits(in, 2))
        return false;
    const int columns = in->read_u8();
    const int rows = in->read_u8();
    return skip(in, 8 + columns * rows * 4 + 4 + 1);
}

// Reads one filter after its id; false when it runs past the tag.
bool read_filter(stream* in, int id, effect& fx)
{
    switch (id) {
    case DROP_SHADOW:
        return fits(in, 4 + 16 + 3) && read_drop_shadow(in, fx);
    case BLUR:
        return fits(in, 8 + 1) && read_blur(in, fx);
    case GLOW:
        return fits(in, 4 + 8 + 3) && read_glow(in, fx);
    case BEVEL:
        return skip(in, 4 + 4 + 16 + 3);
    case GRADIENT_GLOW:
    case GRADIENT_BEVEL:
        return skip_gradient_filter(in);
    case CONVOLUTION:
        return skip_convolution(in);
    case COLOR_MATRIX:
        return skip(in, 20 * 4);
    default:
        return true;
    }
}

} // namespace

bool read_filter_list(stream* in, effect& fx)
{
    const int count = in->read_u8();
    for (int i = 0; i < count; ++i) {
        const int id = in->read_u8();
        if (!read_filter(in, id, fx)) {
            log_error("read_filter_list: filter %d of %d (id %d) runs past the end of its tag\n", i + 1, count, id);
            return false;
        }
    }
    return true;
}

} // namespace swfplayer
