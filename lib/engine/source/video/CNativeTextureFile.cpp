/*
 * Reads a PVR texture file and describes its mip levels for use with OpenGL ES, without decoding
 * pixels or making GL calls. read() loads the rest of the file into Block and gives it to parse(),
 * which validates the header, looks up the pixel type in Formats and lets parseLevels cut the data
 * into levels. The levels point into the block instead of copying it, so they are valid only as
 * long as it is. A failure leaves no levels and no format, just a Refusal that describe() puts
 * into words.
 */
#include "video/CNativeTextureFile.h"

#include "io/IReadFile.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace engine {
namespace video {

namespace {

// Offsets inside the header (counted from the byte after the tags).
enum E_HEADER_FIELD : u32
{
    EHF_HEADER_SIZE = 0,
    EHF_HEIGHT = 4,
    EHF_WIDTH = 8,
    EHF_MIP_COUNT = 12,
    EHF_FLAGS = 16,
    EHF_DATA_SIZE = 20,
    EHF_BITS_PER_PIXEL = 24,
    EHF_MAGIC = 44
};

// Shares the flags word with the pixel type, which is its low byte.
constexpr u32 AlphaFlag = 0x8000;
// More levels than this cannot exist for 32-bit sizes.
constexpr u32 MaxLevels = 32;

// findFormat returns pointers into this table, so they stay valid for the whole run. The two PVRTC
// entries carry a second internal format for data with alpha; their block sides and least block
// count feed getLevelSize.
const CNativeTextureFile::SFormat Formats[] = {
    { CNativeTextureFile::EPT_ARGB_1555, 16, 1, 1, 1, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 0, true },
    { CNativeTextureFile::EPT_RGBA_4444, 16, 1, 1, 1, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0, false },
    { CNativeTextureFile::EPT_RGBA_5551, 16, 1, 1, 1, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 0, false },
    { CNativeTextureFile::EPT_RGBA_8888, 32, 1, 1, 1, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0, false },
    { CNativeTextureFile::EPT_RGB_565, 16, 1, 1, 1, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0, false },
    { CNativeTextureFile::EPT_RGB_888, 24, 1, 1, 1, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0, false },
    { CNativeTextureFile::EPT_LUMINANCE_8, 8, 1, 1, 1, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 0, false },
    { CNativeTextureFile::EPT_LUMINANCE_ALPHA_88, 16, 1, 1, 1, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
      0, false },
    { CNativeTextureFile::EPT_PVRTC_2, 2, 8, 4, 2, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0,
      GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, false },
    { CNativeTextureFile::EPT_PVRTC_4, 4, 4, 4, 2, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0,
      GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, false },
};

u32 readWord(const u8* bytes)
{
    // Assembled low byte first, so neither the alignment of bytes nor the machine's byte order
    // matters.
    return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
}

u32 half(u32 side)
{
    return side > 1 ? side / 2 : 1;
}

// Levels a width x height texture can have: down to 1 x 1.
u32 possibleLevels(u32 width, u32 height)
{
    u32 levels = 1;
    // Follows the longer side: 256 x 64 is halved 8 times to reach 1, giving 9 levels, the shorter
    // side staying at 1 once there.
    for (u32 side = width > height ? width : height; side > 1; side /= 2)
        ++levels;
    return levels;
}

} // namespace

CNativeTextureFile::~CNativeTextureFile()
{
    delete[] Block;
}

bool CNativeTextureFile::hasTags(const u8* bytes)
{
    // Reads eight bytes, so the caller must supply that many. The second tag includes its
    // terminating zero.
    return std::memcmp(bytes, "BTEX", 4) == 0 && std::memcmp(bytes + 4, "pvr", 4) == 0;
}

const CNativeTextureFile::SFormat* CNativeTextureFile::findFormat(u32 pixelType)
{
    for (const SFormat& format : Formats)
        if (format.Type == pixelType)
            return &format;
    return nullptr;
}

// Counts whole blocks per side, raised to the format's minimum. A 4 x 4 level in PVRTC_4 has one
// block each way, raised to 2 x 2; at 4 * 4 * 4 / 8 = 8 bytes per block that makes 32 bytes.
// Uncompressed formats use 1 x 1 blocks, so this is simply pixels times bytes per pixel.
u64 CNativeTextureFile::getLevelSize(const SFormat& format, u32 width, u32 height)
{
    u64 blocksX = width / format.BlockWidth;
    u64 blocksY = height / format.BlockHeight;
    if (blocksX < format.MinimumBlocks)
        blocksX = format.MinimumBlocks;
    if (blocksY < format.MinimumBlocks)
        blocksY = format.MinimumBlocks;
    // Both counts are below 2^32, so their product fits; the byte count saturates.
    const u64 blocks = blocksX * blocksY;
    const u64 blockBytes = format.BlockWidth * format.BlockHeight * format.BitsPerPixel / 8;
    return blocks > UINT64_MAX / blockBytes ? UINT64_MAX : blocks * blockBytes;
}

u32 CNativeTextureFile::getInternalFormat() const
{
    // Needs a successful read or parse first, as Format is null otherwise. The alpha flag makes no
    // difference to uncompressed formats.
    return Format->isCompressed() && Alpha ? Format->AlphaInternalFormat : Format->InternalFormat;
}

const c8* CNativeTextureFile::describe(E_REFUSAL refusal)
{
    switch (refusal) {
    case ER_NONE:
        return "not refused";
    case ER_SHORT:
        return "shorter than its header";
    case ER_HEADER_SIZE:
        return "header size is not 52";
    case ER_MAGIC:
        return "no PVR! mark";
    case ER_DATA_SIZE:
        return "data size differs from the bytes present";
    case ER_PIXEL_TYPE:
        return "unknown pixel type";
    case ER_BITS_PER_PIXEL:
        return "bits per pixel differ from the pixel type's";
    case ER_EMPTY_SIDE:
        return "zero width or height";
    case ER_LEVEL_COUNT:
        return "more levels than the sides allow";
    case ER_LEVELS_PAST_DATA:
        return "levels run past the data";
    }
    return "unknown rule";
}

bool CNativeTextureFile::read(io::IReadFile* file)
{
    reset();
    // Counts from the current position, which must already be past the tags, because the header
    // offsets start there.
    const s32 remaining = file ? file->getSize() - file->getPos() : 0;
    if (remaining <= 0) {
        Refusal = ER_SHORT;
        return false;
    }

    Block = new u8[u32(remaining)];
    if (file->read(Block, u32(remaining)) != remaining) {
        reset();
        Refusal = ER_SHORT;
        return false;
    }
    if (!parse(Block, u32(remaining))) {
        // reset() also clears Refusal, so the reason is saved across it.
        const E_REFUSAL refusal = Refusal;
        reset();
        Refusal = refusal;
        return false;
    }
    return true;
}

// Neither copies nor takes over bytes: a direct caller has to keep them alive while the levels are
// in use.
bool CNativeTextureFile::parse(const u8* bytes, u32 size)
{
    Levels.set_used(0);
    Format = nullptr;
    Refusal = checkHeader(bytes, size);
    if (Refusal != ER_NONE)
        return false;

    const u32 flags = readWord(bytes + EHF_FLAGS);
    // Cannot be null here, since checkHeader has already looked up the same pixel type.
    Format = findFormat(flags & 0xFF);
    Alpha = (flags & AlphaFlag) != 0;
    Refusal = parseLevels(bytes + HeaderSize, size - HeaderSize, readWord(bytes + EHF_WIDTH),
                          readWord(bytes + EHF_HEIGHT), readWord(bytes + EHF_MIP_COUNT));
    if (Refusal == ER_NONE)
        return true;
    Levels.set_used(0);
    Format = nullptr;
    return false;
}

CNativeTextureFile::E_REFUSAL CNativeTextureFile::checkHeader(const u8* bytes, u32 size) const
{
    // Comes first because the reads below rely on a complete header.
    if (!bytes || size < HeaderSize)
        return ER_SHORT;
    if (readWord(bytes + EHF_HEADER_SIZE) != HeaderSize)
        return ER_HEADER_SIZE;
    if (std::memcmp(bytes + EHF_MAGIC, "PVR!", 4) != 0)
        return ER_MAGIC;
    // Must match exactly, so surplus bytes after the stated data are refused as well as missing
    // ones.
    if (readWord(bytes + EHF_DATA_SIZE) != size - HeaderSize)
        return ER_DATA_SIZE;
    const SFormat* format = findFormat(readWord(bytes + EHF_FLAGS) & 0xFF);
    if (!format)
        return ER_PIXEL_TYPE;
    if (readWord(bytes + EHF_BITS_PER_PIXEL) != format->BitsPerPixel)
        return ER_BITS_PER_PIXEL;
    return ER_NONE;
}

CNativeTextureFile::E_REFUSAL CNativeTextureFile::parseLevels(const u8* data, u32 size, u32 width, u32 height,
                                                              u32 mipCount)
{
    if (width == 0 || height == 0)
        return ER_EMPTY_SIDE;
    // mipCount leaves out the base level: a 256 x 64 texture can have 9 levels, so 8 is the
    // highest count accepted.
    if (mipCount >= MaxLevels || mipCount >= possibleLevels(width, height))
        return ER_LEVEL_COUNT;

    u32 offset = 0;
    for (u32 level = 0; level <= mipCount; ++level) {
        const u64 levelSize = getLevelSize(*Format, width, height);
        // offset never exceeds size, so the subtraction cannot wrap. Passing this test also proves
        // levelSize fits in 32 bits, which the casts below depend on.
        if (levelSize > size - offset)
            return ER_LEVELS_PAST_DATA;
        Levels.push_back({ width, height, data + offset, u32(levelSize) });
        offset += u32(levelSize);
        width = half(width);
        height = half(height);
    }
    return ER_NONE;
}

void CNativeTextureFile::reset()
{
    delete[] Block;
    Block = nullptr;
    // The levels point into the block just freed, so they must go with it.
    Levels.set_used(0);
    Format = nullptr;
    Refusal = ER_NONE;
}

} // namespace video
} // namespace engine
