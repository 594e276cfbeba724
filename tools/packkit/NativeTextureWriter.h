#pragma once
// Builds native texture files ("BTEX", "pvr\0", a version 2 PVR header and
// the levels) for texture tests, with fields that can be made to disagree
// with the data; and PVRTC block data from per-block words.

#include <cstdint>
#include <vector>

namespace packkit {

struct NativeTexture
{
    uint32_t pixelType = 0x12;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t mipCount = 0;
    bool alpha = false;
    std::vector<uint8_t> data;
    // Added to the data size field (which otherwise matches the data).
    int32_t dataSizeError = 0;
    // The bits-per-pixel field; 0 writes the type's own.
    uint32_t bitsPerPixel = 0;

    std::vector<uint8_t> bytes() const;
    // The bits per pixel of the known types (0 for others).
    static uint32_t bitsOf(uint32_t pixelType);
};

// One PVRTC block: the modulation word and the colour word.
struct PvrtcBlock
{
    uint32_t modulation = 0;
    uint32_t color = 0;
};

// The colour word of a block with opaque colours A (blue keeps its top four
// bits) and B, 5 bits per channel, and the mode bit.
uint32_t pvrtcOpaqueColors(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t br, uint8_t bg, uint8_t bb, bool mode);

// Block data of blocks given row by row, stored in the order of storage
// (a permutation of row-major positions).
std::vector<uint8_t> pvrtcData(const std::vector<PvrtcBlock>& rowMajor, const std::vector<uint32_t>& storageOrder);

} // namespace packkit
