/*
 * Walks a WAVE file from chunk to chunk, computing each position from the previous chunk's size,
 * so FindData works from whatever file position the caller left.
 */
#include "IO/Audio/WaveFormat.h"

#include <algorithm>
#include <cstring>

namespace wave {

namespace {

struct ChunkHeader
{
    char id[4];
    uint32_t size;
};

long FileEnd(FILE* file)
{
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end;
}

// RIFF chunks start on even offsets: an odd-sized body has a pad byte.
long NextChunk(long body, uint32_t size)
{
    return body + static_cast<long>(size) + static_cast<long>(size & 1);
}

} // namespace

bool FindData(FILE* file, const FormatHeader& format, DataChunk& data, int64_t* factSamples)
{
    const long end = FileEnd(file);
    // A 16-byte format body starts at 20, so the walk begins at 36.
    long position = NextChunk(kFormatChunkStart + 8, format.chunkSize);
    ChunkHeader chunk;
    // A position that wrapped negative ends the walk, as does a header that no longer fits whole.
    while (position >= 0 && position + 8 <= end && std::fseek(file, position, SEEK_SET) == 0 &&
           std::fread(&chunk, sizeof chunk, 1, file) == 1) {
        const long body = position + 8;
        if (std::memcmp(chunk.id, "data", 4) == 0) {
            data.start = body;
            // With 1000 bytes in the file, a body at 44 that declares 2000 gets size 956.
            data.size = static_cast<uint32_t>(std::min<int64_t>(chunk.size, end - body));
            data.declared = chunk.size;
            return true;
        }
        int32_t samples = 0;
        if (factSamples && std::memcmp(chunk.id, "fact", 4) == 0 && chunk.size >= 4 &&
            std::fread(&samples, sizeof samples, 1, file) == 1)
            *factSamples = samples;
        position = NextChunk(body, chunk.size);
    }
    return false;
}

} // namespace wave
