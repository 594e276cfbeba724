#pragma once
// The audio device of a run whose clocks go by its frames (--fixed-time): an
// OpenAL Soft loopback device that mixes only when the program asks, so that
// the sound follows the game's clock instead of the wall clock. Each frame
// the program mixes the samples from the device's opening up to the clock's
// reading, no more and no fewer, so the device's own clock
// (ALC_SOFT_device_clock) reads the game's time since the opening however
// fast the machine runs; what it mixes goes to a WAV file (16-bit stereo)
// when one is named. While it lives it is the platform's audio device.
//
// Other outputs (the music players' songs) sound in the same mix: each has a
// loopback device of its own beside the sound engine's, whose samples are
// added to the engine's, and is fed on the mixing thread before each piece,
// so that it keeps to the same clock and never runs dry.

#include "platform/sound/AudioDevice.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class ClockedAudioDevice : public AudioDevice
{
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;

    // `microseconds` reads the game's clock.
    explicit ClockedAudioDevice(std::function<int64_t()> microseconds);
    ~ClockedAudioDevice() override;
    ClockedAudioDevice(const ClockedAudioDevice&) = delete;
    ClockedAudioDevice& operator=(const ClockedAudioDevice&) = delete;

    // Opens a loopback device (one at a time); its clock starts at the
    // game clock's reading.
    ALCdevice* Open() override;
    const ALCint* ContextAttributes() const override;

    // From now on what is mixed goes to the WAV file at `path`, which is
    // written afresh; false (and a message in error) when it cannot be.
    bool record(const std::string& path, std::string& error);
    // Mixes the samples from the last mix up to the clock's reading; nothing
    // before the device opens.
    void mixToNow();

    // The clocked device installed as the platform's, if any.
    static ClockedAudioDevice* Installed();
    // A loopback device of the same format (ContextAttributes) mixed beside
    // the sound engine's from now on; `feed` runs before each piece is mixed
    // and must neither open nor close devices. Null when none opens.
    ALCdevice* OpenBeside(std::function<void()> feed);
    // Mixes the device no more, and closes it. Each device opened beside
    // this one is closed before it goes.
    void CloseBeside(ALCdevice* device);

private:
    // Adds the pieces of the devices beside the engine's to m_mixed.
    void mixBeside(int frames);
    void write(const std::vector<float>& samples);
    // The RIFF and format headers and the data chunk's head for that many
    // bytes of samples.
    void writeHeader(uint32_t dataBytes);
    void finishFile();

    std::function<int64_t()> m_microseconds;
    AudioDevice* m_previous;
    ALCdevice* m_device = nullptr;
    int64_t m_openedUs = 0;
    int64_t m_framesMixed = 0;
    std::vector<float> m_mixed;
    std::vector<std::pair<ALCdevice*, std::function<void()>>> m_beside;
    std::vector<float> m_besideMixed;
    std::vector<int16_t> m_written;
    std::FILE* m_file = nullptr;
    std::string m_path;
    uint32_t m_dataBytes = 0;
};

} // namespace platform
