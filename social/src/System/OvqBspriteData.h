#pragma once
// The contents of a ".bsprite" sprite as its parser leaves them: modules cut
// out of an atlas, frame parts that place modules, frames made of runs of
// parts, and the animation data (kept; nothing plays it). After a successful
// parse every frame's parts lie within the part table and every part names
// a module that exists.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvix {

struct OvqBspriteData
{
    static constexpr int kPartSize = 6;

    int version = 0;
    uint32_t flags = 0;
    // Per module; positions are 0 without flag 0x20, sizes 0 without 0x10.
    std::vector<int16_t> moduleX, moduleY;
    std::vector<uint16_t> moduleWidth, moduleHeight;
    // kPartSize bytes a part, as stored: module bits 0-7, int16 x, int16 y,
    // then the transform flags (bits 0-3) and module bits 8-9 (bits 6-7).
    std::vector<uint8_t> parts;
    // Per frame.
    std::vector<uint8_t> framePartCount;
    std::vector<uint16_t> frameFirstPart;
    std::vector<int16_t> frameRects; // x, y, width, height a frame; empty with flag 0x1000
    std::vector<uint8_t> frameExtra; // 4 bytes a frame with flag 0x2000
    // frame, time, x, y, flags an animation frame.
    std::vector<int16_t> animationFrames;
    // Per animation.
    std::vector<uint8_t> animationFrameCount;
    std::vector<uint16_t> animationFirstFrame;

    int ModuleCount() const { return static_cast<int>(moduleWidth.size()); }
    int PartCount() const { return static_cast<int>(parts.size() / kPartSize); }
    int FrameCount() const { return static_cast<int>(framePartCount.size()); }

    const uint8_t* Part(int part) const { return &parts[std::size_t(part) * kPartSize]; }
    // The part's 10-bit module index.
    static int PartModule(const uint8_t* part) { return part[0] | (part[5] & 0xC0) << 2; }
    static int PartX(const uint8_t* part) { return static_cast<int16_t>(part[1] | part[2] << 8); }
    static int PartY(const uint8_t* part) { return static_cast<int16_t>(part[3] | part[4] << 8); }
    static int PartFlags(const uint8_t* part) { return part[5] & 0xF; }
};

} // namespace orvix
