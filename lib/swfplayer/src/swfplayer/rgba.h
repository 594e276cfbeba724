#pragma once
// An 8-bit colour with alpha.

#include <cstdint>

namespace swfplayer {

class stream;

class rgba
{
public:
    rgba() : m_r(255), m_g(255), m_b(255), m_a(255) { }
    rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : m_r(r), m_g(g), m_b(b), m_a(a) { }

    // RGB for the shape tags up to DefineShape2 (code 22), RGBA above.
    void read(stream* in, int tag_code);
    void read_rgb(stream* in);
    void read_rgba(stream* in);
    void set_lerp(const rgba& a, const rgba& b, float t);

    uint8_t m_r;
    uint8_t m_g;
    uint8_t m_b;
    uint8_t m_a;
};

} // namespace swfplayer
