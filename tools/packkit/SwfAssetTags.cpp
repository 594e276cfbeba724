/*
 * Appends SWF tags for images, sounds, asset names and movie settings to the caller's writer. Each
 * function lays out a tag's body in a temporary SwfWriter, or takes it ready-made, and passes it
 * with its code to w.tag. Where one function serves several tag versions, the caller's tag code
 * decides which extra fields go in. Some counts and lengths can be given explicitly, and are then
 * written as they stand.
 */
#include "packkit/SwfAssetTags.h"

namespace packkit {
namespace swftags {

namespace {

enum
{
    TAG_SET_BACKGROUND_COLOR = 9,
    TAG_DEFINE_SOUND = 14,
    TAG_START_SOUND = 15,
    TAG_SOUND_STREAM_BLOCK = 19,
    TAG_DEFINE_BITS_JPEG3 = 35,
    TAG_EXPORT_ASSETS = 56,
    TAG_IMPORT_ASSETS = 57,
    TAG_ENABLE_DEBUGGER2 = 64,
    TAG_FILE_ATTRIBUTES = 69,
    TAG_SYMBOL_CLASS = 76,
    TAG_SCENE_AND_FRAME_LABELS = 86,
    TAG_DEFINE_FONT_NAME = 88,
    TAG_NATIVE_IMAGE = 200
};

const uint8_t FORMAT_COLOR_MAPPED = 3;
const uint8_t FORMAT_MP3 = 2;

void assetEntries(SwfWriter& body, const AssetList& assets)
{
    // The count field is 16 bits wide, so a list may hold at most 65535 entries.
    body.u16(uint16_t(assets.size()));
    for (const auto& asset : assets)
        body.u16(asset.first).string(asset.second);
}

void frameNames(SwfWriter& body, const FrameNames& names, int64_t count)
{
    // A negative count means the real number of names; any other is written unchanged, so a count
    // of 5 may precede two names.
    body.encodedU32(uint32_t(count < 0 ? int64_t(names.size()) : count));
    for (const auto& name : names)
        body.encodedU32(name.first).string(name.second);
}

} // namespace

void setBackgroundColor(SwfWriter& w, uint8_t r, uint8_t g, uint8_t b)
{
    w.tag(TAG_SET_BACKGROUND_COLOR, SwfWriter().rgb(r, g, b));
}

void fileAttributes(SwfWriter& w, uint8_t flags)
{
    // The flags are the low byte of a 32-bit field; the other three bytes are zero.
    w.tag(TAG_FILE_ATTRIBUTES, SwfWriter().u8(flags).u8(0).u16(0));
}

void enableDebugger(SwfWriter& w, int tagCode, const std::string& password)
{
    SwfWriter body;
    // The newer debugger tag has a reserved 16-bit field before the password.
    if (tagCode == TAG_ENABLE_DEBUGGER2)
        body.u16(0);
    w.tag(tagCode, body.string(password));
}

void defineBitsLossless(SwfWriter& w, int tagCode, uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                        const std::vector<uint8_t>& data, int colorTableSize)
{
    std::vector<uint8_t> rest;
    // Stored as the size less one, so 1 to 256 colours fit in a byte: 256 becomes 255. The byte
    // stays outside the compressed data, while the colour table itself belongs at the start of
    // `data`.
    if (format == FORMAT_COLOR_MAPPED)
        rest.push_back(uint8_t(colorTableSize - 1));
    const std::vector<uint8_t> packed = SwfWriter::zlib(data);
    rest.insert(rest.end(), packed.begin(), packed.end());
    defineBitsLosslessRaw(w, tagCode, id, format, width, height, rest);
}

// Writes `rest` untouched, so the caller supplies the colour table byte, where the format needs
// one, and data already compressed.
void defineBitsLosslessRaw(SwfWriter& w, int tagCode, uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                           const std::vector<uint8_t>& rest)
{
    w.tag(tagCode, SwfWriter().u16(id).u8(format).u16(width).u16(height).raw(rest));
}

void defineBitsJpeg(SwfWriter& w, int tagCode, uint16_t id, const std::vector<uint8_t>& jpeg)
{
    SwfWriter body;
    body.u16(id);
    // This version states the JPEG's byte count before the image, marking where alpha data would
    // begin.
    if (tagCode == TAG_DEFINE_BITS_JPEG3)
        body.u32(uint32_t(jpeg.size()));
    w.tag(tagCode, body.raw(jpeg));
}

void nativeImage(SwfWriter& w, uint16_t id, uint16_t width, uint16_t height, bool zipped,
                 const std::vector<uint8_t>& data, int64_t length)
{
    SwfWriter body;
    body.u16(id).u16(width).u16(height).u8(zipped ? 1 : 0);
    // By default this is the size before compression, even when the body carries zipped data.
    body.u32(uint32_t(length < 0 ? int64_t(data.size()) : length));
    w.tag(TAG_NATIVE_IMAGE, body.raw(zipped ? SwfWriter::zlib(data) : data));
}

void exportAssets(SwfWriter& w, const AssetList& assets)
{
    SwfWriter body;
    assetEntries(body, assets);
    w.tag(TAG_EXPORT_ASSETS, body);
}

void importAssets(SwfWriter& w, const std::string& url, const AssetList& assets)
{
    SwfWriter body;
    body.string(url);
    assetEntries(body, assets);
    w.tag(TAG_IMPORT_ASSETS, body);
}

void symbolClass(SwfWriter& w, const AssetList& symbols)
{
    SwfWriter body;
    assetEntries(body, symbols);
    w.tag(TAG_SYMBOL_CLASS, body);
}

void sceneAndFrameLabels(SwfWriter& w, const FrameNames& scenes, const FrameNames& labels, int64_t sceneCount)
{
    SwfWriter body;
    frameNames(body, scenes, sceneCount);
    // Only the scene count can be overridden; the labels' count follows their list.
    frameNames(body, labels, -1);
    w.tag(TAG_SCENE_AND_FRAME_LABELS, body);
}

void defineFontName(SwfWriter& w, uint16_t fontId, const std::string& name, const std::string& notice)
{
    w.tag(TAG_DEFINE_FONT_NAME, SwfWriter().u16(fontId).string(name).string(notice));
}

void defineSound(SwfWriter& w, uint16_t id, uint8_t rateCode, const std::vector<uint8_t>& samples)
{
    SwfWriter body;
    // Uncompressed format, the caller's rate, 16-bit samples, mono: 4 + 2 + 1 + 1 bits fill
    // exactly one byte.
    body.u16(id).ub(0, 4).ub(rateCode, 2).ub(1, 1).ub(0, 1);
    // Two bytes make one mono sample, so 8 bytes count as 4 samples.
    body.u32(uint32_t(samples.size() / 2)).raw(samples);
    w.tag(TAG_DEFINE_SOUND, body);
}

void startSound(SwfWriter& w, uint16_t id)
{
    // Zero flags mean that no loop, envelope or in and out points follow.
    w.tag(TAG_START_SOUND, SwfWriter().u16(id).u8(0));
}

void soundStreamHead(SwfWriter& w, int tagCode, uint8_t format, uint16_t samplesPerBlock)
{
    SwfWriter body;
    body.u8(0).ub(format, 4).ub(3, 2).ub(1, 1).ub(0, 1).u16(samplesPerBlock);
    // Only MP3 streams carry this latency field, so other formats must end without it.
    if (format == FORMAT_MP3)
        body.s16(0);
    w.tag(tagCode, body);
}

void soundStreamBlock(SwfWriter& w, const std::vector<uint8_t>& data)
{
    w.tag(TAG_SOUND_STREAM_BLOCK, data);
}

} // namespace swftags
} // namespace packkit
