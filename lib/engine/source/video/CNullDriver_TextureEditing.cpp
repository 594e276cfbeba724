// CNullDriver: editing the pixels of 16- and 32-bit textures (colour keys,
// normal maps from heights).

#include "video/CNullDriver.h"

#include "MemHint.h"
#include "os/Printer.h"
#include "video/ITexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace video {

// Edits texture pixels in place between a lock and an unlock. Each public method starts with
// lockForEditing, which admits just the two supported formats, so later code can treat anything
// that is not ECF_A8R8G8B8 as 16-bit. Both makeColorKeyTexture variants end in colorKeyLocked,
// which does the replacement and releases the lock. makeNormalMapTexture computes slopes from a
// copy of the pixels and unlocks the texture itself. Whoever receives a non-null pointer must see
// to it that each way out unlocks exactly once.
void* CNullDriver::lockForEditing(ITexture* texture, const c8* formatError, const c8* lockError)
{
    if (!texture)
        return nullptr;
    const ECOLOR_FORMAT format = texture->getColorFormat();
    if (format != ECF_A1R5G5B5 && format != ECF_A8R8G8B8) {
        os::Printer::log(formatError, ELL_ERROR);
        return nullptr;
    }
    void* pixels = texture->lock();
    // Null tells the caller that no lock is held, so it must return without unlocking.
    if (!pixels)
        os::Printer::log(lockError, ELL_ERROR);
    return pixels;
}

namespace {

// Pixels equal to the key (both compared with their alpha forced on) become
// transparent black; all others get their alpha forced on.
template <typename Word>
void applyColorKey(void* pixels, size_t count, Word key, Word alpha)
{
    Word* pixel = static_cast<Word*>(pixels);
    // With a 16-bit key of 0x7C00 the comparison value is 0xFC00: pixels 0x7C00 and 0xFC00 both
    // become 0, while 0x001F becomes 0x801F.
    key |= alpha;
    for (size_t i = 0; i < count; ++i)
        pixel[i] = Word((pixel[i] | alpha) == key ? 0 : (pixel[i] | alpha));
}

void colorKeyLocked(ITexture* texture, void* pixels, u32 key32)
{
    // A negative height would turn into a huge count when cast to size_t, so it is raised to zero
    // first.
    const size_t rows = size_t(std::max(0, texture->getSize().Height));
    // The count covers whole rows of the pitch, so any padding at the row ends is processed too.
    // Dividing by 4 or 2 turns bytes into pixels.
    if (texture->getColorFormat() == ECF_A8R8G8B8)
        applyColorKey<u32>(pixels, rows * (texture->getPitch() / 4), key32, 0xFF000000u);
    else
        applyColorKey<u16>(pixels, rows * (texture->getPitch() / 2), A8R8G8B8toA1R5G5B5(key32), 0x8000);
    texture->unlock();
}

} // namespace

void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color)
{
    void* pixels = lockForEditing(texture, "Error: Unsupported texture color format for making color key channel.",
                                  "Could not lock texture for making color key channel.");
    if (pixels)
        colorKeyLocked(texture, pixels, color.toA8R8G8B8());
}

void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos)
{
    void* pixels = lockForEditing(texture, "Error: Unsupported texture color format for making color key channel.",
                                  "Could not lock texture for making color key channel.");
    if (!pixels)
        return;
    const core::dimension2d<s32>& size = texture->getSize();
    const bool is32 = texture->getColorFormat() == ECF_A8R8G8B8;
    // A 16-bit texture with a pitch of 256 bytes has 128 pixels per row, so position (3, 2) lies
    // at index 2 * 128 + 3 = 259.
    const u32 rowPixels = texture->getPitch() / (is32 ? 4 : 2);
    // The key pixel must lie inside the texture; its row starts at the pitch.
    if (colorKeyPixelPos.X < 0 || colorKeyPixelPos.Y < 0 || colorKeyPixelPos.X >= size.Width ||
        colorKeyPixelPos.Y >= size.Height || u32(colorKeyPixelPos.X) >= rowPixels) {
        os::Printer::log("Color key pixel lies outside the texture.", ELL_ERROR);
        // This path never reaches colorKeyLocked, so the lock has to be released here.
        texture->unlock();
        return;
    }
    const size_t index = size_t(colorKeyPixelPos.Y) * rowPixels + size_t(colorKeyPixelPos.X);
    // colorKeyLocked converts a 16-bit key back again, so the two conversions must round-trip for
    // the chosen pixel to match itself.
    const u32 key =
        is32 ? static_cast<const u32*>(pixels)[index] : A1R5G5B5toA8R8G8B8(static_cast<const u16*>(pixels)[index]);
    colorKeyLocked(texture, pixels, key);
}

namespace {

struct SNormalMapSource
{
    const u8* Pixels;
    u32 Pitch;
    s32 Width; // pixels in a row (pitch / bytes per pixel)
    s32 Height;
    bool Is32;

    // Heights in 0..255 (times the amplitude for 16 bits); neighbours wrap.
    f32 height(s32 x, s32 y, f32 amplitude) const
    {
        // Adding the width first keeps the remainder from going negative: with a width of 64, -1
        // becomes 63 and 64 becomes 0. Coordinates below -Width are not covered.
        x = (x + Width) % Width;
        y = (y + Height) % Height;
        const u8* row = Pixels + size_t(y) * Pitch;
        if (Is32) {
            u32 word;
            std::memcpy(&word, row + size_t(x) * 4, 4);
            // Only red counts as height in 32 bits, and the amplitude argument is ignored.
            return f32((word >> 16) & 0xFF);
        }
        u16 word;
        std::memcpy(&word, row + size_t(x) * 2, 2);
        // Each 5-bit channel is scaled by 8 before averaging, so a white pixel gives 744 / 3 =
        // 248, not 255.
        const u32 sum = (((word >> 10) & 0x1F) << 3) + (((word >> 5) & 0x1F) << 3) + ((word & 0x1F) << 3);
        return f32(sum) / 3.0f * amplitude;
    }
};

s32 mapComponent(f32 c)
{
    // Expects a component of a unit vector: -1 gives 0, 0 gives 127 (127.5 cut off) and 1 gives
    // 255.
    return s32((0.5f + 0.5f * c) * 255.0f);
}

} // namespace

void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude)
{
    void* pixels = lockForEditing(texture, "Error: Unsupported texture color format for making normal map.",
                                  "Could not lock texture for making normal map.");
    if (!pixels)
        return;
    const core::dimension2d<s32>& size = texture->getSize();
    const bool is32 = texture->getColorFormat() == ECF_A8R8G8B8;
    const u32 pitch = texture->getPitch();
    const s32 rowPixels = s32(pitch / (is32 ? 4 : 2));
    // Zero sizes must stop here, because the wrapping in height() takes remainders by both of
    // them.
    if (rowPixels <= 0 || size.Height <= 0) {
        texture->unlock();
        return;
    }
    // Read from a copy while the texture's own memory is written.
    const size_t bytes = size_t(pitch) * size_t(size.Height);
    u8* copy = static_cast<u8*>(operator new[](bytes, EMH_DEFAULT));
    std::memcpy(copy, pixels, bytes);
    const SNormalMapSource source{ copy, pitch, rowPixels, size.Height, is32 };

    amplitude /= 255.0f;
    const f32 hh = f32(size.Width) / f32(size.Height);
    const f32 vh = f32(size.Height) / f32(size.Width);
    // The 32-bit height is the raw red channel scaled here; the 16-bit one
    // comes already scaled.
    const f32 heightScale = is32 ? amplitude : 1.0f;
    const f32 sourceAmplitude = is32 ? 1.0f : amplitude;
    u8* out = static_cast<u8*>(pixels);
    for (s32 y = 0; y < size.Height; ++y) {
        for (s32 x = 0; x < rowPixels; ++x) {
            const f32 hx =
                heightScale * (source.height(x - 1, y, sourceAmplitude) - source.height(x + 1, y, sourceAmplitude));
            const f32 vy =
                heightScale * (source.height(x, y + 1, sourceAmplitude) - source.height(x, y - 1, sourceAmplitude));
            // The slopes tilt X and Z against a Y of about -4, as hh * vh is 1 up to rounding. In
            // a square texture, equal neighbours give (0, -4, 0), normalised to (0, -1, 0), which
            // is stored as red 127, green 127 and blue 0.
            core::vector3df n(-2.0f * vh * hx, -4.0f * hh * vh, -2.0f * hh * vy);
            const f32 length = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
            if (length != 0.0f)
                n = core::vector3df(n.X / length, n.Y / length, n.Z / length);
            u8* pixel = out + size_t(y) * pitch;
            if (is32) {
                // Alpha keeps the pixel's original height, read with amplitude 1 so that it stays
                // unscaled.
                const u32 own = u32(source.height(x, y, 1.0f));
                const u32 word = (own << 24) | (u32(mapComponent(n.X)) << 16) | (u32(mapComponent(n.Z)) << 8) |
                    u32(mapComponent(n.Y));
                std::memcpy(pixel + size_t(x) * 4, &word, 4);
            } else {
                // Red from N.x, green from N.z, blue from N.y, as in 32 bits.
                const u16 word = u16(0x8000 | ((u32(mapComponent(n.X)) >> 3) << 10) |
                                     ((u32(mapComponent(n.Z)) >> 3) << 5) | (u32(mapComponent(n.Y)) >> 3));
                std::memcpy(pixel + size_t(x) * 2, &word, 2);
            }
        }
    }
    operator delete[](copy, EMH_DEFAULT);
    texture->unlock();
    // Comes last, so that the smaller levels are rebuilt from the finished pixels after the lock
    // is released.
    texture->regenerateMipMapLevels();
}

} // namespace video
} // namespace engine
