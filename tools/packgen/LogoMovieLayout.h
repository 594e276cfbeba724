#pragma once
// The sample logo movie "zlogo.m4v" and what tests look for on its frames:
// two seconds at 30 frames a second on the game's 480 x 320 screen, a flat
// logo block on a flat ground, and under it a bar that grows frame by frame,
// so that a frame shows which one it is.

#include "packkit/Mpeg4MovieWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace logo_movie {

struct Rgb
{
    uint8_t r, g, b;
};

constexpr int kWidth = 480;
constexpr int kHeight = 320;
constexpr int kFramesPerSecond = 30;
constexpr int kFrames = 60;

constexpr Rgb kGround = { 20, 30, 90 };
constexpr Rgb kLogo = { 240, 140, 30 };
constexpr Rgb kBar = { 235, 235, 235 };
// The logo block, and the bar's row band and its left end.
constexpr int kLogoLeft = 160, kLogoTop = 60, kLogoSize = 160;
constexpr int kBarLeft = 40, kBarTop = 250, kBarBottom = 270;
// The bar reaches kBarLeft + kBarStep x (frame + 1).
constexpr int kBarStep = 6;

// The movie's size, rate and length, for the writer.
inline packkit::Mpeg4MovieWriter::Movie Movie()
{
    packkit::Mpeg4MovieWriter::Movie movie;
    movie.width = kWidth;
    movie.height = kHeight;
    movie.framesPerSecond = kFramesPerSecond;
    movie.frames = kFrames;
    return movie;
}

inline int BarRight(int frame)
{
    return kBarLeft + kBarStep * (frame + 1);
}

// The frame's RGB rows, top to bottom (kWidth x kHeight x 3 bytes).
inline void DrawFrame(int frame, std::vector<uint8_t>& rgb)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool logo = x >= kLogoLeft && x < kLogoLeft + kLogoSize && y >= kLogoTop && y < kLogoTop + kLogoSize;
            const bool bar = x >= kBarLeft && x < BarRight(frame) && y >= kBarTop && y < kBarBottom;
            const Rgb colour = bar ? kBar : logo ? kLogo : kGround;
            uint8_t* pixel = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }
}

} // namespace logo_movie
