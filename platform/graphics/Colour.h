#pragma once
// A colour of the views: red, green, blue and alpha from 0 to 1, not
// premultiplied (as the platform's colours are given).

namespace platform {

struct Colour
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static constexpr Colour clear() { return { 0.0f, 0.0f, 0.0f, 0.0f }; }
    static constexpr Colour black() { return { 0.0f, 0.0f, 0.0f, 1.0f }; }
    static constexpr Colour white() { return { 1.0f, 1.0f, 1.0f, 1.0f }; }
    // Channels given from 0 to 255, as the pages give most of theirs.
    static constexpr Colour bytes(int r, int g, int b, float a = 1.0f)
    {
        return { r / 255.0f, g / 255.0f, b / 255.0f, a };
    }

    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Colour& o) const { return !(*this == o); }
};

} // namespace platform
