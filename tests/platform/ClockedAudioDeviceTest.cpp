// The audio device of a fixed-time run: it mixes exactly the time its clock
// moved since it opened, never the wall clock's, and records what it mixes.

#include "platform/sound/ClockedAudioDevice.h"
#include "support/ScratchFolder.h"
#include "support/WaveSamples.h"

#include <AL/al.h>
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using platform::AudioDevice;
using platform::ClockedAudioDevice;

// The device's own clock (ALC_SOFT_device_clock), nanoseconds.
int64_t DeviceClock(ALCdevice* device)
{
    ALCint64SOFT nanoseconds = -1;
    alcGetInteger64vSOFT(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return nanoseconds;
}

uint32_t FieldAt(const std::string& bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    std::memcpy(&value, &bytes[at], size);
    return value;
}

// A clock read at 5 s (where the device opens), then moved a frame of
// 1/30 s at a time while a tone plays: each mix adds that frame's 1470
// samples and nothing more, even when real time runs on; the file holds
// them as 16-bit stereo at 44100 Hz, the tone heard.
TEST(ClockedAudioDevice, MixesTheClocksTimeSinceItOpenedAndRecordsIt)
{
    testsupport::ScratchFolder folder;
    AudioDevice* before = &AudioDevice::Current();
    int64_t microseconds = 5000000;
    {
        ClockedAudioDevice device([&] { return microseconds; });
        ASSERT_EQ(&AudioDevice::Current(), &device) << "the platform's device while it lives";
        std::string error;
        ASSERT_TRUE(device.record(folder.file("out.wav"), error)) << error;
        ALCdevice* output = AudioDevice::Current().Open();
        ASSERT_NE(output, nullptr);
        ALCcontext* context = alcCreateContext(output, device.ContextAttributes());
        ASSERT_NE(context, nullptr);
        alcMakeContextCurrent(context);
        const std::vector<int16_t> tone(4410, 16384);
        ALuint buffer = 0, source = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), ALsizei(tone.size() * 2), 44100);
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcePlay(source);
        ASSERT_EQ(alGetError(), AL_NO_ERROR);

        device.mixToNow();
        EXPECT_EQ(DeviceClock(output), 0) << "the clock has not moved since the opening";
        for (int frame = 1; frame <= 3; ++frame) {
            microseconds += 1000000 / 30 + 1;
            device.mixToNow();
            device.mixToNow();
            EXPECT_EQ(DeviceClock(output), int64_t(frame) * 1470 * 1000000000 / 44100) << frame;
        }

        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(output);
    }
    EXPECT_EQ(&AudioDevice::Current(), before) << "the device before it comes back";

    const std::string wave = folder.read("out.wav");
    ASSERT_EQ(wave.size(), 44u + 3 * 1470 * 4);
    EXPECT_EQ(wave.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(FieldAt(wave, 4, 4), wave.size() - 8);
    EXPECT_EQ(wave.compare(8, 8, "WAVEfmt "), 0);
    const struct
    {
        size_t at, size;
        uint32_t value;
        const char* field;
    } fields[] = {
        { 20, 2, 1, "PCM" },
        { 22, 2, 2, "channels" },
        { 24, 4, 44100, "rate" },
        { 28, 4, 44100 * 4, "bytes a second" },
        { 32, 2, 4, "bytes a frame" },
        { 34, 2, 16, "bits" },
        { 40, 4, 3 * 1470 * 4, "data bytes" },
    };
    for (const auto& f : fields)
        EXPECT_EQ(FieldAt(wave, f.at, f.size), f.value) << f.field;
    const std::vector<int16_t> samples = testsupport::WaveSamples(wave);
    ASSERT_EQ(samples.size(), 3u * 1470 * 2);
    double sum = 0.0;
    for (int16_t sample : samples)
        sum += double(sample) * sample;
    EXPECT_GT(std::sqrt(sum / double(samples.size())) / 32768.0, 0.2) << "the tone is in the file";
}

TEST(ClockedAudioDevice, AFileThatCannotBeWrittenIsRefused)
{
    ClockedAudioDevice device([] { return int64_t(0); });
    std::string error;
    EXPECT_FALSE(device.record("/nonexistent-folder/out.wav", error));
    EXPECT_NE(error.find("cannot write /nonexistent-folder/out.wav"), std::string::npos) << error;
}

} // namespace
