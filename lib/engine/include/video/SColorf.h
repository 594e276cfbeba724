#pragma once
// Floating-point colour (red, green, blue, alpha, nominally 0 to 1): light
// colours and ambient light.

#include "video/SColor.h"

namespace engine {
namespace video {

class SColorf
{
public:
    // Opaque black.
    constexpr SColorf() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) { }
    constexpr SColorf(f32 red, f32 green, f32 blue, f32 alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) { }
    // Each byte divided by 255.
    constexpr explicit SColorf(SColor c)
        : r(c.getRed() * inv255), g(c.getGreen() * inv255), b(c.getBlue() * inv255), a(c.getAlpha() * inv255)
    {
    }

    // Each channel clamped to [0, 1] and rounded to the nearest byte.
    SColor toSColor() const { return SColor(toByte(a), toByte(r), toByte(g), toByte(b)); }

    constexpr f32 getRed() const { return r; }
    constexpr f32 getGreen() const { return g; }
    constexpr f32 getBlue() const { return b; }
    constexpr f32 getAlpha() const { return a; }

    void set(f32 red, f32 green, f32 blue)
    {
        r = red;
        g = green;
        b = blue;
    }
    void set(f32 alpha, f32 red, f32 green, f32 blue)
    {
        a = alpha;
        set(red, green, blue);
    }

    constexpr bool operator==(const SColorf& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const SColorf& o) const { return !(*this == o); }

    // d = 1 gives this colour and d = 0 gives other (d is clamped to [0, 1]).
    SColorf getInterpolated(const SColorf& other, f32 d) const
    {
        const f32 t = core::clamp(d, 0.0f, 1.0f);
        const f32 inv = 1.0f - t;
        return SColorf(other.r * inv + r * t, other.g * inv + g * t, other.b * inv + b * t, other.a * inv + a * t);
    }

    f32 r;
    f32 g;
    f32 b;
    f32 a;

private:
    static constexpr f32 inv255 = 1.0f / 255.0f;
    // NaN reads as 0 (clamping keeps it NaN, and converting NaN is undefined).
    static u32 toByte(f32 value) { return value > 0.0f ? u32(core::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f) : 0u; }
};

} // namespace video
} // namespace engine
