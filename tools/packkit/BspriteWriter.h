#pragma once
// Writes the social overlay's ".bsprite" sprites (little-endian): the header
// (u16 version, u32 flags, u16 module count), the modules, the frame parts,
// the frames, the animation frames and the animations.
//
// - Module: with version other than 0x03DF a zero byte first; int16 x, y
//   when flags has MODULE_POSITIONS; u16 width, height with MODULE_SIZES.
// - Part (LONG_PARTS): module bits 0-7, int16 x, int16 y, then a byte of
//   the part's transform flags (bits 0-3) with module bits 8-9 in bits 6-7.
//   Without LONG_PARTS: 4 bytes (module bits 0-7, int8 x, int8 y, flags),
//   a form the overlay refuses.
// - Frames: u16 count, a record {u8 part count, 0, u16 first part} each;
//   unless NO_FRAME_RECTS, 4 rectangle values each (int8 with version
//   0x03DF, else int16); with FRAME_EXTRA, 4 bytes each.
// - Animation frames {u8 frame, u8 time, int16 x, int16 y, u8 flags} and
//   animations {u8 frame count, 0, u16 first animation frame}, each list
//   behind its u16 count.
// Frames and animations list their own parts and animation frames; the
// writer lays them out one after the other.

#include <array>
#include <cstdint>
#include <vector>

namespace packkit {

struct BspriteWriter
{
    static constexpr uint16_t kVersion = 0x03DF;
    enum Flag : uint32_t
    {
        MODULE_SIZES = 0x10,
        MODULE_POSITIONS = 0x20,
        LONG_PARTS = 0x400,
        NO_FRAME_RECTS = 0x1000,
        FRAME_EXTRA = 0x2000,
    };

    struct Module
    {
        int16_t x = 0, y = 0;
        uint16_t width = 0, height = 0;
    };
    struct Part
    {
        uint16_t module = 0; // 10 bits
        int16_t x = 0, y = 0;
        uint8_t flags = 0; // transform bits 0-3 (1 flip horizontally, 2 vertically, 4 rotate)
    };
    struct Frame
    {
        std::vector<Part> parts;
        std::array<int16_t, 4> rect{}; // x, y, width, height
        std::array<uint8_t, 4> extra{};
    };
    struct AnimationFrame
    {
        uint8_t frame = 0, time = 0;
        int16_t x = 0, y = 0;
        uint8_t flags = 0;
    };
    using Animation = std::vector<AnimationFrame>;

    uint16_t version = kVersion;
    uint32_t flags = MODULE_SIZES | MODULE_POSITIONS | LONG_PARTS;
    std::vector<Module> modules;
    std::vector<Frame> frames;
    std::vector<Animation> animations;

    std::vector<uint8_t> bytes() const;
};

} // namespace packkit
