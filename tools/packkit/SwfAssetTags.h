#pragma once
// The control and asset tags of a SWF movie, written into a SwfWriter:
// SetBackgroundColor, FileAttributes, EnableDebugger, the lossless and JPEG
// bitmap tags, the engine's own native image tag (200), ExportAssets,
// ImportAssets, SymbolClass, DefineSceneAndFrameLabelData, DefineFontName and
// the sound tags.

#include "packkit/SwfWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace packkit {
namespace swftags {

void setBackgroundColor(SwfWriter& w, uint8_t r, uint8_t g, uint8_t b);
void fileAttributes(SwfWriter& w, uint8_t flags);
// EnableDebugger (58) or EnableDebugger2 (64, with its reserved u16).
void enableDebugger(SwfWriter& w, int tagCode, const std::string& password);

// DefineBitsLossless (20) or DefineBitsLossless2 (36): id, format, size,
// then (format 3) the colour-table size minus one and the data compressed
// with zlib. The data is what the format holds before compression: colour
// table and padded index rows (3), padded 16-bit rows (4) or 32-bit pixels (5).
void defineBitsLossless(SwfWriter& w, int tagCode, uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                        const std::vector<uint8_t>& data, int colorTableSize = 0);
// The same with the compressed body given as it stands (or nothing).
void defineBitsLosslessRaw(SwfWriter& w, int tagCode, uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                           const std::vector<uint8_t>& rest);
// DefineBits (6), DefineBitsJPEG2 (21) or DefineBitsJPEG3 (35, with a
// JPEG length of 0): the id and the bytes given.
void defineBitsJpeg(SwfWriter& w, int tagCode, uint16_t id, const std::vector<uint8_t>& jpeg = {});
// The native image (200): id, size, the zipped flag and the length field,
// then the data (compressed with zlib when zipped). length < 0 writes the
// data's own (uncompressed) length.
void nativeImage(SwfWriter& w, uint16_t id, uint16_t width, uint16_t height, bool zipped,
                 const std::vector<uint8_t>& data, int64_t length = -1);

typedef std::vector<std::pair<uint16_t, std::string>> AssetList;
void exportAssets(SwfWriter& w, const AssetList& assets);
void importAssets(SwfWriter& w, const std::string& url, const AssetList& assets);
void symbolClass(SwfWriter& w, const AssetList& symbols);

typedef std::vector<std::pair<uint32_t, std::string>> FrameNames;
// Scenes by frame offset, then labels by frame. A count given overrides
// the list's own in the file (for files that lie).
void sceneAndFrameLabels(SwfWriter& w, const FrameNames& scenes, const FrameNames& labels, int64_t sceneCount = -1);
void defineFontName(SwfWriter& w, uint16_t fontId, const std::string& name, const std::string& notice);

// DefineSound (14): id, format 0, rate code, 16-bit, mono, sample count, data.
void defineSound(SwfWriter& w, uint16_t id, uint8_t rateCode, const std::vector<uint8_t>& samples);
// StartSound (15): id and an empty sound-info record.
void startSound(SwfWriter& w, uint16_t id);
// SoundStreamHead (18 or 45) and SoundStreamBlock (19).
void soundStreamHead(SwfWriter& w, int tagCode, uint8_t format, uint16_t samplesPerBlock);
void soundStreamBlock(SwfWriter& w, const std::vector<uint8_t>& data);

} // namespace swftags
} // namespace packkit
