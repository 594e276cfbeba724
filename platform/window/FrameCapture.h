#pragma once
// The frame as the player sees it: the bound 320x480 portrait framebuffer
// read back and turned as it is presented (into a 480x320 landscape image,
// or upright), which can be written as a PNG file.

#include "platform/window/Presentation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class FrameCapture
{
public:
    // RGBA rows top to bottom of the image as presented; false when the
    // framebuffer cannot be read.
    static bool read(int portraitWidth, int portraitHeight, Presentation presentation, std::vector<uint8_t>& rgba);
    // Turns a portrait image (RGBA rows bottom to top, as GL reads them).
    static std::vector<uint8_t> turn(const std::vector<uint8_t>& portrait, int width, int height,
                                     Presentation presentation);
    // The size of the image as presented.
    static void presentedSize(int portraitWidth, int portraitHeight, Presentation presentation, int& width,
                              int& height);
    static bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
};

} // namespace platform
