#pragma once
// Writes a carousel descriptor (".array"): big-endian, the camera,
// animation and model files, the slot name format, the slot count and the
// touch rectangle's left, right, top and bottom edges.

#include "packkit/ByteWriter.h"

#include <cstdint>
#include <string>

namespace packkit {

struct CarouselDescriptorWriter
{
    std::string cameraFile = "./carousel_camera.bdae";
    std::string animationFile = "./carousel_wheel_anim.bdae";
    std::string modelFile = "./carousel_wheel.bdae";
    std::string slotFormat = "slot_%02d";
    int32_t slotCount = 7;
    int32_t left = 0, right = 479, top = 0, bottom = 319;

    ByteWriter build() const;
    bool writeFile(const std::string& path) const { return build().writeFile(path); }
};

} // namespace packkit
