// The music players' sound. Live: songs of a scanned folder played through
// OpenAL's wave-file output, one after the other, a song whose file went
// missing skipped, and songs without an output device silent; each case
// sets OpenAL's configuration and runs in a process of its own, since
// OpenAL reads it once a process, at its first call. Clocked (a fixed-time
// run): the songs mixed beside the game's sounds into the clocked device's
// recording, moved by its clock a view frame at a time, so that every
// start, pause, stop, switch and late feed lands on a known sample.
#include "packkit/WaveWriter.h"
#include "platform/music/MediaQuery.h"
#include "platform/music/MusicFolder.h"
#include "platform/music/MusicLibrary.h"
#include "platform/music/SongStream.h"
#include "platform/runloop/RunLoop.h"
#include "platform/sound/ClockedAudioDevice.h"
#include "support/OwnProcessCase.h"
#include "support/ScopedVariable.h"
#include "support/ScratchFolder.h"
#include "support/SoundSamples.h"
#include "support/StreamCapture.h"
#include "support/WaveSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::MusicPlayerController;
using testsupport::ScratchFolder;

constexpr int kRate = 22050;

// A quarter of a second of a tone (or `seconds`, at `rate`), as a song file
// of the folder "music" tagged with its name.
std::vector<int16_t> WriteSong(const ScratchFolder& folder, const std::string& name, double hz, double amplitude,
                               double seconds = 0.25, int rate = kRate)
{
    const std::vector<int16_t> samples = soundtest::Tone(static_cast<int>(seconds * rate), 1, hz, rate, amplitude);
    const std::vector<uint8_t> bytes =
        packkit::WaveWriter::pcm16(rate, 1, samples, { packkit::WaveWriter::infoList(name, "Tester", "Tones") });
    folder.write("music/" + name + ".wav", std::string(bytes.begin(), bytes.end()));
    return samples;
}

// Where `song` lies in `output` at or after `from`, every sample within 2
// (the mixer's rounding); npos when it does not.
size_t Find(const std::vector<int16_t>& output, const std::vector<int16_t>& song, size_t from)
{
    for (size_t start = from; start + song.size() <= output.size(); ++start) {
        size_t i = 0;
        while (i < song.size() && std::abs(output[start + i] - song[i]) <= 2)
            ++i;
        if (i == song.size())
            return start;
    }
    return std::string::npos;
}

class SongPlayback : public ::testing::Test
{
protected:
    void TearDown() override { library.clear(); }

    // Runs the loop until the player stops, for at most 30 seconds.
    bool RunUntilStopped(const MusicPlayerController& player)
    {
        const double end = platform::RunLoop::now() + 30.0;
        while (player.playbackState() != MusicPlayerController::STOPPED && platform::RunLoop::now() < end)
            loop.runOnce(0.05);
        return player.playbackState() == MusicPlayerController::STOPPED;
    }

    ScratchFolder folder;
    platform::RunLoop loop;
    platform::MusicLibrary library;
};

TEST_F(SongPlayback, TheFolderSongsSoundOneAfterTheOther)
{
    if (testsupport::RanInOwnProcess())
        return;
    // OpenAL writes what it mixes to a wave file: 16-bit stereo at the songs'
    // rate, so their samples come out on each side as they went in.
    folder.write("alsoft.conf",
                 "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = " +
                     std::to_string(kRate) + "\ndither = false\n[wave]\nfile = " + folder.file("out.wav") + "\n");
    const testsupport::ScopedVariable drivers("ALSOFT_DRIVERS", "wave");
    const testsupport::ScopedVariable conf("ALSOFT_CONF", folder.file("alsoft.conf").c_str());
    const std::vector<int16_t> low = WriteSong(folder, "1 Low", 330.0, 6000.0);
    const std::vector<int16_t> high = WriteSong(folder, "2 High", 660.0, 12000.0);
    ASSERT_EQ(platform::MusicFolder::scan(folder.file("music"), library).songs, 2);

    library.setRunLoop(&loop);
    MusicPlayerController& player = library.applicationMusicPlayer();
    player.setQueueWithQuery(platform::MediaQuery(library, platform::MediaQuery::SONGS));
    player.play();
    ASSERT_TRUE(RunUntilStopped(player)) << "the end of the last song stops the player";
    EXPECT_EQ(player.nowPlayingItem()->title, "1 Low") << "back at the start of the queue";
    library.setRunLoop(nullptr); // closes the device, which completes the file

    const std::vector<int16_t> stereo = testsupport::WaveSamples(folder.read("out.wav"));
    for (size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "left" : "right");
        std::vector<int16_t> output;
        for (size_t i = side; i < stereo.size(); i += 2)
            output.push_back(stereo[i]);
        const size_t first = Find(output, low, 0);
        ASSERT_NE(first, std::string::npos) << "the first song in " << output.size() << " samples";
        EXPECT_NE(Find(output, high, first + low.size()), std::string::npos) << "the second song after it";
    }
}

TEST_F(SongPlayback, ASongThatCannotBePlayedIsSkipped)
{
    if (testsupport::RanInOwnProcess())
        return;
    // Songs end on the null output as on a sound card, which a machine may lack.
    const testsupport::ScopedVariable drivers("ALSOFT_DRIVERS", "null");
    WriteSong(folder, "1 Gone", 330.0, 6000.0);
    WriteSong(folder, "2 Here", 660.0, 6000.0);
    ASSERT_EQ(platform::MusicFolder::scan(folder.file("music"), library).songs, 2);
    ASSERT_EQ(std::remove(folder.file("music/1 Gone.wav").c_str()), 0);

    library.setRunLoop(&loop);
    MusicPlayerController& player = library.applicationMusicPlayer();
    player.setQueueWithQuery(platform::MediaQuery(library, platform::MediaQuery::SONGS));
    testing::internal::CaptureStderr();
    player.play();
    const double end = platform::RunLoop::now() + 30.0;
    while (player.nowPlayingItem()->title != "2 Here" && platform::RunLoop::now() < end)
        loop.runOnce(0.05);
    EXPECT_EQ(player.nowPlayingItem()->title, "2 Here");
    EXPECT_EQ(player.playbackState(), MusicPlayerController::PLAYING);
    EXPECT_TRUE(RunUntilStopped(player)) << "the second song plays to its end";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("1 Gone.wav cannot be played"), std::string::npos);
}

// Without an output device songs play silent and never end: the player
// stays on its song, playing, long past the song's length, and the log
// says why.
TEST_F(SongPlayback, WithoutAnOutputDeviceSongsPlaySilent)
{
    if (testsupport::RanInOwnProcess())
        return;
    const testsupport::ScopedVariable drivers("ALSOFT_DRIVERS", "no-such-driver");
    WriteSong(folder, "1 Only", 330.0, 6000.0);
    ASSERT_EQ(platform::MusicFolder::scan(folder.file("music"), library).songs, 1);

    library.setRunLoop(&loop);
    MusicPlayerController& player = library.applicationMusicPlayer();
    player.setQueueWithQuery(platform::MediaQuery(library, platform::MediaQuery::SONGS));
    testing::internal::CaptureStderr();
    player.play();
    const double end = platform::RunLoop::now() + 1.0;
    while (platform::RunLoop::now() < end)
        loop.runOnce(0.05);
    EXPECT_EQ(player.playbackState(), MusicPlayerController::PLAYING);
    library.setRunLoop(nullptr); // the output's thread, which logs first, is gone
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("music: no output device opens; songs play silent"), std::string::npos) << errors;
}

// Songs at the clocked device's rate, so that the mix holds their samples
// unchanged (within the rounding of 16 bits to floats and back).
constexpr int kMixRate = platform::ClockedAudioDevice::RATE;
constexpr int64_t kFrameUs = 1000000 / 30;

class ClockedSongs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock = std::make_unique<platform::ClockedAudioDevice>([this] { return microseconds; });
        std::string error;
        ASSERT_TRUE(clock->record(folder.file("out.wav"), error)) << error;
        // The sound engine's device, silent here: the mix runs once it opens.
        engine = clock->Open();
        ASSERT_NE(engine, nullptr);
        engineContext = alcCreateContext(engine, clock->ContextAttributes());
        ASSERT_NE(engineContext, nullptr);
        library.setRunLoop(&loop);
        player().setRepeatMode(MusicPlayerController::REPEAT_NONE);
    }
    void TearDown() override
    {
        library.clear();
        alcDestroyContext(engineContext);
        alcCloseDevice(engine);
        clock.reset();
    }

    MusicPlayerController& player() { return library.applicationMusicPlayer(); }
    // Songs of `seconds` each, queued in name order.
    void Queue(const std::vector<std::pair<std::string, double>>& songs)
    {
        double hz = 330.0;
        for (const auto& [name, seconds] : songs) {
            tones.push_back(WriteSong(folder, name, hz, 8000.0, seconds, kMixRate));
            hz += 110.0;
        }
        ASSERT_EQ(platform::MusicFolder::scan(folder.file("music"), library).songs, static_cast<int>(songs.size()));
        player().setQueueWithQuery(platform::MediaQuery(library, platform::MediaQuery::SONGS));
    }
    // Frames of a fixed-time run: the clock moves 1/30 s, the device mixes
    // up to it, and the run loop turns once.
    void Run(double seconds, bool turnLoop = true)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 30 + 0.5); ++frame) {
            microseconds += kFrameUs;
            clock->mixToNow();
            if (turnLoop)
                loop.runOnce(0.0);
        }
    }
    // The sample frames mixed so far.
    size_t Mixed() const { return static_cast<size_t>(microseconds * kMixRate / 1000000); }
    // The recording's left side (ended here), its right side checked alike.
    std::vector<int16_t> Recording()
    {
        std::string error;
        EXPECT_TRUE(clock->record(folder.file("rest.wav"), error)) << error; // ends out.wav
        const std::vector<int16_t> stereo = testsupport::WaveSamples(folder.read("out.wav"));
        std::vector<int16_t> left;
        for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
            EXPECT_EQ(stereo[i], stereo[i + 1]) << "a mono song sounds alike on both sides, frame " << i / 2;
            if (stereo[i] != stereo[i + 1])
                break;
            left.push_back(stereo[i]);
        }
        return left;
    }
    static std::vector<int16_t> Part(const std::vector<int16_t>& samples, size_t from, size_t to)
    {
        to = std::min(to, samples.size());
        return from < to ? std::vector<int16_t>(samples.begin() + from, samples.begin() + to) : std::vector<int16_t>{};
    }
    static bool Silent(const std::vector<int16_t>& samples)
    {
        return std::all_of(samples.begin(), samples.end(), [](int16_t sample) { return std::abs(sample) <= 2; });
    }

    int64_t microseconds = 0;
    ScratchFolder folder;
    std::unique_ptr<platform::ClockedAudioDevice> clock;
    ALCdevice* engine = nullptr;
    ALCcontext* engineContext = nullptr;
    platform::RunLoop loop;
    platform::MusicLibrary library;
    std::vector<std::vector<int16_t>> tones; // the songs' samples, in queue order
};

// The songs play one after the other in the mix, each sample as written (at
// its own level, on both sides), the next within three frames of the end of
// the one before; after the last the mix is silent, and nothing is logged
// as an error.
TEST_F(ClockedSongs, TheQueueSoundsInTheMixSampleForSample)
{
    Queue({ { "1 First", 0.5 }, { "2 Second", 0.5 } });
    testsupport::OutputCapture captured;
    player().play();
    Run(1.5);
    EXPECT_EQ(player().playbackState(), MusicPlayerController::STOPPED);
    const std::string log = captured.err.take();
    EXPECT_EQ(log,
              "music: playing " + folder.file("music/1 First.wav") + "\nmusic: playing " +
                  folder.file("music/2 Second.wav") + "\n")
        << "songs played through log no error";
    EXPECT_EQ(captured.out.take(), "");

    const std::vector<int16_t> mix = Recording();
    ASSERT_EQ(Find(mix, tones[0], 0), 0u) << "the first song from the first sample";
    const size_t second = Find(mix, tones[1], tones[0].size());
    ASSERT_NE(second, std::string::npos);
    EXPECT_LE(second, tones[0].size() + 3 * 1470) << "the second song follows at once";
    EXPECT_TRUE(Silent(Part(mix, second + tones[1].size(), mix.size())));
}

// Paused, the song holds where it was and the mix is silent; played again,
// it goes on from there. Stopped, it is silent at once and stays so.
TEST_F(ClockedSongs, PauseHoldsTheSongAndStopSilencesIt)
{
    Queue({ { "1 Long", 2.0 } });
    const std::vector<int16_t>& song = tones[0];
    player().play();
    Run(0.3);
    const size_t paused = Mixed();
    player().pause();
    Run(0.3);
    const size_t resumed = Mixed();
    player().play();
    Run(0.3);
    const size_t stopped = Mixed();
    player().stop();
    Run(0.3);

    const std::vector<int16_t> mix = Recording();
    ASSERT_EQ(mix.size(), Mixed());
    EXPECT_EQ(Find(Part(mix, 0, paused), Part(song, 0, paused), 0), 0u) << "the song up to the pause";
    EXPECT_TRUE(Silent(Part(mix, paused, resumed))) << "silent while paused";
    const size_t played = paused + stopped - resumed;
    EXPECT_EQ(Find(Part(mix, resumed, stopped), Part(song, paused, played), 0), 0u) << "on from where it paused";
    EXPECT_TRUE(Silent(Part(mix, stopped, mix.size()))) << "silent once stopped";
    EXPECT_EQ(player().playbackState(), MusicPlayerController::STOPPED);
    library.setRunLoop(nullptr);
    Run(0.1); // the outputs, gone, left the loop and the mix
}

// A stream whose feeding stops for longer than its buffers last (a thread
// late on a busy phone) runs dry, plays on from where it ran dry at the
// first feed after, and reports its end once, at the song's end.
TEST_F(ClockedSongs, AStreamFedLatePlaysOnAndEndsOnce)
{
    const std::vector<int16_t> song = WriteSong(folder, "Long", 330.0, 8000.0, 1.5, kMixRate);
    platform::SongStream stream;
    bool feeding = true;
    int ends = 0;
    std::string error;
    const auto feed = [&] {
        if (feeding && stream.feed())
            ++ends;
    };
    ASSERT_TRUE(stream.open(*clock, feed, error)) << error;
    ASSERT_TRUE(stream.start(folder.file("music/Long.wav"), false, error)) << error;
    Run(0.2);
    feeding = false;
    Run(1.0);
    const size_t fed = Mixed();
    feeding = true;
    Run(0.1);
    EXPECT_EQ(ends, 0) << "running dry is no end";
    Run(1.5);
    EXPECT_EQ(ends, 1);

    const std::vector<int16_t> mix = Recording();
    size_t dry = 0;
    while (dry < song.size() && dry < mix.size() && std::abs(mix[dry] - song[dry]) <= 2)
        ++dry;
    ASSERT_LT(dry, fed) << "the song ran dry";
    EXPECT_TRUE(Silent(Part(mix, dry, fed))) << "silent while dry";
    EXPECT_EQ(Find(mix, Part(song, dry, song.size()), fed), fed) << "on from where it ran dry";
    EXPECT_TRUE(Silent(Part(mix, fed + song.size() - dry, mix.size()))) << "silent after its end";
}

// A switch to the next song as the playing one ends, whether its end was
// already signalled and not yet taken (at the end) or not yet come (near
// it): the new song plays whole, since the old song's end is no end of it.
class ClockedSongSwitch : public ClockedSongs, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ClockedSongSwitch, PlaysTheNewSongWhole)
{
    const bool atTheEnd = GetParam();
    Queue({ { "1 Short", 0.3 }, { "2 Switched to", 0.5 }, { "3 After", 0.5 } });
    player().play();
    // At the end: the frames past the song's end mix (and signal it) with no
    // turn of the loop to take the signal before the switch.
    Run(atTheEnd ? 0.2 : 0.27);
    Run(atTheEnd ? 0.2 : 0.0, false);
    player().skipToNextItem();
    const size_t switched = Mixed();
    Run(1.5);
    const std::vector<int16_t> mix = Recording();
    EXPECT_EQ(Find(mix, tones[1], switched), switched) << "the switched-to song whole, at once";
    EXPECT_NE(Find(mix, tones[2], switched + tones[1].size()), std::string::npos) << "then the next";
}

INSTANTIATE_TEST_SUITE_P(AtAndNearTheEnd, ClockedSongSwitch, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AtTheEnd" : "NearTheEnd");
                         });

// A song whose start is refused (its file went) is reported, not played,
// and the player moves on to the next at once.
TEST_F(ClockedSongs, ARefusedStartIsReportedAndTheNextSongPlays)
{
    Queue({ { "1 Gone", 0.5 }, { "2 Here", 0.5 } });
    ASSERT_EQ(std::remove(folder.file("music/1 Gone.wav").c_str()), 0);
    testing::internal::CaptureStderr();
    player().play();
    Run(1.0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("music: " + folder.file("music/1 Gone.wav") + " cannot be played"), std::string::npos) << log;
    EXPECT_EQ(log.find("music: playing " + folder.file("music/1 Gone.wav")), std::string::npos) << log;
    const size_t here = Find(Recording(), tones[1], 0);
    ASSERT_NE(here, std::string::npos);
    EXPECT_LE(here, 1470u) << "the next song in the first frame";
}

} // namespace
