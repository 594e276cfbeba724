#pragma once
// Decoder of RIFF WAVE files (".wav"): reads the RIFF and format headers,
// checks them, and hands the file to the decoder of its format (IMA ADPCM
// for format 17, 16-bit PCM for any other), to which every operation is
// forwarded. A refused or unopened file answers 0 to every query.

#include "IO/Audio/ISoundDecoder.h"
#include "IO/Audio/WaveFormat.h"

#include <cstdio>
#include <memory>

class CSoundDecoderMSWAV : public ISoundDecoder
{
public:
    // Opens the file by name ("rb"), relative to the working folder.
    explicit CSoundDecoderMSWAV(const char* fileName);
    // Takes over an open file, closed with the decoder; `name` names it in
    // errors.
    CSoundDecoderMSWAV(FILE* file, const char* name);
    ~CSoundDecoderMSWAV() override;
    CSoundDecoderMSWAV(const CSoundDecoderMSWAV&) = delete;
    CSoundDecoderMSWAV& operator=(const CSoundDecoderMSWAV&) = delete;

    int Decode(short* out, int samples, bool loop) override;
    void GoTo(int position) override;
    int GetNumSamplesPerDecode(int samples) override;
    int GetSamplingRate() const override { return Ask(&ISoundDecoder::GetSamplingRate); }
    int GetSampleFormat() const override { return Ask(&ISoundDecoder::GetSampleFormat); }
    int GetChannel() const override { return Ask(&ISoundDecoder::GetChannel); }
    int GetPCMSize() const override { return Ask(&ISoundDecoder::GetPCMSize); }
    int GetNbEffectiveSamples() const override { return Ask(&ISoundDecoder::GetNbEffectiveSamples); }
    int GetTotalSamples() const override { return Ask(&ISoundDecoder::GetTotalSamples); }
    bool HasMoreData() const override { return Ask(&ISoundDecoder::HasMoreData); }
    bool IsValid() const override { return m_inner && m_inner->IsValid(); }

private:
    // The inner decoder's answer; 0 or false without a valid one.
    template <class Result>
    Result Ask(Result (ISoundDecoder::*query)() const) const
    {
        return IsValid() ? (m_inner.get()->*query)() : Result();
    }

    void Open(const char* name);
    // Why the headers cannot be decoded, or null.
    const char* ProblemWithHeaders() const;

    std::unique_ptr<ISoundDecoder> m_inner;
    FILE* m_file = nullptr;
    RiffHeader m_riff{};
    FormatHeader m_format{};
};
