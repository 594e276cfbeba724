/*
 * Turns a texture file in memory into pixels ready for upload. The header comes first; Describe
 * derives the layout from it, and that layout gives the size the file must have. Only then is the
 * data copied and converted in place: palette, row order, pixel width. Each step uses fields set
 * by the one before, so the order matters.
 */
#include "System/OvqGtxParser.h"

#include "Core/Logs.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstring>

namespace orvix {

namespace {

constexpr int kGtxHeaderSize = 12;
constexpr uint16_t kColourKey = 0xF81F;
constexpr uint16_t kTransparent = 0xFFFE;

int ReadU16(const uint8_t* p)
{
    return p[0] | p[1] << 8;
}

bool RefuseGtx(const char* name, const char* why, int value)
{
    Logs::errorf("overlay: the texture %.128s is refused: %s (%d)", name ? name : "(unnamed)", why, value);
    return false;
}

bool IsByteType(int type)
{
    return type == GL_BYTE || type == GL_UNSIGNED_BYTE;
}

// The packed types glTexImage2D takes with the format.
bool IsPackedTypeOf(int format, int type)
{
    if (format == GL_RGB)
        return type == GL_UNSIGNED_SHORT_5_6_5;
    return type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1;
}

// Sets everything but the data from the format and type; false, logged, for
// what cannot be uploaded.
bool Describe(int format, int type, const char* name, OvqTexturePixels& out)
{
    switch (format) {
    case GL_PALETTE4_R5_G6_B5_OES:
        if (out.width % 2 != 0)
            return RefuseGtx(name, "4-bit indices on an odd width", out.width);
        // The format named here must match what ConvertPalette writes; change the two together.
        out.format = GL_PALETTE4_RGB5_A1_OES;
        out.paletteEntries = 16;
        out.bitsPerPixel = 4;
        break;
    case GL_PALETTE8_R5_G6_B5_OES:
        out.format = GL_PALETTE8_RGB5_A1_OES;
        out.paletteEntries = 256;
        out.bitsPerPixel = 8;
        break;
    case GL_RGB:
    case GL_RGBA:
        if (!IsByteType(type) && !IsPackedTypeOf(format, type))
            return RefuseGtx(name, "a component type the format cannot take", type);
        out.format = format;
        // Signed bytes are passed on as unsigned, because glTexImage2D in OpenGL ES does not take
        // GL_BYTE.
        out.type = IsByteType(type) ? GL_UNSIGNED_BYTE : type;
        out.bitsPerPixel = IsByteType(type) ? 32 : 16;
        break;
    default:
        return RefuseGtx(name, "an unknown format", format);
    }
    // With 4-bit indices, a width of 6 gives 6 * 4 / 8 = 3 bytes a row.
    out.pitch = out.width * out.bitsPerPixel / 8;
    return true;
}

void ConvertPalette(OvqTexturePixels& out)
{
    for (int i = 0; i < out.paletteEntries; ++i) {
        uint8_t* entry = &out.data[2 * size_t(i)];
        const uint16_t converted = OVQPaletteEntryToRgb5A1(static_cast<uint16_t>(ReadU16(entry)));
        entry[0] = static_cast<uint8_t>(converted);
        entry[1] = static_cast<uint8_t>(converted >> 8);
    }
}

void FlipRows(uint8_t* rows, int pitch, int height)
{
    // Swaps rows from the outside in; with an odd height the middle row stays. Of 5 rows, 0 and 4
    // change places, then 1 and 3.
    for (int i = 0; i < height / 2; ++i)
        std::swap_ranges(rows + size_t(i) * pitch, rows + size_t(i + 1) * pitch, rows + size_t(height - 1 - i) * pitch);
}

// RGBX to RGB, in place.
void DropFourthBytes(std::vector<uint8_t>& data)
{
    const size_t pixels = data.size() / 4;
    // Going upwards, the target never passes the source, so no unread pixel is overwritten. Source
    // and target can overlap (pixel 1 moves from bytes 4-6 to 3-5), hence memmove.
    for (size_t i = 0; i < pixels; ++i)
        std::memmove(&data[3 * i], &data[4 * i], 3);
    data.resize(3 * pixels);
}

} // namespace

uint16_t OVQPaletteEntryToRgb5A1(uint16_t rgb565)
{
    // The result has its lowest bit, the alpha, clear, while every other entry gets it set.
    if (rgb565 == kColourKey)
        return kTransparent;
    // Red and the upper five bits of green stay in place, green's lowest bit is lost, blue moves
    // up by one and alpha is set: 0x07E0 gives 0x07C1, and 0x001F gives 0x003F.
    return static_cast<uint16_t>((rgb565 & 0xFFC0) | ((rgb565 & 0x1F) << 1) | 1);
}

bool OVQParseGtx(const uint8_t* bytes, int length, bool flip, int maxSide, const char* name, OvqTexturePixels& out)
{
    out = OvqTexturePixels();
    // This also keeps the subtraction of the header size below from going negative.
    if (!bytes || length < kGtxHeaderSize)
        return RefuseGtx(name, "shorter than its header", std::max(length, 0));
    out.width = ReadU16(bytes + 4);
    out.height = ReadU16(bytes + 6);
    if (out.width == 0 || out.height == 0 || out.width > maxSide || out.height > maxSide)
        return RefuseGtx(name, "a side of zero or above the largest texture",
                         out.width == 0 || out.height == 0 ? 0 : std::max(out.width, out.height));
    if (!Describe(ReadU16(bytes), ReadU16(bytes + 2), name, out))
        return false;

    const size_t paletteBytes = size_t(out.paletteEntries) * 2;
    const size_t rowBytes = size_t(out.pitch) * size_t(out.height);
    // Bytes beyond the expected data are accepted and not copied.
    if (size_t(length - kGtxHeaderSize) < paletteBytes + rowBytes)
        return RefuseGtx(name, "shorter than its data", length);
    out.data.assign(bytes + kGtxHeaderSize, bytes + kGtxHeaderSize + paletteBytes + rowBytes);

    ConvertPalette(out);
    // The palette comes before the rows and must not be flipped. This has to precede
    // DropFourthBytes, since the pitch still counts four bytes a pixel.
    if (flip)
        FlipRows(out.data.data() + paletteBytes, out.pitch, out.height);
    if (out.format == GL_RGB && out.type == GL_UNSIGNED_BYTE)
        DropFourthBytes(out.data);
    return true;
}

} // namespace orvix
