#pragma once
// The 16-bit PCM part of a WAVE file: the sample bytes go to the output as
// they are. The "data" chunk is found by walking the chunks after the
// format chunk, so a "LIST" or other chunk before it is passed over. Made
// only by CSoundDecoderMSWAV, over its open file and headers.

#include "IO/Audio/ISoundDecoder.h"
#include "IO/Audio/WaveFormat.h"

#include <cstdio>

class CSoundDecoderPCM : public ISoundDecoder
{
public:
    // The format header is CSoundDecoderMSWAV's and must outlive this decoder.
    CSoundDecoderPCM(FILE* file, const FormatHeader& format, const char* name);

    int Decode(short* out, int samples, bool loop) override;
    void GoTo(int position) override;
    int GetSamplingRate() const override { return static_cast<int>(m_format->samplingRate); }
    int GetSampleFormat() const override { return m_format->bitsPerSample; }
    int GetChannel() const override { return m_format->channels; }
    int GetPCMSize() const override { return static_cast<int>(m_data.size); }
    int GetNbEffectiveSamples() const override { return static_cast<int>(m_data.size / m_format->blockAlign); }
    int GetTotalSamples() const override { return GetNbEffectiveSamples(); }
    bool HasMoreData() const override { return m_read < m_data.size; }
    bool IsValid() const override { return m_valid; }

private:
    FILE* m_file;
    const FormatHeader* m_format;
    wave::DataChunk m_data;
    uint32_t m_read = 0;
    bool m_valid = false;
};
