#pragma once
// The RIFF WAVE headers at the start of a ".wav" file (little-endian, read
// as they lie on this little-endian machine), and the walk over the chunks
// that follow the format chunk.

#include <cstdint>
#include <cstdio>

struct RiffHeader
{
    char chunkId[4]; // "RIFF"
    uint32_t riffSize;
    char formType[4]; // "WAVE"
};

struct FormatHeader
{
    char chunkId[4]; // "fmt "
    uint32_t chunkSize;
    uint16_t formatTag; // 17: IMA ADPCM; any other is read as PCM
    uint16_t channels;
    uint32_t samplingRate;
    uint32_t byteRate;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

static_assert(sizeof(RiffHeader) == 12, "the RIFF header is 12 file bytes");
static_assert(sizeof(FormatHeader) == 24, "the format header is 24 file bytes");

namespace wave {

constexpr uint16_t kFormatImaAdpcm = 17;
constexpr long kFormatChunkStart = 12;

// Where the sample data of a file lies: its first byte and its size, cut
// to what the file holds, beside the size its header declares (more in a
// file cut short).
struct DataChunk
{
    long start = 0;
    uint32_t size = 0;
    uint32_t declared = 0;
};

// Walks the chunks after the format chunk up to "data", taking the sample
// count of a "fact" chunk met on the way (when `factSamples` is given).
// Unknown chunks ("LIST" and others) are passed over. The file is left at
// the first sample byte; false when it ends before a "data" chunk.
bool FindData(FILE* file, const FormatHeader& format, DataChunk& data, int64_t* factSamples);

} // namespace wave
