#pragma once
// Writes RIFF WAVE sound files: the RIFF header, a format chunk, any
// chunks in between, then "data". 16-bit PCM and IMA ADPCM (format 17:
// blocks of a 4-byte state per channel, then 4-bit codes, low nibble first;
// stereo in turns of 4 bytes per channel) come ready made; `file` writes any
// header fields, hostile ones included.

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class WaveWriter
{
public:
    static constexpr uint16_t FORMAT_PCM = 1;
    static constexpr uint16_t FORMAT_IMA_ADPCM = 17;

    struct Format
    {
        uint16_t tag = FORMAT_PCM;
        uint16_t channels = 1;
        uint32_t rate = 22050;
        uint32_t byteRate = 44100;
        uint16_t blockAlign = 2;
        uint16_t bits = 16;
        // Format chunk bytes after the 16 standard ones.
        std::vector<uint8_t> extra;
    };

    struct Chunk
    {
        std::string id; // 4 characters
        std::vector<uint8_t> body; // an odd size gets its pad byte
    };

    // The header, the format chunk and `chunks` in order.
    static std::vector<uint8_t> file(const Format& format, const std::vector<Chunk>& chunks);

    // 16-bit PCM of interleaved `samples`; `before` lie between the format
    // and the data chunk (a "LIST" chunk, say).
    static std::vector<uint8_t> pcm16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples,
                                      const std::vector<Chunk>& before = {});

    // A "LIST" chunk of form "INFO" naming a song: its title ("INAM"),
    // artist ("IART") and album ("IPRD"), each a zero-terminated text; an
    // empty text is left out.
    static Chunk infoList(const std::string& title, const std::string& artist, const std::string& album);

    // IMA ADPCM of interleaved `samples` in blocks of `blockSize` bytes
    // (a multiple of 4, plus 8 per stereo group), with a "fact" chunk of the
    // frame count; the last block is padded with repeats of the last frame.
    static std::vector<uint8_t> imaAdpcm(uint32_t rate, uint16_t channels, uint16_t blockSize,
                                         const std::vector<int16_t>& samples);
    // Frames in one IMA ADPCM block.
    static int imaSamplesPerBlock(uint16_t channels, uint16_t blockSize);
};

} // namespace packkit
