#pragma once
// The data one sound's instances share: its OpenAL buffer names (and, for a
// sound held whole, the decoded bytes), rate and channel count. A static
// sound has one buffer filled at construction; a streamed sound has four
// that its instance fills as it plays.

#include <AL/al.h>

#include <memory>

// Flags of a sound-table row, kept with its data.
enum ESoundFlag : unsigned
{
    SOUND_STATIC = 0x1, // decoded whole into one buffer
    SOUND_STREAMED = 0x2, // decoded piece by piece into four queued buffers
    SOUND_SWAV = 0x20000, // raw ADPCM ".swav"
    SOUND_WAV = 0x40000, // RIFF ".wav"
    SOUND_PRELOAD = 0x100000, // data made by allocBuffers (no row has it)
    SOUND_KEEP_DATA = 0x200000, // data outlives the last instance (no row has it)
    SOUND_MUSIC = 0x400000, // music volume and the music rules
};

class CSoundData
{
public:
    static constexpr int kMaxBuffers = 4;

    // `bytes` (16-bit samples, `byteCount` bytes) passes to the object.
    CSoundData(unsigned flags, int soundId, int rate, int channels, std::unique_ptr<char[]> bytes, int byteCount);
    virtual ~CSoundData();
    CSoundData(const CSoundData&) = delete;
    CSoundData& operator=(const CSoundData&) = delete;

    // A plain alBufferData of 16-bit samples; the caller reads the error.
    static void UploadBufferData(ALuint buffer, ALenum format, const void* bytes, int byteCount, int rate);
    // AL_FORMAT_MONO16 for one channel, else AL_FORMAT_STEREO16.
    static ALenum FormatOf(int channels);

    unsigned GetFlags() const { return m_flags; }
    int GetSoundId() const { return m_soundId; }
    int GetRate() const { return m_rate; }
    int GetChannels() const { return m_channels; }
    int GetBufferCount() const { return m_bufferCount; }
    ALuint GetBuffer(int index) const { return m_buffers[index]; }

private:
    unsigned m_flags;
    int m_soundId;
    int m_rate;
    int m_channels;
    std::unique_ptr<char[]> m_bytes;
    int m_byteCount;
    ALuint m_buffers[kMaxBuffers] = {};
    int m_bufferCount = 0;
};
