/*
 * Puts sound files together from the inside out: a chunk's body is complete before its header goes
 * out, since the size comes first. pcm16() and imaAdpcm() fill in the format fields and hand their
 * chunks to file(), which wraps them. For IMA ADPCM one encoder per channel is carried from block
 * to block, so blocks are encoded in playing order, and within a block each channel's state goes
 * out before its codes.
 */
#include "packkit/WaveWriter.h"

#include "packkit/ByteWriter.h"
#include "packkit/ImaAdpcmEncoder.h"

#include <algorithm>

namespace packkit {

namespace {

void writeChunk(ByteWriter& out, const std::string& id, const std::vector<uint8_t>& body)
{
    out.raw(id).int32(static_cast<int32_t>(body.size())).raw(body);
    // Chunks start at even offsets. The pad byte is not counted in the size: a 3-byte body is
    // stored with size 3 and takes 4 bytes.
    if (body.size() & 1)
        out.int8(0);
}

std::vector<uint8_t> formatBody(const WaveWriter::Format& format)
{
    ByteWriter body;
    body.int16(static_cast<int16_t>(format.tag)).int16(static_cast<int16_t>(format.channels));
    body.int32(static_cast<int32_t>(format.rate)).int32(static_cast<int32_t>(format.byteRate));
    body.int16(static_cast<int16_t>(format.blockAlign)).int16(static_cast<int16_t>(format.bits));
    return body.raw(format.extra).bytes();
}

void writeInfoText(ByteWriter& out, const std::string& id, const std::string& text)
{
    // The zero is part of the body and so counts in the size: "ab" gives size 3 and then a pad
    // byte, "abc" gives size 4 and none.
    if (!text.empty())
        writeChunk(out, id, ByteWriter().raw(text).int8(0).bytes());
}

// Byte by byte into one block: songs of a minute hold millions of samples.
std::vector<uint8_t> littleEndian(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Unsigned, so that the shift brings in zeros: -2 is 0xFFFE and gives the bytes FE, FF.
        const uint16_t sample = static_cast<uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<uint8_t>(sample & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
    }
    return bytes;
}

// One channel's codes of a block, from frame `first` on.
std::vector<uint8_t> channelCodes(ImaAdpcmEncoder& encoder, const std::vector<int16_t>& frames, size_t channels,
                                  size_t channel, size_t first, size_t count)
{
    std::vector<uint8_t> codes;
    // The encoder follows the signal, so the frames go in one by one in rising order. Samples are
    // interleaved: with 2 channels, channel 1 of frame 5 is at index 11.
    for (size_t i = 0; i < count; ++i)
        codes.push_back(encoder.encode(frames[(first + i) * channels + channel]));
    return codes;
}

// The block of frames [first, first + perBlock); `frames` is padded already.
void imaBlock(ByteWriter& out, std::vector<ImaAdpcmEncoder>& encoders, const std::vector<int16_t>& frames, size_t first,
              size_t perBlock)
{
    const size_t channels = encoders.size();
    for (size_t channel = 0; channel < channels; ++channel) {
        // The block's first frame is kept in the state as the predictor, which is why the codes
        // start at first + 1 and number perBlock - 1. The state has to be written before
        // channelCodes() moves the encoder on.
        encoders[channel].setPredictor(frames[first * channels + channel]);
        uint8_t state[4];
        encoders[channel].writeState(state);
        out.raw(std::vector<uint8_t>(state, state + 4));
    }
    std::vector<std::vector<uint8_t>> codes;
    for (size_t channel = 0; channel < channels; ++channel)
        codes.push_back(channelCodes(encoders[channel], frames, channels, channel, first + 1, perBlock - 1));
    // Mono: two codes a byte. Stereo: 8 codes (4 bytes) of each channel in turn.
    // The block's codes go out as one field: a field a byte cost a song
    // eight times its bytes in field ends.
    const size_t run = channels == 1 ? codes[0].size() : 8;
    std::vector<uint8_t> bytes;
    bytes.reserve(channels * codes[0].size() / 2);
    // Relies on the codes per channel being a multiple of run. A stereo block of 40 bytes has 33
    // frames, so 32 codes per channel: 4 runs of 8, making 32 code bytes after the 8 bytes of
    // state.
    for (size_t start = 0; start < codes[0].size(); start += run) {
        for (size_t channel = 0; channel < channels; ++channel) {
            for (size_t i = start; i < start + run; i += 2)
                bytes.push_back(static_cast<uint8_t>(codes[channel][i] | (codes[channel][i + 1] << 4)));
        }
    }
    out.raw(bytes);
}

} // namespace

std::vector<uint8_t> WaveWriter::file(const Format& format, const std::vector<Chunk>& chunks)
{
    ByteWriter body;
    body.raw(std::string("WAVE"));
    writeChunk(body, "fmt ", formatBody(format));
    for (const Chunk& chunk : chunks)
        writeChunk(body, chunk.id, chunk.body);
    ByteWriter out;
    // The size covers "WAVE" and the chunks with their headers and pad bytes, but neither "RIFF"
    // nor the size field itself.
    out.raw(std::string("RIFF")).int32(static_cast<int32_t>(body.size()));
    return out.append(body).bytes();
}

std::vector<uint8_t> WaveWriter::pcm16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples,
                                       const std::vector<Chunk>& before)
{
    Format format;
    format.channels = channels;
    format.rate = rate;
    // Bytes per frame: stereo at 22050 Hz gives 4, and from that 88200 bytes per second. The tag
    // and the 16 bits are the defaults of Format.
    format.blockAlign = static_cast<uint16_t>(2 * channels);
    format.byteRate = rate * format.blockAlign;
    std::vector<Chunk> chunks = before;
    chunks.push_back({ "data", littleEndian(samples) });
    return file(format, chunks);
}

WaveWriter::Chunk WaveWriter::infoList(const std::string& title, const std::string& artist, const std::string& album)
{
    ByteWriter body;
    body.raw("INFO");
    writeInfoText(body, "INAM", title);
    writeInfoText(body, "IART", artist);
    writeInfoText(body, "IPRD", album);
    return { "LIST", body.bytes() };
}

int WaveWriter::imaSamplesPerBlock(uint16_t channels, uint16_t blockSize)
{
    // The + 1 is the frame held in the state. Mono fits two frames in a code byte: 256 bytes give
    // 252 * 2 + 1 = 505. In stereo a frame's two codes fill one byte: 256 - 8 + 1 = 249.
    return channels == 1 ? (blockSize - 4) * 2 + 1 : blockSize - 4 * channels + 1;
}

std::vector<uint8_t> WaveWriter::imaAdpcm(uint32_t rate, uint16_t channels, uint16_t blockSize,
                                          const std::vector<int16_t>& samples)
{
    const size_t perBlock = static_cast<size_t>(imaSamplesPerBlock(channels, blockSize));
    // Samples that do not fill a whole frame are dropped here, and the block count is rounded up:
    // 600 mono frames at 505 per block give 2 blocks, so 410 frames are padded. No samples give no
    // blocks and an empty data chunk.
    const size_t frameCount = samples.size() / channels;
    const size_t blocks = (frameCount + perBlock - 1) / perBlock;
    std::vector<int16_t> frames(samples.begin(), samples.begin() + static_cast<long>(frameCount * channels));
    for (size_t i = frameCount; i < blocks * perBlock; ++i) {
        for (size_t channel = 0; channel < channels; ++channel)
            frames.push_back(frameCount ? frames[(frameCount - 1) * channels + channel] : 0);
    }

    std::vector<ImaAdpcmEncoder> encoders(channels);
    ByteWriter data;
    for (size_t block = 0; block < blocks; ++block)
        imaBlock(data, encoders, frames, block * perBlock, perBlock);

    Format format;
    format.tag = FORMAT_IMA_ADPCM;
    format.channels = channels;
    format.rate = rate;
    format.blockAlign = blockSize;
    format.bits = 4;
    // Multiplied before dividing to keep the precision: 22050 Hz mono in 256-byte blocks gives
    // 5644800 / 505 = 11177 bytes per second.
    format.byteRate = static_cast<uint32_t>(rate * blockSize / perBlock);
    // cbSize 2, then the frames per block.
    format.extra = ByteWriter().int16(2).int16(static_cast<int16_t>(perBlock)).bytes();
    // The count before padding, from which a reader can tell where the sound ends inside the last
    // block.
    const std::vector<uint8_t> fact = ByteWriter().int32(static_cast<int32_t>(frameCount)).bytes();
    return file(format, { { "fact", fact }, { "data", data.bytes() } });
}

} // namespace packkit
