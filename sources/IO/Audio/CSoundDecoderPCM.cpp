/*
 * Copies the bytes of the data chunk unchanged from the file to the output. m_read counts how much
 * of the chunk has been used, so Decode and GoTo must keep it in step with the file position.
 */
#include "IO/Audio/CSoundDecoderPCM.h"

#include <algorithm>

namespace {

// GetPCMSize returns the size as an int, so larger sizes are cut to its maximum.
constexpr uint32_t kMaxDataSize = 0x7FFFFFFF;

} // namespace

CSoundDecoderPCM::CSoundDecoderPCM(FILE* file, const FormatHeader& format, const char* name)
    : m_file(file), m_format(&format)
{
    // The player hands the bytes over as 16-bit samples of the stated
    // channels, so a frame must be exactly that wide.
    if (format.blockAlign != 2 * format.channels) {
        Refuse(name, "only 16-bit PCM is played (the block size is not 2 bytes per channel)");
        return;
    }
    if (!wave::FindData(file, format, m_data, nullptr)) {
        Refuse(name, "no \"data\" chunk");
        return;
    }
    NoteCut(name, m_data.declared, m_data.size);
    m_data.size = std::min(m_data.size, kMaxDataSize);
    if (m_data.size < format.blockAlign) {
        Refuse(name, "the data chunk holds no sample");
        return;
    }
    m_valid = true;
}

void CSoundDecoderPCM::GoTo(int)
{
    std::fseek(m_file, m_data.start, SEEK_SET);
    m_read = 0;
}

int CSoundDecoderPCM::Decode(short* out, int samples, bool loop)
{
    if (!m_valid || samples <= 0)
        return 0;
    const uint32_t blockAlign = m_format->blockAlign;
    // Near the end the request shrinks to what is left: with 4-byte blocks and 100 bytes
    // remaining, 64 samples ask for 256 bytes, read 100 and return 25.
    const uint64_t wanted = std::min<uint64_t>(static_cast<uint64_t>(samples) * blockAlign, m_data.size - m_read);
    const size_t got = std::fread(out, 1, static_cast<size_t>(wanted), m_file);
    // A short read counts as the end of the data, so HasMoreData turns false instead of promising
    // bytes the file did not give.
    m_read = got < wanted ? m_data.size : m_read + static_cast<uint32_t>(got);
    if (loop && m_read >= m_data.size)
        GoTo(0);
    return static_cast<int>(got / blockAlign);
}
