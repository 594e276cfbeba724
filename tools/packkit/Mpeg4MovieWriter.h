#pragma once
// Writes a movie as the phone's players take it: MPEG-4 Part 2 video (FFmpeg's
// own encoder) in an MP4 container (".m4v", ".mp4"), no sound track. Frames
// come from a drawing function as RGB rows top to bottom; the encoder gets
// them as YUV 4:2:0 at a high quality, so that a decoder gives back colours
// within a few steps of those drawn, away from edges.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace packkit {

class Mpeg4MovieWriter
{
public:
    // Fills `rgb` (width x height x 3 bytes, sized already) with frame `index`.
    using DrawFrame = std::function<void(int index, std::vector<uint8_t>& rgb)>;

    struct Movie
    {
        int width = 480; // even
        int height = 320; // even
        int framesPerSecond = 30;
        int frames = 60;
    };

    // False, with the reason in error, when FFmpeg cannot write it.
    static bool writeFile(const std::string& path, const Movie& movie, const DrawFrame& draw, std::string& error);
    // The file's bytes; empty, with the reason in error, on a failure.
    static std::vector<uint8_t> bytes(const Movie& movie, const DrawFrame& draw, std::string& error);
};

} // namespace packkit
