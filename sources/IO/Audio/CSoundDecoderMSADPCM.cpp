/*
 * Decodes block-based ADPCM to 16-bit samples, mono or interleaved stereo. The constructor checks
 * the block layout, finds the data and settles the sample counts. Decode turns a request into
 * whole blocks of bytes and feeds them in pieces to DecodeBytes, which keeps its place in the
 * block and stereo group between calls. Callers should size requests with GetNumSamplesPerDecode,
 * because Decode rounds down.
 */
#include "IO/Audio/CSoundDecoderMSADPCM.h"

#include <algorithm>

namespace {

constexpr int kMsStateSize = 4;
// Stereo data takes turns in groups of 4 bytes per channel.
constexpr int kStereoGroup = 8;
// The largest count whose size at 4 bytes per sample fits an int: 0x1FFFFFFF * 4 is 0x7FFFFFFC.
constexpr int64_t kMaxSamples = 0x1FFFFFFF;

} // namespace

CSoundDecoderMSADPCM::CSoundDecoderMSADPCM(FILE* file, const FormatHeader& format, const char* name)
    : m_file(file), m_format(&format), m_channels(format.channels), m_blockSize(format.blockAlign),
      m_headerBytes(kMsStateSize * format.channels)
{
    // The extra 1 is the sample held in the block header. A 256-byte mono block gives 252 * 2 + 1
    // = 505; a 512-byte stereo block gives 504 + 1 = 505 per channel, as each byte's two codes are
    // shared between two channels.
    m_samplesPerBlock = m_channels == 1 ? (m_blockSize - kMsStateSize) * 2 + 1 : m_blockSize - m_headerBytes + 1;
    if (const char* problem = ProblemWithBlocks()) {
        Refuse(name, problem);
        return;
    }
    m_factSamples = -1;
    if (!wave::FindData(file, format, m_data, &m_factSamples)) {
        Refuse(name, "no \"data\" chunk");
        return;
    }
    NoteCut(name, m_data.declared, m_data.size);
    // Only whole blocks count: 1000 bytes in 256-byte mono blocks make 3 blocks, or 1515 samples.
    const int64_t total =
        std::min<int64_t>(static_cast<int64_t>(m_data.size / m_blockSize) * m_samplesPerBlock, kMaxSamples);
    if (total <= 0) {
        Refuse(name, "the data chunk holds no whole block");
        return;
    }
    // A count of 0 (which encoders write when they did not count), one
    // beyond the blocks, or none means every block sample counts: a sound
    // whose data holds blocks is not made silent by its header.
    if (m_factSamples <= 0 || m_factSamples > total)
        m_factSamples = total;
    m_totalSamples = static_cast<int>(total);
    m_effectiveSamples = static_cast<int>(m_factSamples);
    m_pcmSize = static_cast<int>(m_factSamples * 4);
    m_valid = true;
}

const char* CSoundDecoderMSADPCM::ProblemWithBlocks() const
{
    if (m_samplesPerBlock <= 0)
        return "the block is too small for its channel headers";
    if (m_channels == 2 && (m_blockSize - m_headerBytes) % kStereoGroup != 0)
        return "stereo blocks must hold whole 8-byte groups";
    return nullptr;
}

void CSoundDecoderMSADPCM::GoTo(int)
{
    std::fseek(m_file, m_data.start, SEEK_SET);
    // The block and group positions go back with the file, so the next byte read is taken as the
    // start of a block header.
    m_read = 0;
    m_blockPosition = 0;
    m_groupPosition = 0;
}

int CSoundDecoderMSADPCM::GetNumSamplesPerDecode(int samples)
{
    if (!m_valid || samples <= 0)
        return samples;
    // With 505 samples per block, a request for 1000 becomes 2 blocks, or 1010.
    return (samples + m_samplesPerBlock - 1) / m_samplesPerBlock * m_samplesPerBlock;
}

int CSoundDecoderMSADPCM::Decode(short* out, int samples, bool loop)
{
    if (!m_valid || samples <= 0)
        return 0;
    // The division rounds down, so a request smaller than one block decodes nothing.
    const uint64_t wanted = static_cast<uint64_t>(samples / m_samplesPerBlock) * static_cast<uint64_t>(m_blockSize);
    // The read count never passes the data size, so this unsigned subtraction cannot wrap.
    uint64_t left = std::min<uint64_t>(wanted, m_data.size - m_read);
    int frames = 0;
    while (left > 0) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(left, kBufferSize));
        const size_t got = std::fread(m_buffer, 1, piece, m_file);
        DecodeBytes(m_buffer, static_cast<int>(got), out, frames);
        m_read += static_cast<uint32_t>(got);
        if (got < piece) {
            m_read = m_data.size; // the file ended early: no more data
            break;
        }
        left -= got;
    }
    m_endOfData = m_read >= m_data.size;
    if (loop && m_endOfData) {
        GoTo(0);
        // With a count of 2500 in 5 blocks of 505 and requests of 1010, the last call decodes 505
        // frames and is cut to 2500 % 1010 = 480. This relies on equal requests since the start; a
        // remainder of 0 needs no cut.
        if (const int tail = static_cast<int>(m_factSamples % samples))
            frames = std::min(frames, tail);
    }
    return frames;
}

void CSoundDecoderMSADPCM::DecodeBytes(const uint8_t* bytes, int count, short* out, int& frames)
{
    const int channels = m_channels;
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        // Header bytes are gathered one by one because a read piece may end in the middle of a
        // header.
        if (m_blockPosition < m_headerBytes) {
            m_blockHeader[m_blockPosition++] = byte;
            if (m_blockPosition == m_headerBytes)
                StartBlock(out, frames);
        } else if (channels == 1) {
            out[frames++] = AdpcmDecoder::DecodeNibble(m_states[0], byte & 15u);
            out[frames++] = AdpcmDecoder::DecodeNibble(m_states[0], byte >> 4);
            ++m_blockPosition;
        } else {
            // Byte k of a channel's 4 holds that channel's frames 2k and 2k+1
            // of the group.
            const int channel = m_groupPosition >> 2;
            // At group position 5 the channel is 1 and k is 1, so the two codes become the second
            // channel's samples of frames 2 and 3 of the group.
            short* group = out + 2 * (frames + 2 * (m_groupPosition & 3)) + channel;
            group[0] = AdpcmDecoder::DecodeNibble(m_states[channel], byte & 15u);
            group[2] = AdpcmDecoder::DecodeNibble(m_states[channel], byte >> 4);
            if (++m_groupPosition == kStereoGroup) {
                m_groupPosition = 0;
                // Eight bytes also make eight frames, 4 bytes of two codes per channel. The count
                // moves only once both channels are written.
                frames += kStereoGroup;
            }
            ++m_blockPosition;
        }
        if (m_blockPosition == m_blockSize)
            m_blockPosition = 0;
    }
}

// Replaces each channel's state with the one in the header, so no block depends on the block
// before it, and writes the predictors as the block's first frame.
void CSoundDecoderMSADPCM::StartBlock(short* out, int& frames)
{
    for (int channel = 0; channel < m_channels; ++channel) {
        m_states[channel] = AdpcmState::FromBytes(m_blockHeader + kMsStateSize * channel);
        out[frames * m_channels + channel] = m_states[channel].predictor;
    }
    ++frames;
    m_groupPosition = 0;
}
