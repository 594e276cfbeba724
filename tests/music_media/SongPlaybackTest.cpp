// The music players' sound: songs of a scanned folder played through
// OpenAL's wave-file output, one after the other, and a song whose file went
// missing skipped. Each case runs in a process of its own, since OpenAL
// reads its configuration once a process, at its first call.
#include "packkit/WaveWriter.h"
#include "platform/music/MediaQuery.h"
#include "platform/music/MusicFolder.h"
#include "platform/music/MusicLibrary.h"
#include "platform/runloop/RunLoop.h"
#include "support/ScopedVariable.h"
#include "support/ScratchFolder.h"
#include "support/SoundSamples.h"
#include "support/WaveSamples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::MusicPlayerController;
using testsupport::ScratchFolder;

constexpr int kRate = 22050;

// A quarter of a second of a tone, as a song file of the folder "music"
// tagged with its name.
std::vector<int16_t> WriteSong(const ScratchFolder& folder, const std::string& name, double hz, double amplitude)
{
    const std::vector<int16_t> samples = soundtest::Tone(kRate / 4, 1, hz, kRate, amplitude);
    const std::vector<uint8_t> bytes =
        packkit::WaveWriter::pcm16(kRate, 1, samples, { packkit::WaveWriter::infoList(name, "Tester", "Tones") });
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
    // OpenAL writes what it mixes to a wave file: 16-bit mono at the songs'
    // rate, so their samples come out as they went in.
    folder.write("alsoft.conf",
                 "[general]\ndrivers = wave\nsample-type = int16\nchannels = mono\nfrequency = " +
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

    const std::vector<int16_t> output = testsupport::WaveSamples(folder.read("out.wav"));
    const size_t first = Find(output, low, 0);
    ASSERT_NE(first, std::string::npos) << "the first song in " << output.size() << " samples";
    EXPECT_NE(Find(output, high, first + low.size()), std::string::npos) << "the second song after it";
}

TEST_F(SongPlayback, ASongThatCannotBePlayedIsSkipped)
{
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

} // namespace
