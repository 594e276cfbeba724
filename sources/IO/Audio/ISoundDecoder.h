#pragma once
// A sound file turned into interleaved 16-bit signed samples on request, a
// number of samples (frames: one sample per channel) at a time, with a way
// back to the start so that streamed sounds loop. Decoders read the file
// through stdio. A file that cannot be opened, or whose header is refused
// (the reason is logged), gives a decoder that produces nothing.

#include <cstdint>

class ISoundDecoder
{
public:
    virtual ~ISoundDecoder() = default;

    // Writes at most `samples` frames into `out` (room for that many frames
    // of the output's channels); returns the frames written. With `loop`,
    // reaching the end goes back to the start for the next call.
    virtual int Decode(short* out, int samples, bool loop) = 0;
    // Back to the first sample; the argument is not used.
    virtual void GoTo(int position) = 0;
    // A request of `samples` adjusted to the decoder's granularity.
    virtual int GetNumSamplesPerDecode(int samples) { return samples; }
    virtual int GetSamplingRate() const { return -1; }
    // Bits per sample in the file.
    virtual int GetSampleFormat() const { return -1; }
    virtual int GetChannel() const { return -1; }
    // Bytes of decoded data.
    virtual int GetPCMSize() const { return -1; }
    // Frames without the padding of the last block.
    virtual int GetNbEffectiveSamples() const { return -1; }
    // Frames a decode of the whole file writes.
    virtual int GetTotalSamples() const { return -1; }
    virtual bool HasMoreData() const { return false; }
    // False when the file could not be opened or was refused.
    virtual bool IsValid() const = 0;

protected:
    // Logs why the sound file `name` gives no samples; returns false.
    static bool Refuse(const char* name, const char* reason);
    // Logs that the data chunk of the sound file `name` declares more bytes
    // than the file holds, when it does: the part the file holds plays.
    static void NoteCut(const char* name, uint32_t declared, uint32_t present);
};
