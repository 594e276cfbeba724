/*
 * Reads the headers of a WAVE file, refuses those it cannot play and passes the decoding to an
 * inner decoder chosen by the format tag. The inner decoder works on this object's open file and
 * format header, so this object must outlive it. Decode, GoTo and the size query only forward to
 * it while the decoder is valid.
 */
#include "IO/Audio/CSoundDecoderMSWAV.h"

#include "IO/Audio/CSoundDecoderMSADPCM.h"
#include "IO/Audio/CSoundDecoderPCM.h"

namespace {

// Rates outside these make no sense for the game's sounds, and a huge one
// would size the stream buffers from a hostile file.
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 192000;
constexpr uint32_t kMinFormatChunk = 16;

} // namespace

CSoundDecoderMSWAV::CSoundDecoderMSWAV(const char* fileName) : m_file(std::fopen(fileName ? fileName : "", "rb"))
{
    Open(fileName);
}

CSoundDecoderMSWAV::CSoundDecoderMSWAV(FILE* file, const char* name) : m_file(file)
{
    Open(name);
}

CSoundDecoderMSWAV::~CSoundDecoderMSWAV()
{
    // The inner decoder uses the file, so it goes before the file is closed.
    m_inner.reset();
    if (m_file)
        std::fclose(m_file);
}

void CSoundDecoderMSWAV::Open(const char* name)
{
    if (!m_file) {
        Refuse(name, "the file cannot be opened");
        return;
    }
    // Both structures are filled directly from the file, so the format chunk must follow the RIFF
    // header at once.
    if (std::fread(&m_riff, sizeof m_riff, 1, m_file) != 1 || std::fread(&m_format, sizeof m_format, 1, m_file) != 1) {
        Refuse(name, "the file is shorter than the WAVE headers");
        return;
    }
    // These checks must come before the inner decoder is made: the ADPCM one divides by the block
    // size and holds state for two channels.
    if (const char* problem = ProblemWithHeaders()) {
        Refuse(name, problem);
        return;
    }
    if (m_format.formatTag == wave::kFormatImaAdpcm)
        m_inner = std::make_unique<CSoundDecoderMSADPCM>(m_file, m_format, name);
    else
        m_inner = std::make_unique<CSoundDecoderPCM>(m_file, m_format, name);
}

const char* CSoundDecoderMSWAV::ProblemWithHeaders() const
{
    if (m_format.channels == 0 || m_format.channels > 2)
        return "only one or two channels are played";
    if (m_format.blockAlign == 0)
        return "the block size is 0";
    if (m_format.samplingRate < kMinRate || m_format.samplingRate > kMaxRate)
        return "the sampling rate is outside 1000 to 192000 Hz";
    if (m_format.chunkSize < kMinFormatChunk)
        return "the format chunk is shorter than 16 bytes";
    return nullptr;
}

int CSoundDecoderMSWAV::Decode(short* out, int samples, bool loop)
{
    // After refused headers there is no inner decoder, so validity is tested before the pointer is
    // used and the result is 0 frames.
    return IsValid() ? m_inner->Decode(out, samples, loop) : 0;
}

void CSoundDecoderMSWAV::GoTo(int position)
{
    if (IsValid())
        m_inner->GoTo(position);
}

int CSoundDecoderMSWAV::GetNumSamplesPerDecode(int samples)
{
    // Without a valid decoder the request comes back unchanged.
    return IsValid() ? m_inner->GetNumSamplesPerDecode(samples) : samples;
}
