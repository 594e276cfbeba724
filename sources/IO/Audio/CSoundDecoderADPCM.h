#pragma once
// Decoder of ".swav" files: a 40-byte header (not interpreted; the sound is
// always played at 22050 Hz), the 4-byte initial ADPCM state, then 4-bit
// mono samples, two to a byte, low nibble first. The output is stereo: each
// sample is written as the left and the right sample of one frame. Reads go
// through a fixed 4096-byte buffer, in as many pieces as a request needs.

#include "IO/Audio/AdpcmDecoder.h"
#include "IO/Audio/ISoundDecoder.h"

#include <cstdint>
#include <cstdio>

class CSoundDecoderADPCM : public ISoundDecoder
{
public:
    static constexpr long kHeaderSize = 40;
    static constexpr int kBufferSize = 4096;

    // Opens the file by name ("rb"), relative to the working folder.
    explicit CSoundDecoderADPCM(const char* fileName);
    // Takes over an open file, closed with the decoder; `name` names it in
    // errors.
    CSoundDecoderADPCM(FILE* file, const char* name);
    ~CSoundDecoderADPCM() override;
    CSoundDecoderADPCM(const CSoundDecoderADPCM&) = delete;
    CSoundDecoderADPCM& operator=(const CSoundDecoderADPCM&) = delete;

    // Produces two frames per byte; the first call after construction or
    // GoTo reads the initial state first. With loop, a short result goes
    // back to the start (the missing frames are not filled in).
    int Decode(short* out, int samples, bool loop) override;
    void GoTo(int position) override;
    bool IsValid() const override { return m_valid; }

private:
    void Open(const char* name);
    bool ReadState();

    FILE* m_file = nullptr;
    AdpcmState m_state;
    bool m_hasState = false;
    bool m_valid = false;
    uint8_t m_buffer[kBufferSize];
};
