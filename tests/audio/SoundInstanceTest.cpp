// Sound instances and the OpenAL source pool, mixed on the loopback device.
#include "IO/Audio/ALSourcesPool.h"
#include "IO/Audio/CSoundData.h"
#include "IO/Audio/StaticSound.h"
#include "IO/Audio/StreamingSound.h"
#include "support/SoundFixture.h"
#include "support/SoundSamples.h"
#include "packkit/SwavWriter.h"

#include <AL/al.h>

#include <cstring>

namespace {

using soundtest::SoundFixture;

// Drives single sound instances on real OpenAL sources and checks their status, their source's
// parameters and the audio that the loopback device mixes. Render moves the audio on and Update
// moves the instance's status, so most tests alternate the two, and some leave one out to provoke
// a late update. Sources come from the shared pool behind g_pALSourcesPool and go back to it when
// an instance is destroyed. Instances hold a plain pointer to their CSoundData, so the data is
// declared first and outlives them.
class SoundInstance : public SoundFixture
{
protected:
    // Whole-buffer data of a mono tone of `frames` at 22050 Hz.
    std::unique_ptr<CSoundData> StaticData(int frames)
    {
        const std::vector<int16_t> tone = soundtest::Tone(frames);
        // The data object takes over this byte array, so the tone is copied out of its vector.
        // Sizes are in bytes: 2205 samples make 4410.
        auto bytes = std::make_unique<char[]>(tone.size() * 2);
        std::memcpy(bytes.get(), tone.data(), tone.size() * 2);
        return std::make_unique<CSoundData>(SOUND_STATIC | SOUND_WAV, 0, 22050, 1, std::move(bytes),
                                            static_cast<int>(tone.size() * 2));
    }

    static float Gain(const CSound& sound)
    {
        // OpenAL leaves the value untouched when a query fails, and no gain is negative, so -1
        // shows up as a failure in any comparison.
        ALfloat gain = -1.0f;
        alGetSourcef(sound.GetSource(), AL_GAIN, &gain);
        return gain;
    }

    static ALint SourceInt(const CSound& sound, ALenum parameter)
    {
        ALint value = -1;
        alGetSourcei(sound.GetSource(), parameter, &value);
        return value;
    }

    static int SlotOf(const CSound& sound)
    {
        // Finds the slot by comparing source names, as the instance itself is asked just for its
        // source. -1 means that the pool does not hold it.
        for (int slot = 0; slot < ALSourcesPool::kCapacity; ++slot) {
            if (g_pALSourcesPool->GetSource(slot) == sound.GetSource())
                return slot;
        }
        return -1;
    }

    static void Update(CSound& sound, int updates = 1)
    {
        // Advances the instance's clock alone. The loopback device moves when it is rendered, so
        // no audio plays during these updates.
        for (int i = 0; i < updates; ++i)
            sound.Update(kStepMs);
    }

    // Static because the end callback gets no argument that could lead it to a fixture. The value
    // outlives a test, so each user sets it to 0 first.
    static int s_ends;
    static void CountEnd() { ++s_ends; }
};

int SoundInstance::s_ends = 0;

TEST_F(SoundInstance, ThePoolMakesTheLast20SourcesOnFirstUseAndTracksItsMarks)
{
    Start();
    ASSERT_NE(g_pALSourcesPool, nullptr);
    // Slots 0 to 29 have their sources from the start; the slots from 30 on get one when first
    // taken.
    EXPECT_EQ(g_pALSourcesPool->GetSlotState(29), ALSourcesPool::SLOT_FREE);
    EXPECT_EQ(g_pALSourcesPool->GetSlotState(30), ALSourcesPool::SLOT_NOT_MADE);
    const std::unique_ptr<CSoundData> data = StaticData(2205);
    std::vector<std::unique_ptr<CSound>> sounds;
    for (int i = 0; i < 30; ++i)
        sounds.push_back(std::make_unique<StaticSound>(data.get()));
    // The cursor is the lowest free slot: with 0 to 29 taken it stands at 30.
    EXPECT_EQ(g_pALSourcesPool->GetCursor(), 30);
    sounds.push_back(std::make_unique<StaticSound>(data.get()));
    EXPECT_EQ(SlotOf(*sounds.back()), 30) << "the 31st instance makes slot 30";
    EXPECT_NE(sounds.back()->GetSource(), 0u);
    // The mark is the highest slot in use, an index and not a count, so 31 instances give 30.
    EXPECT_EQ(g_pALSourcesPool->GetHighWaterMark(), 30);
    while (sounds.size() < 50)
        sounds.push_back(std::make_unique<StaticSound>(data.get()));
    // Equal to the capacity: no slot is free.
    EXPECT_EQ(g_pALSourcesPool->GetCursor(), 50);

    // The 51st gets no source: it stays silent and still passes through to ready.
    StaticSound extra(data.get());
    // 0 is no valid OpenAL source name, so it marks an instance without a source.
    EXPECT_EQ(extra.GetSource(), 0u);
    extra.Play(false, 1.0f, 0);
    // With no source there is no playback to wait for; four updates have to bring the status back
    // to ready, or callers would hold the instance for ever.
    for (int i = 0; i < 4 && extra.GetStatus() != CSound::STATUS_READY; ++i)
        Update(extra);
    EXPECT_EQ(extra.GetStatus(), CSound::STATUS_READY);

    // Giving back: the mark drops to the highest slot still in use, the
    // cursor to the lowest slot given back; sources stay made.
    sounds[47].reset();
    EXPECT_EQ(g_pALSourcesPool->GetCursor(), 47);
    // Slot 49 is still taken, so giving back 47 moves the cursor and leaves the mark alone.
    EXPECT_EQ(g_pALSourcesPool->GetHighWaterMark(), 49);
    sounds[49].reset();
    EXPECT_EQ(g_pALSourcesPool->GetHighWaterMark(), 48);
    sounds[48].reset();
    // Slot 47 is free already, so the mark passes over it and comes to rest at 46.
    EXPECT_EQ(g_pALSourcesPool->GetHighWaterMark(), 46);
    sounds[10].reset();
    EXPECT_EQ(g_pALSourcesPool->GetCursor(), 10);
    EXPECT_EQ(g_pALSourcesPool->GetSlotState(49), ALSourcesPool::SLOT_FREE);
    const StaticSound again(data.get());
    EXPECT_EQ(SlotOf(again), 10);
    // Slots 11 to 46 are still taken, so after 10 is filled the cursor runs on to 47.
    EXPECT_EQ(g_pALSourcesPool->GetCursor(), 47);
    sounds.clear();
}

TEST_F(SoundInstance, AFadeOutKeepsPlayingThenStopsAndIsReadyThreeUpdatesLater)
{
    Start();
    const std::unique_ptr<CSoundData> data = StaticData(22050);
    StaticSound sound(data.get());
    sound.SetEndCallback(CountEnd);
    s_ends = 0;
    sound.Play(true, 0.5f, 0);
    Render(100);
    // The fade is counted in update time: 15 updates make 495 ms, still short of 500, and the 16th
    // makes 528, which stops the source.
    sound.Stop(500);
    std::vector<int> statuses;
    std::vector<float> gains;
    for (int update = 0; update < 20; ++update) {
        Render(testsupport::LoopbackAudioDevice::kFramesPerStep);
        Update(sound);
        statuses.push_back(sound.GetStatus());
        gains.push_back(Gain(sound));
    }
    // 500 ms of 33 ms steps: playing for 15 updates, stopped at the 16th,
    // ready three updates after.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), CSound::STATUS_PLAYING), 15);
    EXPECT_EQ(statuses[15], CSound::STATUS_STOPPING);
    EXPECT_EQ(statuses[17], CSound::STATUS_STOPPING);
    EXPECT_EQ(statuses[18], CSound::STATUS_READY);
    EXPECT_EQ(s_ends, 1);
    // The gain falls in proportion to the time left: after one update 0.5 * 467 / 500 = 0.467,
    // after ten 0.5 * 170 / 500 = 0.17.
    EXPECT_FLOAT_EQ(gains[0], 0.5f * (500 - 33) / 500.0f);
    EXPECT_FLOAT_EQ(gains[9], 0.5f * (500 - 330) / 500.0f);
    // Further updates of a ready instance must not report the end a second time.
    Update(sound, 5);
    EXPECT_EQ(s_ends, 1) << "one end callback";
}

// A held sound's instance waits ready for its first play; a stop of every
// sound (a state change) must not leave it stopping for ever, as its source
// never played.
TEST_F(SoundInstance, AReadyInstanceStoppedStaysReadyWithoutAnEnd)
{
    Start();
    const std::unique_ptr<CSoundData> data = StaticData(22050);
    // Covers the immediate stop and the fading one.
    for (int fadeMs : { 0, 500 }) {
        StaticSound sound(data.get());
        sound.SetEndCallback(CountEnd);
        s_ends = 0;
        sound.Stop(fadeMs);
        // 20 updates are 660 ms, longer than the 500 ms fade, so a fade wrongly begun would have
        // run out and shown itself.
        Update(sound, 20);
        EXPECT_EQ(sound.GetStatus(), CSound::STATUS_READY) << fadeMs;
        EXPECT_EQ(s_ends, 0) << fadeMs;
        // The ignored stop must leave nothing pending that would silence the next play.
        sound.Play(false, 0.5f, 0);
        EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(2000)), 0.01) << fadeMs;
    }
}

TEST_F(SoundInstance, AFadeInRisesStepByStepToTheVolume)
{
    Start();
    const std::unique_ptr<CSoundData> data = StaticData(22050);
    StaticSound sound(data.get());
    sound.Play(true, 0.5f, 330);
    // The fade starts as if 1 ms had passed, not at zero, which is where the 1 in the formula
    // below comes from.
    EXPECT_FLOAT_EQ(Gain(sound), 0.5f / 330.0f);
    for (int update = 1; update <= 11; ++update) {
        Render(testsupport::LoopbackAudioDevice::kFramesPerStep);
        Update(sound);
        // At update 9 the gain is 0.5 * 298 / 330, about 0.45. Update 10 would give 331 / 330 of
        // the volume, so from there on it is held at 0.5.
        const float expected = update < 10 ? 0.5f * (1 + 33 * update) / 330.0f : 0.5f;
        EXPECT_FLOAT_EQ(Gain(sound), expected) << update;
        EXPECT_FLOAT_EQ(sound.GetAbsoluteVolume(), expected) << update;
    }
}

TEST_F(SoundInstance, PlayDuringAStopRestartsWithTheEarlierSettingsAndItsBuffer)
{
    Start();
    const std::unique_ptr<CSoundData> data = StaticData(22050);
    StaticSound sound(data.get());
    sound.SetEndCallback(CountEnd);
    s_ends = 0;
    sound.Play(true, 0.7f, 0);
    Render(1000);
    sound.Stop(0);
    // The source is still stopping, so this call just asks for a restart. Its loop flag, volume
    // and fade are dropped in favour of those from the first Play.
    sound.Play(false, 0.2f, 500);
    EXPECT_EQ(sound.GetStatus(), CSound::STATUS_RESTART) << "nothing plays at once";
    // A restart waits the same three updates as a stop: two leave it pending and the third plays.
    Update(sound, 2);
    EXPECT_EQ(sound.GetStatus(), CSound::STATUS_RESTART);
    Update(sound);
    // The run that was stopped reports its end although the instance plays again.
    EXPECT_EQ(s_ends, 1);
    EXPECT_EQ(sound.GetStatus(), CSound::STATUS_PLAYING);
    EXPECT_TRUE(sound.IsLooping());
    EXPECT_FLOAT_EQ(Gain(sound), 0.7f) << "the earlier volume, no fade";
    // A source without its buffer would count as playing and give no sound, so both the attachment
    // and the rendered audio are checked.
    EXPECT_EQ(SourceInt(sound, AL_BUFFER), static_cast<ALint>(data->GetBuffer(0)));
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(2000)), 0.01) << "the restart is heard";
}

TEST_F(SoundInstance, PauseSilencesAndResumePlaysWhateverTheStatus)
{
    Start();
    const std::unique_ptr<CSoundData> data = StaticData(22050);
    StaticSound sound(data.get());
    sound.Resume();
    EXPECT_EQ(sound.GetStatus(), CSound::STATUS_PLAYING) << "a ready instance starts anyway";
    EXPECT_EQ(sound.GetOpenALStatus(), AL_PLAYING);
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(2000)), 0.01);
    sound.Pause();
    EXPECT_EQ(sound.GetStatus(), CSound::STATUS_PAUSED);
    Render(500); // the mixer's short fade to silence
    // Exact silence, not a small level: a paused source adds nothing to the mix.
    EXPECT_EQ(testsupport::LoopbackAudioDevice::Rms(Render(2000)), 0.0);
    alSourcePlay(sound.GetSource()); // resumed from outside
    // Update compares the source with the instance's status and pauses it again, so the status
    // decides and not the source.
    Update(sound);
    EXPECT_EQ(sound.GetOpenALStatus(), AL_PAUSED) << "a paused instance keeps its source paused";
    sound.Resume();
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(2000)), 0.01);
}

TEST_F(SoundInstance, ADeletedInstanceFallsSilentAndItsSourceGoesBack)
{
    Start();
    const std::unique_ptr<CSoundData> data = StaticData(22050);
    auto sound = std::make_unique<StaticSound>(data.get());
    // Kept by name, because the instance is gone when the source is inspected below.
    const ALuint source = sound->GetSource();
    sound->Play(true, 1.0f, 0);
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(2000)), 0.01);
    sound.reset();
    Render(500);
    EXPECT_EQ(testsupport::LoopbackAudioDevice::Rms(Render(2000)), 0.0);
    ALint buffer = -1;
    alGetSourcei(source, AL_BUFFER, &buffer);
    // OpenAL refuses to delete a buffer that is attached to a source, so a leftover attachment
    // would keep the sound's data from being freed.
    EXPECT_EQ(buffer, 0) << "no buffer stays attached to a pooled source";
    // -1 stands for no slot in use.
    EXPECT_EQ(g_pALSourcesPool->GetHighWaterMark(), -1);
}

TEST_F(SoundInstance, AStreamThatRanDryRestartsBehindThreeSilentBlocks)
{
    AddTone("long.wav", 8.0);
    Start();
    // Streamed data carries no samples of its own; id 0, the file added first, is what leads the
    // stream to its decoder.
    CSoundData data(SOUND_STREAMED | SOUND_WAV, 0, 22050, 1, nullptr, 0);
    StreamingSound stream(&data);
    ASSERT_TRUE(stream.HasDecoder());
    EXPECT_EQ(stream.GetSamplesPerStep(), 4410);
    stream.Play(false, 1.0f, 0);
    // Play fills the whole queue at once. A buffer holds 4 * 4410 samples, 0.8 s at 22050 Hz, so
    // four last 3.2 s.
    EXPECT_EQ(SourceInt(stream, AL_BUFFERS_QUEUED), 4);
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(4000)), 0.01);

    // A long frame: the four queued buffers (3.2 s) play out.
    Render(44100 * 4);
    // OpenAL stops a source whose queue has run out. It does not start again when buffers are
    // added; it has to be played anew.
    EXPECT_EQ(stream.GetOpenALStatus(), AL_STOPPED);
    Update(stream);
    EXPECT_EQ(stream.GetStatus(), CSound::STATUS_PLAYING);
    int updates = 0;
    // The bound of five keeps a stream that never restarts from hanging the test.
    while (stream.GetOpenALStatus() != AL_PLAYING && updates < 5) {
        Update(stream);
        ++updates;
    }
    EXPECT_EQ(updates, 2) << "plays within two updates of the refill";
    // 3 x 2048 bytes of mono silence are 3072 frames at 22050 Hz, 6144 here.
    EXPECT_EQ(testsupport::LoopbackAudioDevice::Rms(Render(6000)), 0.0);
    // The silence ends at frame 6144, so about 1850 of these 2000 frames carry the tone.
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(2000)), 0.01);
}

TEST_F(SoundInstance, AStreamKeepsItsQueueFedAndEndsWithItsData)
{
    // Longer than the 3.2 s that the queue holds at first, so the sound cannot reach its end
    // without a refill.
    AddTone("short.wav", 4.0);
    Start();
    CSoundData data(SOUND_STREAMED | SOUND_WAV, 0, 22050, 1, nullptr, 0);
    StreamingSound stream(&data);
    stream.Play(false, 1.0f, 0);
    int silentSteps = 0;
    int steps = 0;
    while (stream.GetStatus() == CSound::STATUS_PLAYING && steps < 300) {
        const double rms =
            testsupport::LoopbackAudioDevice::Rms(Render(testsupport::LoopbackAudioDevice::kFramesPerStep));
        // Counts a step when every frame in it is silent, so a gap shorter than a step can pass.
        silentSteps += rms == 0.0 ? 1 : 0;
        Update(stream);
        ++steps;
    }
    EXPECT_EQ(silentSteps, 0) << "no gap while the data lasts";
    EXPECT_NEAR(steps, 4 * 30, 2) << "four seconds of 33 ms steps";
    // The end of the data goes through the same three updates as a stop before the instance is
    // ready.
    Update(stream, 3);
    EXPECT_EQ(stream.GetStatus(), CSound::STATUS_READY);

    // Played again, it starts from the beginning of its file.
    stream.Play(false, 1.0f, 0);
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(4000)), 0.01);
}

TEST_F(SoundInstance, EveryRecycledBufferHoldsFourDecodeSteps)
{
    AddTone("long.wav", 8.0);
    Start();
    CSoundData data(SOUND_STREAMED | SOUND_WAV, 0, 22050, 1, nullptr, 0);
    StreamingSound stream(&data);
    stream.Play(false, 1.0f, 0);
    // 60 steps are about 2 s, in which two buffers of 0.8 s play out and are filled again.
    for (int step = 0; step < 60; ++step) {
        Render(testsupport::LoopbackAudioDevice::kFramesPerStep);
        Update(stream);
    }
    for (int i = 0; i < data.GetBufferCount(); ++i) {
        ALint bytes = 0;
        alGetBufferi(data.GetBuffer(i), AL_SIZE, &bytes);
        // 4 * 4410 mono samples of two bytes are 35280 bytes. A buffer refilled with fewer steps
        // would shorten the reserve against late updates.
        EXPECT_EQ(bytes, 4 * 4410 * 2) << i;
    }
}

TEST_F(SoundInstance, ALoopingSwavThatRanDryRestartsAtTheNextUpdate)
{
    // A ".swav" decoder never reports more data: the loop keeps it going.
    AddFile("loop.swav", packkit::SwavWriter::encode(soundtest::Tone(22050)));
    Start();
    // Declared with two channels, since the .swav decoder writes each sample to both sides, and
    // with an explicit rate, since that decoder reports none.
    CSoundData data(SOUND_STREAMED | SOUND_SWAV, 0, 22050, 2, nullptr, 0);
    StreamingSound stream(&data);
    stream.Play(true, 1.0f, 0);
    Update(stream);
    Render(44100 * 4);
    EXPECT_EQ(stream.GetOpenALStatus(), AL_STOPPED);
    Update(stream);
    // One update is enough here, while the PCM stream above needs two more after its refill.
    EXPECT_EQ(stream.GetOpenALStatus(), AL_PLAYING);
    EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(Render(4000)), 0.01);
}

} // namespace
