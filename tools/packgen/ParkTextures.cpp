#include "ParkTextures.h"

#include "RideLayout.h"

#include <algorithm>
#include <cmath>

namespace park_textures {

namespace {

using park_layout::Finish;
using Fill = ride_layout::Fill;

// A repeatable noise in [-1, 1] for a pixel and a seed.
float Noise(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 32767.5f - 1.0f;
}

uint8_t Channel(float value)
{
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

// How a finish shades its colour at a pixel: a factor around 1.
using Shade = float (*)(int x, int y);

// Slabs: fine grain and a dark joint along two edges (the picture's own
// edges meet the next repeat's).
float Slabs(int x, int y)
{
    const bool joint = x < 2 || y < 2;
    return (joint ? 0.78f : 1.0f) + 0.05f * Noise(x, y, 1);
}

// The park's ground: quieter than slabs, so its colour stays its own.
float Ground(int x, int y)
{
    const bool joint = x < 2 || y < 2;
    return (joint ? 0.9f : 1.0f) + 0.03f * Noise(x, y, 2);
}

// Four planks along x, each of its own tone, with grain and a gap.
float Planks(int x, int y)
{
    const int plank = y / 16;
    const float grain = 0.06f * std::sin(float(x) * 0.4f + float(plank) * 2.0f + 3.0f * Noise(0, y, 3));
    return (y % 16 == 0 ? 0.6f : 1.0f) + 0.08f * Noise(plank, 0, 4) + grain;
}

// Painted metal: brushed streaks along x and a few scratches.
float Painted(int x, int y)
{
    const bool scratch = Noise(x / 8, y, 5) > 0.92f;
    return (scratch ? 1.35f : 1.0f) + 0.05f * Noise(0, y, 6);
}

// A painted wall: a darker band along its foot.
float Wall(int x, int y)
{
    return (y > 48 ? 0.8f : 1.0f) + 0.04f * Noise(x, y, 7);
}

// Blades of grass: strong speckles.
float Blades(int x, int y)
{
    return 1.0f + 0.2f * Noise(x, y, 8);
}

// Asphalt: dark with light stones.
float Stones(int x, int y)
{
    return Noise(x, y, 9) > 0.85f ? 1.6f : 1.0f + 0.08f * Noise(x, y, 10);
}

// Water: light ripples across.
float Ripples(int x, int y)
{
    return 1.0f + 0.15f * std::sin(float(y) * 0.8f + 2.0f * std::sin(float(x) * 0.2f));
}

// A lamp's glass: even, a little brighter at its middle.
float Lit(int x, int)
{
    return 0.9f + 0.1f * std::sin(float(x) * 3.14159265f / float(kSize));
}

struct Look
{
    Finish finish;
    const char* name;
    Fill colour;
    Shade shade;
};

const Look kLooks[] = {
    { Finish::Ground, "ground", ride_layout::kGround, Ground },
    { Finish::Concrete, "concrete", { 150, 150, 145 }, Slabs },
    { Finish::Wood, "wood", { 150, 100, 55 }, Planks },
    { Finish::Metal, "metal", { 60, 80, 150 }, Painted },
    { Finish::Paint, "paint", { 190, 180, 160 }, Wall },
    { Finish::Grass, "grass", { 80, 140, 60 }, Blades },
    { Finish::Asphalt, "asphalt", { 70, 70, 75 }, Stones },
    { Finish::Water, "water", { 40, 90, 170 }, Ripples },
    { Finish::Steel, "steel", { 135, 140, 145 }, Painted },
    { Finish::Lamp, "lamp", { 255, 240, 190 }, Lit },
};

const Look& LookOf(Finish finish)
{
    return kLooks[size_t(finish)];
}

} // namespace

std::string FileOf(Finish finish)
{
    return std::string("park_") + LookOf(finish).name + ".tga";
}

std::vector<uint8_t> PixelsOf(Finish finish)
{
    const Look& look = LookOf(finish);
    std::vector<uint8_t> rgba;
    rgba.reserve(4 * kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float k = look.shade(x, y);
            rgba.insert(
                rgba.end(),
                { Channel(look.colour.red * k), Channel(look.colour.green * k), Channel(look.colour.blue * k), 255 });
        }
    }
    return rgba;
}

ride_layout::Fill ColourOf(Finish finish)
{
    return LookOf(finish).colour;
}

const std::vector<Finish>& Finishes()
{
    static const std::vector<Finish> finishes = [] {
        std::vector<Finish> all;
        for (const Look& look : kLooks)
            all.push_back(look.finish);
        return all;
    }();
    return finishes;
}

} // namespace park_textures
