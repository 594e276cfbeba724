#pragma once
// One game's pack, read in its item order: cover, icon, short title, second
// title, description, screenshot.

#include "VUV/VUVImage.h"
#include "VUV/VUVScratchBuffer.h"

#include <cstdio>
#include <string>

namespace vuv {

struct VUVPack
{
    VUVImageRef cover;
    VUVImageRef icon;
    std::string shortTitle;
    std::string secondTitle;
    std::string description;
    VUVImageRef screenshot;

    // Reads the pack from the named file's current position; false when a
    // record fails or an image does not decode.
    bool read(std::FILE* file, VUVScratchBuffer& scratch, const char* name);
};

} // namespace vuv
