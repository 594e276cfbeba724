#pragma once
// The frame as the player sees it: the bound 320x480 portrait framebuffer
// read back and turned into a 480x320 landscape image, which can be written
// as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class FrameCapture
{
public:
    // RGBA rows top to bottom of the landscape image; false when the
    // framebuffer cannot be read.
    static bool readLandscape(int portraitWidth, int portraitHeight, bool landscapeRight, std::vector<uint8_t>& rgba);
    // Turns a portrait image (RGBA rows bottom to top, as GL reads them).
    static std::vector<uint8_t> turn(const std::vector<uint8_t>& portrait, int width, int height, bool landscapeRight);
    static bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
};

} // namespace platform
