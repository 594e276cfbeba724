/*
 * Reads colours from a movie stream, with or without alpha by tag code, and blends two colours
 * channel by channel.
 */
#include "swfplayer/rgba.h"

#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

void rgba::read(stream* in, int tag_code)
{
    if (tag_code <= 22)
        read_rgb(in);
    else
        read_rgba(in);
}

void rgba::read_rgb(stream* in)
{
    m_r = in->read_u8();
    m_g = in->read_u8();
    m_b = in->read_u8();
    // Opaque unless read_rgba, which reads its first three bytes through here, then overwrites it.
    m_a = 255;
}

void rgba::read_rgba(stream* in)
{
    read_rgb(in);
    m_a = in->read_u8();
}

namespace {

// Rounded to nearest; t outside 0..1 extrapolates and is clamped to a byte.
uint8_t lerp_channel(uint8_t a, uint8_t b, float t)
{
    // From 10 to 20 at t 0.25: 12.5 + 0.5 = 13.
    const float v = a + t * (b - a) + 0.5f;
    // Written as a negation so that NaN also gives 0 and never reaches the integer conversion.
    if (!(v > 0))
        return 0;
    if (v >= 255)
        return 255;
    return uint8_t(int(v));
}

} // namespace

void rgba::set_lerp(const rgba& a, const rgba& b, float t)
{
    m_r = lerp_channel(a.m_r, b.m_r, t);
    m_g = lerp_channel(a.m_g, b.m_g, t);
    m_b = lerp_channel(a.m_b, b.m_b, t);
    m_a = lerp_channel(a.m_a, b.m_a, t);
}

} // namespace swfplayer
