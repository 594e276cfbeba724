#pragma once
// The sample pack's logo movie for the movie's tests: written as the pack
// writes it, and the colour check of a pixel of an RGBA image of it.

#include "LogoMovieLayout.h"
#include "packkit/Mpeg4MovieWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace logotest {

// The movie at `path`; false, the writer's error reported, when it fails.
inline bool WriteSampleMovie(const std::string& path)
{
    std::string error;
    const bool written = packkit::Mpeg4MovieWriter::writeFile(path, logo_movie::Movie(), logo_movie::DrawFrame, error);
    EXPECT_EQ(error, "");
    return written;
}

// Pixel (x, y) of RGBA rows top to bottom, `width` wide, within `tolerance`
// of the colour in each channel (a decoded flat colour comes back within a
// few steps of the one drawn).
inline ::testing::AssertionResult ColourAt(const std::vector<uint8_t>& rgba, int width, int x, int y,
                                           logo_movie::Rgb expected, int tolerance)
{
    const uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    const int channels[] = { expected.r, expected.g, expected.b };
    for (int c = 0; c < 3; ++c) {
        if (std::abs(pixel[c] - channels[c]) > tolerance)
            return ::testing::AssertionFailure()
                << "(" << x << ", " << y << ") is " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2])
                << ", not " << channels[0] << " " << channels[1] << " " << channels[2];
    }
    return ::testing::AssertionSuccess();
}

} // namespace logotest
