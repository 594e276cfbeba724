#pragma once
// Reader of the native texture file: the tags "BTEX" and "pvr\0", then a
// version 2 PVR texture (52-byte header, little-endian) whose levels follow
// one another, level 0 first.
//
// Header, offsets from the byte after the tags: 0 header size (52), 4
// height, 8 width, 12 mip count (levels after level 0), 16 pixel-format
// flags (low byte the pixel type, 0x8000 alpha), 20 data size (the bytes
// after the header), 24 bits per pixel, 28..43 channel masks (not read),
// 44 "PVR!", 48 surface count (not read).
//
// A file is refused when the header disagrees with the data: a data size
// other than the bytes present, bits per pixel other than the type's, more
// levels than the size allows, or levels that run past the data. The
// reader keeps which rule refused the last file (getRefusal), for the log.

#include "EngineTypes.h"
#include "core/array.h"

namespace engine {
namespace io {
class IReadFile;
}
namespace video {

class CNativeTextureFile
{
public:
    static constexpr u32 TagSize = 8;
    static constexpr u32 HeaderSize = 52;

    enum E_PIXEL_TYPE : u32
    {
        EPT_ARGB_1555 = 0x01,
        EPT_RGBA_4444 = 0x10,
        EPT_RGBA_5551 = 0x11,
        EPT_RGBA_8888 = 0x12,
        EPT_RGB_565 = 0x13,
        EPT_RGB_888 = 0x15,
        EPT_LUMINANCE_8 = 0x16,
        EPT_LUMINANCE_ALPHA_88 = 0x17,
        EPT_PVRTC_2 = 0x18,
        EPT_PVRTC_4 = 0x19
    };

    // How a pixel type is stored and handed to GL. Plain types are uploaded
    // with glTexImage2D(InternalFormat, PixelFormat, PixelType); PVRTC types
    // with glCompressedTexImage2D(InternalFormat) (the alpha form when the
    // header says so).
    struct SFormat
    {
        E_PIXEL_TYPE Type;
        u32 BitsPerPixel;
        u32 BlockWidth;
        u32 BlockHeight;
        u32 MinimumBlocks;
        u32 InternalFormat;
        u32 PixelFormat;
        u32 PixelType;
        u32 AlphaInternalFormat; // compressed types with alpha
        // 1-5-5-5 words (alpha on top) that GL ES takes only as 5-5-5-1.
        bool RotateToRGBA5551;

        bool isCompressed() const { return BlockWidth > 1; }
    };

    struct SLevel
    {
        u32 Width;
        u32 Height;
        const u8* Data;
        u32 Size;
    };

    // The rule a refused file broke, in the order they are checked.
    enum E_REFUSAL
    {
        ER_NONE,
        ER_SHORT, // nothing to read, a short read, or less than a header
        ER_HEADER_SIZE, // a header size other than 52
        ER_MAGIC, // no "PVR!"
        ER_DATA_SIZE, // a data size other than the bytes after the header
        ER_PIXEL_TYPE, // a pixel type without a format
        ER_BITS_PER_PIXEL, // bits per pixel other than the type's
        ER_EMPTY_SIDE, // a zero width or height
        ER_LEVEL_COUNT, // more levels than the sides allow
        ER_LEVELS_PAST_DATA, // a level that runs past the data
    };

    CNativeTextureFile() = default;
    ~CNativeTextureFile();
    CNativeTextureFile(const CNativeTextureFile&) = delete;
    CNativeTextureFile& operator=(const CNativeTextureFile&) = delete;

    // True when the first TagSize bytes are "BTEX" and "pvr\0".
    static bool hasTags(const u8* bytes);

    // Reads the rest of the file (the tags already read) into a block of its
    // own and parses it; false on a short read or an invalid texture.
    bool read(io::IReadFile* file);
    // Parses header and levels from a block that must outlive the reader.
    bool parse(const u8* bytes, u32 size);
    // Why the last read or parse refused its file; ER_NONE after a success.
    E_REFUSAL getRefusal() const { return Refusal; }
    // The rule in words, for a log line.
    static const c8* describe(E_REFUSAL refusal);

    const SFormat& getFormat() const { return *Format; }
    bool hasAlpha() const { return Alpha; }
    // The compressed internal format chosen by the alpha flag, or the plain one.
    u32 getInternalFormat() const;
    u32 getWidth() const { return Levels[0].Width; }
    u32 getHeight() const { return Levels[0].Height; }
    u32 getLevelCount() const { return Levels.size(); }
    const SLevel& getLevel(u32 level) const { return Levels[level]; }

    // The format record of a pixel type, or null for an unknown type.
    static const SFormat* findFormat(u32 pixelType);
    // The bytes of one level of the format (its minimum blocks included).
    static u64 getLevelSize(const SFormat& format, u32 width, u32 height);

private:
    E_REFUSAL checkHeader(const u8* bytes, u32 size) const;
    E_REFUSAL parseLevels(const u8* data, u32 size, u32 width, u32 height, u32 mipCount);
    void reset();

    u8* Block = nullptr; // owned by read(); parse() borrows the caller's
    const SFormat* Format = nullptr;
    bool Alpha = false;
    E_REFUSAL Refusal = ER_NONE;
    core::array<SLevel> Levels;
};

} // namespace video
} // namespace engine
