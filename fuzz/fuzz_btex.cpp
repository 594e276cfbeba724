// Feeds arbitrary bytes to the native texture reader and decodes the PVRTC
// levels it accepts: neither may read or write out of bounds or allocate
// more than the input justifies.
#include "io/IReadFile.h"
#include "video/CNativeTextureFile.h"
#include "video/CPVRTCDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Larger levels are checked for their size but not decoded, to keep runs fast.
constexpr uint64_t MaxDecodedPixels = 1 << 16;

void decodeLevels(const engine::video::CNativeTextureFile& reader)
{
    const auto& format = reader.getFormat();
    if (!format.isCompressed())
        return;
    const bool twoBitsPerPixel = format.Type == engine::video::CNativeTextureFile::EPT_PVRTC_2;
    for (engine::u32 i = 0; i < reader.getLevelCount(); ++i) {
        const auto& level = reader.getLevel(i);
        if (uint64_t(level.Width) * level.Height > MaxDecodedPixels)
            continue;
        // An exact copy, so that reading past the level is caught.
        std::vector<uint8_t> data(level.Data, level.Data + level.Size);
        std::vector<uint8_t> rgba(size_t(level.Width) * level.Height * 4);
        engine::video::CPVRTCDecoder(data.data(), level.Width, level.Height, twoBitsPerPixel).decode(rgba.data());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::io::IReadFile* file =
        engine::io::createMemoryReadFile(const_cast<uint8_t*>(data), engine::s32(size), "fuzz.btex", false);
    if (!file)
        return 0;
    uint8_t tags[engine::video::CNativeTextureFile::TagSize];
    if (file->read(tags, sizeof tags) == engine::s32(sizeof tags) && engine::video::CNativeTextureFile::hasTags(tags)) {
        engine::video::CNativeTextureFile reader;
        if (reader.read(file))
            decodeLevels(reader);
    }
    file->drop();
    return 0;
}
