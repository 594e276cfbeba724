/*
 * Turns a mono ADPCM file into interleaved stereo frames. Open checks the length and moves past
 * the header; the first Decode then loads the initial state and continues from the file position.
 * Rewinding only moves the file and drops the state, which the next Decode reads again.
 */
#include "IO/Audio/CSoundDecoderADPCM.h"

#include <algorithm>

namespace {

constexpr long kStateSize = 4;

// The mono sample as both sides of a stereo frame; the next frame's index.
int PutFrame(short* out, int frame, short sample)
{
    out[2 * frame] = sample;
    out[2 * frame + 1] = sample;
    return frame + 1;
}

} // namespace

CSoundDecoderADPCM::CSoundDecoderADPCM(const char* fileName) : m_file(std::fopen(fileName ? fileName : "", "rb"))
{
    Open(fileName);
}

CSoundDecoderADPCM::CSoundDecoderADPCM(FILE* file, const char* name) : m_file(file)
{
    Open(name);
}

CSoundDecoderADPCM::~CSoundDecoderADPCM()
{
    if (m_file)
        std::fclose(m_file);
}

void CSoundDecoderADPCM::Open(const char* name)
{
    if (!m_file) {
        Refuse(name, "the file cannot be opened");
        return;
    }
    std::fseek(m_file, 0, SEEK_END);
    if (std::ftell(m_file) < kHeaderSize + kStateSize) {
        Refuse(name, "the file is shorter than its header and initial state");
        return;
    }
    m_valid = true;
    GoTo(0);
}

void CSoundDecoderADPCM::GoTo(int)
{
    if (m_file)
        std::fseek(m_file, kHeaderSize, SEEK_SET);
    // The state must be read again from the file, since the first codes are differences from the
    // initial predictor and step index, not from where decoding ended.
    m_hasState = false;
}

bool CSoundDecoderADPCM::ReadState()
{
    uint8_t bytes[kStateSize];
    if (std::fread(bytes, 1, sizeof bytes, m_file) != sizeof bytes)
        return false;
    m_state = AdpcmState::FromBytes(bytes);
    m_hasState = true;
    return true;
}

int CSoundDecoderADPCM::Decode(short* out, int samples, bool loop)
{
    if (!m_valid || samples <= 0 || (!m_hasState && !ReadState()))
        return 0;
    int frames = 0;
    // A byte gives two frames, so a request for 10000 needs 5000 bytes, read as 4096 and 904, and
    // fills 20000 shorts. An odd request is rounded down.
    for (int wanted = samples / 2; wanted > 0;) {
        const int piece = std::min(wanted, kBufferSize);
        const int got = static_cast<int>(std::fread(m_buffer, 1, static_cast<size_t>(piece), m_file));
        for (int i = 0; i < got; ++i) {
            // Each DecodeNibble call changes the state the next one uses, so the low half must be
            // decoded before the high half.
            frames = PutFrame(out, frames, AdpcmDecoder::DecodeNibble(m_state, m_buffer[i] & 15u));
            frames = PutFrame(out, frames, AdpcmDecoder::DecodeNibble(m_state, m_buffer[i] >> 4));
        }
        if (got < piece)
            break;
        wanted -= got;
    }
    if (loop && frames < samples)
        GoTo(0);
    return frames;
}
