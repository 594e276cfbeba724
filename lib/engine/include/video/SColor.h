#pragma once
// 32-bit colour in OpenGL's unsigned-byte RGBA order: bytes red, green,
// blue, alpha in memory, so vertex, material and clear colours go to OpenGL
// unchanged. As one little-endian word (the member color) red is bits 0-7,
// green 8-15, blue 16-23 and alpha 24-31. This is not the A8R8G8B8 word of
// image files; toA8R8G8B8 and fromA8R8G8B8 convert.

#include "EngineTypes.h"
#include "core/engineMath.h"

namespace engine {
namespace video {

// 16- and 32-bit pixel words. Narrowing keeps the top bits of each channel
// (A1R5G5B5 sets its alpha bit when alpha >= 128); widening repeats the top
// bits into the low ones, so full channels stay full (31 -> 255).
constexpr u16 A8R8G8B8toA1R5G5B5(u32 color)
{
    return u16((color & 0x80000000u) >> 16 | (color & 0x00F80000u) >> 9 | (color & 0x0000F800u) >> 6 |
               (color & 0x000000F8u) >> 3);
}

constexpr u16 A8R8G8B8toR5G6B5(u32 color)
{
    return u16((color & 0x00F80000u) >> 8 | (color & 0x0000FC00u) >> 5 | (color & 0x000000F8u) >> 3);
}

constexpr u32 widen5(u32 c5)
{
    return (c5 << 3) | (c5 >> 2);
}

constexpr u32 widen6(u32 c6)
{
    return (c6 << 2) | (c6 >> 4);
}

constexpr u32 A1R5G5B5toA8R8G8B8(u16 color)
{
    return ((color & 0x8000u) ? 0xFF000000u : 0u) | widen5((color >> 10) & 0x1F) << 16 |
        widen5((color >> 5) & 0x1F) << 8 | widen5(color & 0x1F);
}

constexpr u32 R5G6B5toA8R8G8B8(u16 color)
{
    return 0xFF000000u | widen5((color >> 11) & 0x1F) << 16 | widen6((color >> 5) & 0x3F) << 8 | widen5(color & 0x1F);
}

class SColor
{
public:
    // Transparent black.
    constexpr SColor() : color(0) { }
    // Channels 0 to 255, alpha first.
    constexpr SColor(u32 a, u32 r, u32 g, u32 b)
        : color((a & 0xFF) << 24 | (b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF))
    {
    }
    // From the engine's own word (red in bits 0-7, alpha in 24-31).
    constexpr explicit SColor(u32 word) : color(word) { }

    static constexpr SColor fromA8R8G8B8(u32 argb) { return SColor(argb >> 24, argb >> 16, argb >> 8, argb); }
    static constexpr SColor fromA1R5G5B5(u16 pixel) { return fromA8R8G8B8(A1R5G5B5toA8R8G8B8(pixel)); }
    static constexpr SColor fromR5G6B5(u16 pixel) { return fromA8R8G8B8(R5G6B5toA8R8G8B8(pixel)); }

    constexpr u32 getRed() const { return color & 0xFF; }
    constexpr u32 getGreen() const { return (color >> 8) & 0xFF; }
    constexpr u32 getBlue() const { return (color >> 16) & 0xFF; }
    constexpr u32 getAlpha() const { return color >> 24; }

    void setRed(u32 r) { setChannel(0, r); }
    void setGreen(u32 g) { setChannel(8, g); }
    void setBlue(u32 b) { setChannel(16, b); }
    void setAlpha(u32 a) { setChannel(24, a); }

    void set(u32 a, u32 r, u32 g, u32 b) { *this = SColor(a, r, g, b); }
    void set(u32 word) { color = word; }

    constexpr u32 toA8R8G8B8() const { return getAlpha() << 24 | getRed() << 16 | getGreen() << 8 | getBlue(); }
    constexpr u16 toA1R5G5B5() const { return A8R8G8B8toA1R5G5B5(toA8R8G8B8()); }
    constexpr u16 toR5G6B5() const { return A8R8G8B8toR5G6B5(toA8R8G8B8()); }

    // Copies the four bytes in memory order (R, G, B, A) into dest.
    void toOpenGLColor(u8* dest) const
    {
        dest[0] = u8(getRed());
        dest[1] = u8(getGreen());
        dest[2] = u8(getBlue());
        dest[3] = u8(getAlpha());
    }

    constexpr bool operator==(const SColor& o) const { return color == o.color; }
    constexpr bool operator!=(const SColor& o) const { return color != o.color; }
    constexpr bool operator<(const SColor& o) const { return color < o.color; }

    // Channel-wise sum, saturated at 255.
    SColor operator+(const SColor& o) const
    {
        return SColor(core::min_(getAlpha() + o.getAlpha(), 255u), core::min_(getRed() + o.getRed(), 255u),
                      core::min_(getGreen() + o.getGreen(), 255u), core::min_(getBlue() + o.getBlue(), 255u));
    }

    // Brightness as the plain mean of red, green and blue.
    constexpr u32 getAverage() const { return (getRed() + getGreen() + getBlue()) / 3; }
    // Perceived brightness (0.3 red, 0.59 green, 0.11 blue).
    f32 getLuminance() const { return 0.3f * getRed() + 0.59f * getGreen() + 0.11f * getBlue(); }

    // d = 1 gives this colour and d = 0 gives other (d is clamped to
    // [0, 1]); each byte is this + (1 - d) (other - this), computed in float
    // and truncated.
    SColor getInterpolated(const SColor& other, f32 d) const;

    // Quadratic Bezier from this colour (d = 0) through c1 to c2 (d = 1),
    // each channel clamped to [0, 255] and truncated.
    SColor getInterpolated_quadratic(const SColor& c1, const SColor& c2, f32 d) const;

    u32 color;

private:
    void setChannel(u32 shift, u32 value) { color = (color & ~(0xFFu << shift)) | (value & 0xFF) << shift; }

    static u32 toByte(f32 value) { return u32(core::clamp(value, 0.0f, 255.0f)); }
};

static_assert(sizeof(SColor) == 4, "SColor is four bytes, as OpenGL reads it");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "SColor's word puts red in the first byte only on little-endian hosts");

inline SColor SColor::getInterpolated(const SColor& other, f32 d) const
{
    const f32 inv = 1.0f - core::clamp(d, 0.0f, 1.0f);
    auto mix = [inv](u32 self, u32 to) { return toByte(f32(self) + inv * (f32(to) - f32(self))); };
    return SColor(mix(getAlpha(), other.getAlpha()), mix(getRed(), other.getRed()), mix(getGreen(), other.getGreen()),
                  mix(getBlue(), other.getBlue()));
}

inline SColor SColor::getInterpolated_quadratic(const SColor& c1, const SColor& c2, f32 d) const
{
    const f32 t = core::clamp(d, 0.0f, 1.0f);
    const f32 inv = 1.0f - t;
    const f32 m0 = inv * inv;
    const f32 m1 = 2.0f * t * inv;
    const f32 m2 = t * t;
    auto mix = [=](u32 a, u32 b, u32 c) { return toByte(a * m0 + b * m1 + c * m2); };
    return SColor(mix(getAlpha(), c1.getAlpha(), c2.getAlpha()), mix(getRed(), c1.getRed(), c2.getRed()),
                  mix(getGreen(), c1.getGreen(), c2.getGreen()), mix(getBlue(), c1.getBlue(), c2.getBlue()));
}

} // namespace video
} // namespace engine
