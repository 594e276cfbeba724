/*
 * Decodes Targa files into CImage objects without an outside library. loadImage moves one SCursor
 * through the file in stored order: header and image id, colour map, then pixels, each helper
 * continuing where the last one stopped. Run-length data is first expanded into a temporary block,
 * so the three decode functions see plain pixels in either case. They write a new block, putting
 * the rows in top-down order, and pass it to the image. Refusals are logged by the helper that
 * finds them, and loadImage then returns null.
 */
#include "video/CImageLoaderTGA.h"

#include "MemHint.h"
#include "os/Printer.h"
#include "video/CColorConverter.h"
#include "video/CImage.h"
#include "video/SImageFileBytes.h"

#include <cstring>

namespace engine {
namespace video {

namespace {

constexpr size_t HeaderSize = 18;
constexpr size_t FooterSize = 26;
// The terminating zero counts as part of the signature: sizeof is 18, which from offset 8 reaches
// exactly to the end of the 26-byte footer.
const c8 FooterSignature[] = "TRUEVISION-XFILE.";

enum ETargaImageType : u8
{
    ETIT_COLOR_MAPPED = 1,
    ETIT_TRUE_COLOR = 2,
    ETIT_GREY = 3,
    // A bit added to the base types above: image type 10 is 8 + 2, run-length encoded true colour.
    ETIT_RLE_FLAG = 8
};

struct STargaHeader
{
    u8 IdLength;
    u8 ColorMapType;
    u8 ImageType;
    u16 ColorMapFirst;
    u16 ColorMapLength;
    u8 ColorMapEntryBits;
    u16 Width;
    u16 Height;
    u8 PixelBits;
    u8 Descriptor;

    // Picks fields out byte by byte, because the stored header has no padding and 16-bit values at
    // odd offsets, such as 3 and 5. Words are low byte first: 0x80 0x02 at offset 12 gives a width
    // of 640. The braces follow the member order, so reordering members breaks this. p must hold
    // HeaderSize bytes.
    static STargaHeader read(const u8* p)
    {
        auto word = [p](size_t at) { return u16(p[at] | (p[at + 1] << 8)); };
        return { p[0], p[1], p[2], word(3), word(5), p[7], word(12), word(14), p[16], p[17] };
    }

    u8 baseType() const { return u8(ImageType & ~ETIT_RLE_FLAG); }
    bool compressed() const { return (ImageType & ETIT_RLE_FLAG) != 0; }
    bool topDown() const { return (Descriptor & 0x20) != 0; }
    // Exact for the depths supported() accepts: 8, 16, 24 and 32 bits give 1 to 4 bytes.
    u32 pixelBytes() const { return PixelBits / 8u; }
    size_t pixelCount() const { return size_t(Width) * Height; }
    size_t dataBytes() const { return pixelCount() * pixelBytes(); }

    // The combinations this decoder reads.
    bool supported() const
    {
        // Later code relies on these checks: sides are not zero, colour-mapped pixels are single
        // bytes, and the default branches of the later switches each stand for one known case.
        if (Width == 0 || Height == 0 || ImageType > 11 || ColorMapType > 1)
            return false;
        switch (baseType()) {
        case ETIT_COLOR_MAPPED:
            return ColorMapType == 1 && PixelBits == 8 &&
                (ColorMapEntryBits == 15 || ColorMapEntryBits == 16 || ColorMapEntryBits == 24 ||
                 ColorMapEntryBits == 32);
        case ETIT_TRUE_COLOR:
            return PixelBits == 16 || PixelBits == 24 || PixelBits == 32;
        case ETIT_GREY:
            return PixelBits == 8;
        default:
            return false;
        }
    }
};

void fail(io::IReadFile* file, const c8* text)
{
    os::Printer::log(text, file->getFileName(), ELL_ERROR);
}

// Reads bytes off the file's remaining data without ever passing its end.
class SCursor
{
public:
    SCursor(const u8* data, size_t size) : Data(data), Size(size) { }

    bool skip(size_t count)
    {
        // Position never exceeds Size, so the subtraction cannot wrap; testing Position + count
        // against Size could overflow for a large count.
        if (count > Size - Position)
            return false;
        Position += count;
        return true;
    }
    const u8* take(size_t count)
    {
        // On failure the cursor stays where it was and the caller gets null.
        const u8* at = Data + Position;
        return skip(count) ? at : nullptr;
    }
    size_t remaining() const { return Size - Position; }

private:
    const u8* Data;
    size_t Size;
    size_t Position = 0;
};

// A colour-map entry as an A8R8G8B8 word.
u32 paletteEntry(const u8* p, u8 bits)
{
    switch (bits) {
    case 15:
        // A 15-bit entry carries no alpha, so the top bit is set to make the colour opaque. In the
        // 16-bit case below that bit is taken from the file.
        return A1R5G5B5toA8R8G8B8(u16((p[0] | (p[1] << 8)) | 0x8000));
    case 16:
        return A1R5G5B5toA8R8G8B8(u16(p[0] | (p[1] << 8)));
    case 24:
        return 0xFF000000u | (u32(p[2]) << 16) | (u32(p[1]) << 8) | p[0];
    default:
        // Only 32-bit entries arrive here, since supported() admits no other size for
        // colour-mapped images.
        return (u32(p[3]) << 24) | (u32(p[2]) << 16) | (u32(p[1]) << 8) | p[0];
    }
}

// Expands run-length packets into exactly `bytes` bytes of pixels.
bool expandRunLength(SCursor& in, u8* out, size_t bytes, u32 pixelBytes)
{
    size_t written = 0;
    while (written < bytes) {
        const u8* packet = in.take(1);
        if (!packet)
            return false;
        // The low seven bits store the count less one: 0x83 is a run of 4 pixels and 0x03 is 4
        // literal pixels. With 3 bytes per pixel both produce 12 bytes.
        const size_t count = size_t(packet[0] & 0x7F) + 1;
        const size_t runBytes = count * pixelBytes;
        // Tested before either copy, so a packet that would pass the end of the output is refused,
        // not cut short. Packets may still cross from one row to the next.
        if (runBytes > bytes - written)
            return false;
        if (packet[0] & 0x80) {
            const u8* pixel = in.take(pixelBytes);
            if (!pixel)
                return false;
            for (size_t i = 0; i < count; ++i)
                std::memcpy(out + written + i * pixelBytes, pixel, pixelBytes);
        } else {
            const u8* pixels = in.take(runBytes);
            if (!pixels)
                return false;
            std::memcpy(out + written, pixels, runBytes);
        }
        written += runBytes;
    }
    return true;
}

// Sole owner of a pixel block until release() is called, so an early return frees it. Copying is
// disabled because two owners would free the same block twice.
class SPixelBlock
{
public:
    explicit SPixelBlock(size_t bytes) : Data(static_cast<u8*>(operator new[](bytes, EMH_DEFAULT))) { }
    ~SPixelBlock() { operator delete[](Data, EMH_DEFAULT); }
    SPixelBlock(const SPixelBlock&) = delete;
    SPixelBlock& operator=(const SPixelBlock&) = delete;

    u8* get() const { return Data; }
    // Hands the block to an image.
    u8* release()
    {
        u8* data = Data;
        // With the pointer cleared the destructor has nothing to free, and get() returns null from
        // here on.
        Data = nullptr;
        return data;
    }

private:
    u8* Data;
};

// Reads the header and skips the image id: false, with the reason logged,
// for a header this decoder does not read.
bool readTargaHeader(io::IReadFile* file, SCursor& in, STargaHeader& header)
{
    const u8* headerBytes = in.take(HeaderSize);
    if (!headerBytes) {
        fail(file, "TGA file is shorter than its header");
        return false;
    }
    header = STargaHeader::read(headerBytes);
    // Everything after this point, including the colour map's entry size, is interpreted on the
    // strength of this test.
    if (!header.supported()) {
        fail(file, "Unsupported TGA file");
        return false;
    }
    if (header.Width > IImageLoader::MaxImageDimension || header.Height > IImageLoader::MaxImageDimension) {
        fail(file, "TGA image is too large");
        return false;
    }
    if (!in.skip(header.IdLength)) {
        fail(file, "TGA file is truncated");
        return false;
    }
    return true;
}

// Reads the colour map into palette (A8R8G8B8 words by index) for a
// colour-mapped image; true-colour images may carry a map of any entry
// size, which is skipped.
bool readTargaPalette(io::IReadFile* file, SCursor& in, const STargaHeader& header, u32 (&palette)[256])
{
    if (header.ColorMapType != 1)
        return true;
    // Rounds up to whole bytes: a 15-bit entry takes (15 + 7) / 8 = 2 bytes.
    const u32 entryBytes = (header.ColorMapEntryBits + 7u) / 8u;
    // Taken for any image with a map, even one that is not used, because the pixels begin right
    // after it.
    const u8* map = in.take(size_t(header.ColorMapLength) * entryBytes);
    if (!map) {
        fail(file, "TGA colour map is truncated");
        return false;
    }
    for (u32 i = 0; header.baseType() == ETIT_COLOR_MAPPED && i < header.ColorMapLength; ++i) {
        const u32 index = header.ColorMapFirst + i;
        // The map may start at any index: with ColorMapFirst 16, the first stored entry fills
        // palette[16]. Entries from 256 up are dropped, as a one-byte pixel cannot refer to them.
        if (index < 256)
            palette[index] = paletteEntry(map + size_t(i) * entryBytes, header.ColorMapEntryBits);
    }
    return true;
}

// Whether the file can hold the stored pixels: a size check before any
// allocation (a packet of two bytes makes at most 128 pixels). False, with
// the reason logged, when it cannot.
bool holdsTargaPixels(io::IReadFile* file, const SCursor& in, const STargaHeader& header)
{
    // Run-length data is compared by pixels and plain data by bytes. A compressed 256 x 256 image
    // has 65536 pixels, so fewer than 512 remaining bytes are refused. This is only a lower bound;
    // expandRunLength still checks each packet.
    if (header.compressed() ? header.pixelCount() > in.remaining() * 128 : header.dataBytes() > in.remaining()) {
        fail(file, "TGA pixel data is truncated");
        return false;
    }
    return true;
}

// The stored pixels: in the file's data or, for run-length data, expanded
// into expanded (as large as the pixels); null, with the reason logged,
// when the run-length data is corrupt.
const u8* readTargaPixels(io::IReadFile* file, SCursor& in, const STargaHeader& header, SPixelBlock& expanded)
{
    // Cannot run short once holdsTargaPixels has passed, which is why nothing is logged here.
    if (!header.compressed())
        return in.take(header.dataBytes());
    if (!expandRunLength(in, expanded.get(), header.dataBytes(), header.pixelBytes())) {
        fail(file, "TGA run-length data is corrupt");
        return nullptr;
    }
    return expanded.get();
}

// The row of the image that stored row y becomes.
size_t targaRow(const STargaHeader& header, s32 y)
{
    // For a bottom-up image of height 4, stored row 0 becomes row 3 and stored row 3 becomes row
    // 0.
    return size_t(header.topDown() ? y : header.Height - 1 - y);
}

IImage* decodeColorMapped(const STargaHeader& header, const u8* source, const u32 (&palette)[256])
{
    const s32 width = header.Width;
    SPixelBlock out(header.pixelCount() * 4);
    // Four bytes per pixel whatever the map's entry size, since palette already holds A8R8G8B8
    // words.
    u32* words = reinterpret_cast<u32*>(out.get());
    for (s32 y = 0; y < header.Height; ++y) {
        u32* row = words + targaRow(header, y) * size_t(width);
        for (s32 x = 0; x < width; ++x)
            row[x] = palette[source[size_t(y) * size_t(width) + size_t(x)]];
    }
    // The constructor's default arguments make the image use this block directly and free it
    // later, hence release() and not get().
    return new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(width, header.Height), out.release());
}

IImage* decodeGrey(const STargaHeader& header, const u8* source)
{
    const s32 width = header.Width;
    SPixelBlock out(header.pixelCount() * 3);
    for (s32 y = 0; y < header.Height; ++y) {
        u8* row = out.get() + targaRow(header, y) * size_t(width) * 3;
        // Equal red, green and blue bytes give the grey level.
        for (s32 x = 0; x < width; ++x)
            std::memset(row + size_t(x) * 3, source[size_t(y) * size_t(width) + size_t(x)], 3);
    }
    return new CImage(ECF_R8G8B8, core::dimension2d<s32>(width, header.Height), out.release());
}

IImage* decodeTrueColor(const STargaHeader& header, const u8* source)
{
    const s32 width = header.Width;
    const s32 height = header.Height;
    const bool flip = !header.topDown();
    const core::dimension2d<s32> size(width, height);
    // Each case keeps the stored pixel size, so the output needs exactly as many bytes as the
    // source.
    SPixelBlock out(header.dataBytes());
    switch (header.PixelBits) {
    case 16:
        CColorConverter::convert16BitTo16Bit(source, reinterpret_cast<u16*>(out.get()), width, height, 0, flip);
        return new CImage(ECF_A1R5G5B5, size, out.release());
    case 24:
        CColorConverter::convert24BitTo24Bit(source, out.get(), width, height, 0, flip, true);
        return new CImage(ECF_R8G8B8, size, out.release());
    default:
        CColorConverter::convert32BitTo32Bit(source, reinterpret_cast<u32*>(out.get()), width, height, 0, flip);
        return new CImage(ECF_A8R8G8B8, size, out.release());
    }
}

} // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const c8* fileName) const
{
    return SImageFileBytes::hasExtension(fileName, ".tga");
}

bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const
{
    if (!file)
        return false;
    u8 header[HeaderSize];
    if (file->read(header, HeaderSize) != s32(HeaderSize))
        return false;
    // The header alone is enough; the footer is looked at only when the header is not one this
    // decoder reads. A file accepted by its footer can therefore still be refused by loadImage.
    if (STargaHeader::read(header).supported())
        return true;
    const s32 size = file->getSize();
    u8 footer[FooterSize];
    // The size test keeps the footer from overlapping the header, so a file needs at least 18 + 26
    // = 44 bytes, and it keeps the seek offset from going negative.
    return size >= s32(HeaderSize + FooterSize) && file->seek(size - s32(FooterSize)) &&
        file->read(footer, FooterSize) == s32(FooterSize) &&
        std::memcmp(footer + 8, FooterSignature, sizeof FooterSignature) == 0;
}

IImage* CImageLoaderTGA::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    const SImageFileBytes bytes(file);
    SCursor in(bytes.data(), bytes.size());
    STargaHeader header{};
    // Zeroed so that pixels naming an index the map does not cover come out as transparent black.
    u32 palette[256] = {};
    // The order matters: each call moves the cursor to where the next one starts reading, and the
    // size check must come before the allocation below.
    if (!readTargaHeader(file, in, header) || !readTargaPalette(file, in, header, palette) ||
        !holdsTargaPixels(file, in, header))
        return nullptr;
    SPixelBlock expanded(header.compressed() ? header.dataBytes() : 0);
    // source points into bytes or into expanded, so both must live until the decode function has
    // returned.
    const u8* source = readTargaPixels(file, in, header, expanded);
    if (!source)
        return nullptr;
    switch (header.baseType()) {
    case ETIT_COLOR_MAPPED:
        return decodeColorMapped(header, source, palette);
    case ETIT_GREY:
        return decodeGrey(header, source);
    default:
        return decodeTrueColor(header, source);
    }
}

} // namespace video
} // namespace engine
