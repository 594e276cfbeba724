#include "video/CPVRTCDecoder.h"

#include "core/array.h"

namespace engine {
namespace video {

namespace {

constexpr u32 BlockHeight = 4;
constexpr u32 MinimumBlocks = 2;
// Modulation weights of colour B, in eighths, for the four 2-bit codes.
constexpr s32 CodeWeights[4] = { 0, 3, 5, 8 };
// 16384 x 16384, the largest texture GL implementations take.
constexpr u64 MaxPixels = u64(1) << 28;

bool isPowerOfTwo(u32 value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

u32 blockCount(u32 pixels, u32 blockSize)
{
    const u32 blocks = pixels / blockSize;
    return blocks < MinimumBlocks ? MinimumBlocks : blocks;
}

u32 readBlockWord(const u8* bytes)
{
    return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
}

// 4 bits to 5 by repeating the top bit, 3 bits to 5 by repeating the top two.
s32 widen4(u32 bits)
{
    return s32((bits << 1) | (bits >> 3));
}

s32 widen3(u32 bits)
{
    return s32((bits << 2) | (bits >> 1));
}

} // namespace

// Modes of 2 bpp blocks; 4 bpp blocks use only the first two (0 plain,
// 1 punch-through).
enum E_PVRTC_BLOCK_MODE : u8
{
    EPBM_DIRECT = 0,
    EPBM_INTERPOLATE_HV = 1,
    EPBM_INTERPOLATE_H = 2,
    EPBM_INTERPOLATE_V = 3
};

struct CPVRTCDecoder::SModulation
{
    SModulation(u32 width, u32 height, u32 blocks) : Width(width), Height(height)
    {
        Codes.set_used(width * height);
        Modes.set_used(blocks);
    }

    u8& code(u32 x, u32 y) { return Codes[y * Width + x]; }
    // Wraps around the texture's edges.
    s32 weightAround(s32 x, s32 y) const
    {
        const u32 wx = u32(x + s32(Width)) % Width;
        const u32 wy = u32(y + s32(Height)) % Height;
        return CodeWeights[Codes[wy * Width + wx]];
    }

    u32 Width;
    u32 Height;
    core::array<u8> Codes;
    core::array<u8> Modes;
};

CPVRTCDecoder::CPVRTCDecoder(const u8* data, u32 width, u32 height, bool twoBitsPerPixel)
    : Data(data), Width(width), Height(height), TwoBitsPerPixel(twoBitsPerPixel), BlockWidth(twoBitsPerPixel ? 8 : 4),
      BlocksX(blockCount(width, BlockWidth)), BlocksY(blockCount(height, BlockHeight))
{
}

bool CPVRTCDecoder::decode(u8* out) const
{
    if (!isPowerOfTwo(Width) || !isPowerOfTwo(Height) ||
        u64(BlocksX * BlockWidth) * (BlocksY * BlockHeight) > MaxPixels)
        return false;

    SModulation modulation(BlocksX * BlockWidth, BlocksY * BlockHeight, BlocksX * BlocksY);
    unpackModulation(modulation);
    for (u32 y = 0; y < Height; ++y)
        for (u32 x = 0; x < Width; ++x, out += 4)
            decodePixel(modulation, x, y, out);
    return true;
}

// Morton order over the shorter side; the longer side's remaining bits lie above.
u32 CPVRTCDecoder::blockIndex(u32 blockX, u32 blockY) const
{
    const u32 shorter = BlocksX < BlocksY ? BlocksX : BlocksY;
    u32 index = 0;
    u32 shift = 0;
    for (u32 bit = 1; bit < shorter; bit <<= 1, ++shift) {
        if (blockY & bit)
            index |= 1u << (2 * shift);
        if (blockX & bit)
            index |= 2u << (2 * shift);
    }
    const u32 rest = (BlocksY > BlocksX ? blockY : blockX) >> shift;
    return index | rest << (2 * shift);
}

u32 CPVRTCDecoder::modulationWord(u32 blockX, u32 blockY) const
{
    return readBlockWord(Data + 8 * blockIndex(blockX, blockY));
}

u32 CPVRTCDecoder::colorWord(u32 blockX, u32 blockY) const
{
    return readBlockWord(Data + 8 * blockIndex(blockX, blockY) + 4);
}

CPVRTCDecoder::SColor5 CPVRTCDecoder::colorA(u32 word)
{
    if (word & 0x8000)
        return { s32((word >> 10) & 0x1F), s32((word >> 5) & 0x1F), widen4((word >> 1) & 0xF), 0xF };
    return { widen4((word >> 8) & 0xF), widen4((word >> 4) & 0xF), widen3((word >> 1) & 0x7),
             s32(((word >> 12) & 0x7) << 1) };
}

CPVRTCDecoder::SColor5 CPVRTCDecoder::colorB(u32 word)
{
    if (word & 0x80000000u)
        return { s32((word >> 26) & 0x1F), s32((word >> 21) & 0x1F), s32((word >> 16) & 0x1F), 0xF };
    return { widen4((word >> 24) & 0xF), widen4((word >> 20) & 0xF), widen4((word >> 16) & 0xF),
             s32(((word >> 28) & 0x7) << 1) };
}

void CPVRTCDecoder::unpackModulation(SModulation& modulation) const
{
    for (u32 by = 0; by < BlocksY; ++by)
        for (u32 bx = 0; bx < BlocksX; ++bx) {
            if (TwoBitsPerPixel)
                unpackBlock2(modulation, bx, by);
            else
                unpackBlock4(modulation, bx, by);
        }
}

void CPVRTCDecoder::unpackBlock4(SModulation& modulation, u32 blockX, u32 blockY) const
{
    u32 bits = modulationWord(blockX, blockY);
    modulation.Modes[blockY * BlocksX + blockX] = u8(colorWord(blockX, blockY) & 1);
    for (u32 y = 0; y < BlockHeight; ++y)
        for (u32 x = 0; x < BlockWidth; ++x, bits >>= 2)
            modulation.code(blockX * BlockWidth + x, blockY * BlockHeight + y) = u8(bits & 3);
}

// Direct blocks hold one bit per pixel (weight 0 or 8). Interpolating blocks
// hold two bits for each pixel of a checkerboard (x + y even) and fill the
// others from their neighbours; the low bit of the first code chooses between
// H+V and one-direction interpolation, and in the latter case the low bit of
// the centre code (pixel 4, 2) chooses H or V. Both borrowed bits are then
// replaced by copies of their codes' high bits.
void CPVRTCDecoder::unpackBlock2(SModulation& modulation, u32 blockX, u32 blockY) const
{
    u32 bits = modulationWord(blockX, blockY);
    const u32 left = blockX * BlockWidth;
    const u32 top = blockY * BlockHeight;
    u8& mode = modulation.Modes[blockY * BlocksX + blockX];

    if ((colorWord(blockX, blockY) & 1) == 0) {
        mode = EPBM_DIRECT;
        for (u32 y = 0; y < BlockHeight; ++y)
            for (u32 x = 0; x < BlockWidth; ++x, bits >>= 1)
                modulation.code(left + x, top + y) = (bits & 1) ? 3 : 0;
        return;
    }

    mode = EPBM_INTERPOLATE_HV;
    if (bits & 1) {
        mode = (bits & (1u << 20)) ? EPBM_INTERPOLATE_V : EPBM_INTERPOLATE_H;
        bits = (bits & ~(1u << 20)) | ((bits >> 1) & (1u << 20));
    }
    bits = (bits & ~1u) | ((bits >> 1) & 1u);

    for (u32 y = 0; y < BlockHeight; ++y)
        for (u32 x = 0; x < BlockWidth; ++x) {
            if (((x ^ y) & 1) != 0)
                continue;
            modulation.code(left + x, top + y) = u8(bits & 3);
            bits >>= 2;
        }
}

s32 CPVRTCDecoder::weightAt(const SModulation& modulation, u32 x, u32 y, bool& punchThrough) const
{
    const u8 mode = modulation.Modes[(y / BlockHeight) * BlocksX + x / BlockWidth];
    const u8 code = modulation.Codes[y * modulation.Width + x];
    punchThrough = false;

    if (!TwoBitsPerPixel) {
        if (mode == 0)
            return CodeWeights[code];
        punchThrough = code == 2;
        return code == 0 ? 0 : code == 3 ? 8 : 4;
    }

    if (mode == EPBM_DIRECT || ((x ^ y) & 1) == 0)
        return CodeWeights[code];

    const s32 sx = s32(x);
    const s32 sy = s32(y);
    const s32 horizontal = modulation.weightAround(sx - 1, sy) + modulation.weightAround(sx + 1, sy);
    const s32 vertical = modulation.weightAround(sx, sy - 1) + modulation.weightAround(sx, sy + 1);
    if (mode == EPBM_INTERPOLATE_HV)
        return (horizontal + vertical + 2) / 4;
    return ((mode == EPBM_INTERPOLATE_H ? horizontal : vertical) + 1) / 2;
}

void CPVRTCDecoder::decodePixel(const SModulation& modulation, u32 x, u32 y, u8* out) const
{
    // The four block anchors around the pixel and its offset from the first.
    const u32 shiftedX = x + modulation.Width - BlockWidth / 2;
    const u32 shiftedY = y + modulation.Height - BlockHeight / 2;
    const u32 bx0 = (shiftedX / BlockWidth) % BlocksX;
    const u32 by0 = (shiftedY / BlockHeight) % BlocksY;
    const u32 bx1 = (bx0 + 1) % BlocksX;
    const u32 by1 = (by0 + 1) % BlocksY;
    const s32 fx = s32(shiftedX % BlockWidth);
    const s32 fy = s32(shiftedY % BlockHeight);
    const s32 w = s32(BlockWidth);
    const s32 h = s32(BlockHeight);

    const u32 words[4] = { colorWord(bx0, by0), colorWord(bx1, by0), colorWord(bx0, by1), colorWord(bx1, by1) };
    // The bilinear sums carry a factor of w x h: 16 (shift 4) or 32 (shift 5).
    const u32 shift = TwoBitsPerPixel ? 5 : 4;
    auto upscale = [&](SColor5 (*unpack)(u32), s32 result[4]) {
        const SColor5 p = unpack(words[0]), q = unpack(words[1]), r = unpack(words[2]), s = unpack(words[3]);
        const s32 pw = (w - fx) * (h - fy), qw = fx * (h - fy), rw = (w - fx) * fy, sw = fx * fy;
        const s32 red = p.R * pw + q.R * qw + r.R * rw + s.R * sw;
        const s32 green = p.G * pw + q.G * qw + r.G * rw + s.G * sw;
        const s32 blue = p.B * pw + q.B * qw + r.B * rw + s.B * sw;
        const s32 alpha = p.A * pw + q.A * qw + r.A * rw + s.A * sw;
        // 5 bits to 8 and 4 bits to 8, dropping the bilinear factor.
        result[0] = (red >> (shift + 2)) + (red >> (shift - 3));
        result[1] = (green >> (shift + 2)) + (green >> (shift - 3));
        result[2] = (blue >> (shift + 2)) + (blue >> (shift - 3));
        result[3] = (alpha >> shift) + (alpha >> (shift - 4));
    };
    s32 a[4];
    s32 b[4];
    upscale(&CPVRTCDecoder::colorA, a);
    upscale(&CPVRTCDecoder::colorB, b);

    bool punchThrough = false;
    const s32 weight = weightAt(modulation, x, y, punchThrough);
    for (u32 channel = 0; channel < 4; ++channel)
        out[channel] = u8((a[channel] * (8 - weight) + b[channel] * weight) / 8);
    if (punchThrough)
        out[3] = 0;
}

} // namespace video
} // namespace engine
