#pragma once
// The IMA ADPCM part of a WAVE file (format 17). Each block starts with a
// 4-byte ADPCM state per channel whose predictor is also the block's first
// sample, then 4-bit samples, low nibble first; stereo data takes turns in
// groups of 4 bytes, first channel then second. Requests are served in
// whole blocks, read through a fixed 4096-byte buffer in pieces that need
// not hold whole blocks. Made only by CSoundDecoderMSWAV, over its open
// file and headers.

#include "IO/Audio/AdpcmDecoder.h"
#include "IO/Audio/ISoundDecoder.h"
#include "IO/Audio/WaveFormat.h"

#include <cstdint>
#include <cstdio>

class CSoundDecoderMSADPCM : public ISoundDecoder
{
public:
    static constexpr int kBufferSize = 4096;

    // The format header is CSoundDecoderMSWAV's and must outlive this decoder.
    CSoundDecoderMSADPCM(FILE* file, const FormatHeader& format, const char* name);

    // Decodes (samples / samples per block) whole blocks. With loop, the
    // end of the data goes back to the start and the result is cut to the
    // "fact" count modulo the request, so the last block's padding is not
    // played.
    int Decode(short* out, int samples, bool loop) override;
    void GoTo(int position) override;
    // Rounded up to whole blocks.
    int GetNumSamplesPerDecode(int samples) override;
    int GetSamplingRate() const override { return static_cast<int>(m_format->samplingRate); }
    int GetSampleFormat() const override { return m_format->bitsPerSample; }
    int GetChannel() const override { return m_format->channels; }
    int GetPCMSize() const override { return m_pcmSize; }
    int GetNbEffectiveSamples() const override { return m_effectiveSamples; }
    int GetTotalSamples() const override { return m_totalSamples; }
    bool HasMoreData() const override { return !m_endOfData; }
    bool IsValid() const override { return m_valid; }

private:
    // Why the block layout cannot be decoded, or null.
    const char* ProblemWithBlocks() const;
    // Decodes bytes of the data, continuing the block in progress; `frames`
    // counts the frames written to `out`.
    void DecodeBytes(const uint8_t* bytes, int count, short* out, int& frames);
    void StartBlock(short* out, int& frames);

    AdpcmState m_states[2];
    FILE* m_file;
    const FormatHeader* m_format;
    wave::DataChunk m_data;
    int m_channels;
    int m_blockSize;
    int m_headerBytes; // 4 per channel
    int m_samplesPerBlock = 0;
    int m_pcmSize = 0;
    int m_effectiveSamples = 0;
    int m_totalSamples = 0;
    int64_t m_factSamples = 0;
    uint32_t m_read = 0;
    int m_blockPosition = 0; // bytes of the current block consumed
    int m_groupPosition = 0; // byte within the current 8-byte stereo group
    bool m_endOfData = false;
    bool m_valid = false;
    uint8_t m_blockHeader[8];
    uint8_t m_buffer[kBufferSize];
};
