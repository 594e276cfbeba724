#pragma once
// An instance that decodes its file piece by piece and keeps an OpenAL
// buffer queue fed. Four staging buffers each take four decode steps of
// about 200 ms; one step is decoded per update, and the rest of a buffer
// only when OpenAL has played one. A queue that ran dry (a long frame) is
// restarted behind three short blocks of silence. The source itself never
// loops: looping is the decoder going back to the start.

#include "IO/Audio/CSound.h"

#include <memory>

class ISoundDecoder;

class StreamingSound : public CSound
{
public:
    static constexpr int kBuffers = 4;
    static constexpr int kStepsPerBuffer = 4;
    static constexpr int kSilenceBytes = 2048;

    enum StreamFlag
    {
        STREAM_LOOP = 1,
        STREAM_START_PENDING = 2, // play the source when the countdown runs out
        STREAM_REFILL_PENDING = 4, // the queue ran dry
    };

    // Opens the sound's registry file with the decoder of its format.
    explicit StreamingSound(CSoundData* data);
    ~StreamingSound() override;

    // From the start of the file: the four buffers are filled and queued.
    void Play(bool loop, float volume, int fadeInMs) override;
    void Update(int ms) override;

    // False when the file could not be opened or was refused: nothing plays.
    bool HasDecoder() const;
    int GetSamplesPerStep() const { return m_samplesPerStep; }

    // Queues `byteCount` bytes as the sound's buffer `index`, or with index
    // -1 in a processed buffer taken off the queue (which also starts a
    // stopped source that has buffers queued).
    void QueueStreamBuffer(const char* bytes, int index, int byteCount);

private:
    void SaturateBuffersAndFlush();
    void SaturateAndFlushLite();
    void DecodeStep();
    // Decodes the current staging buffer to its four steps.
    void CompleteStagingBuffer();
    // Queues the current staging buffer and moves to the next.
    void FlushStagingBuffer(int index);
    void DetachBuffers();
    // The status-0 part of Update; false when the update ends there.
    bool UpdatePlaying(int ms);
    void Refill();

    std::unique_ptr<ISoundDecoder> m_decoder;
    int m_channels;
    int m_stagingSize = 0;
    std::unique_ptr<char[]> m_staging[kBuffers];
    int m_current = 0;
    int m_samplesPerStep = 0;
    int m_stepsDone = 0;
    int m_samples = 0;
    unsigned m_streamFlags = 0;
    int m_startCountdown = 0;
};
