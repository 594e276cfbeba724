// The user's music folder as the library's songs: what a scan takes, what it
// skips, and the ids it gives.
#include "packkit/WaveWriter.h"
#include "platform/music/MusicFolder.h"
#include "platform/music/MusicLibrary.h"
#include "support/ScopedVariable.h"
#include "support/ScratchFolder.h"
#include "support/SoundSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using packkit::WaveWriter;
using platform::MusicFolder;
using platform::MusicLibrary;
using Variable = testsupport::ScopedVariable;

// Copies by range, so zero bytes inside the wave data do not cut the string short.
std::string Bytes(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The length in seconds is frames / rate, which the duration checks rely on: 22050 frames at 22050
// are 1.0 s, 4410 at 44100 are 0.1 s.
std::string Song(int frames, int rate, const std::vector<WaveWriter::Chunk>& tags = {}, uint16_t channels = 1)
{
    return Bytes(
        WaveWriter::pcm16(static_cast<uint32_t>(rate), channels, soundtest::Tone(frames, channels, 440.0, rate), tags));
}

// Of the eight files written, three become songs and two count as skipped, the broken one and the
// one with three channels. The picture name, the hidden file and the one too deep appear in
// neither count.
TEST(MusicFolderTest, AScanTakesTheTaggedSongsAndSkipsTheRest)
{
    const testsupport::ScratchFolder folder;
    folder.write("Band/Album/01 First.wav",
                 Song(22050, 22050, { WaveWriter::infoList("First Light", "Band", "Album") }));
    folder.write("loose.WAV", Song(4410, 44100)); // no tags: the name is the title
    folder.write("Band/broken.wav", "RIFF and nothing a song has");
    folder.write("Band/surround.wav", Song(100, 22050, {}, 3));
    folder.write("cover.png", Song(100, 22050)); // not a song's name
    folder.write(".hidden.wav", Song(100, 22050));
    // Seven folders down is still scanned, so seven.wav is the third song; one folder further,
    // eight.wav is not found.
    std::string deep = "d1/d2/d3/d4/d5/d6/d7/";
    folder.write(deep + "seven.wav", Song(100, 22050));
    folder.write(deep + "d8/eight.wav", Song(100, 22050)); // below the deepest folder scanned

    MusicLibrary library;
    // Skipped files are reported on stderr, so the capture has to start before the scan.
    testing::internal::CaptureStderr();
    const MusicFolder::ScanResult scan = MusicFolder::scan(folder.path(), library);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(scan.songs, 3);
    EXPECT_EQ(scan.skipped, 2);
    EXPECT_NE(log.find("Band/broken.wav skipped: "), std::string::npos) << log;
    EXPECT_NE(log.find("Band/surround.wav skipped: 3 channels"), std::string::npos) << log;

    ASSERT_EQ(library.songs().size(), 3u);
    // The order is that of the paths, not of the writes: "Band/...", then "d1/...", then
    // "loose.WAV".
    const platform::MediaItem& first = *library.songs()[0];
    EXPECT_EQ(first.title, "First Light");
    EXPECT_EQ(first.artist, "Band");
    EXPECT_EQ(first.album, "Album");
    EXPECT_EQ(first.path, folder.path() + "Band/Album/01 First.wav");
    EXPECT_DOUBLE_EQ(first.duration, 1.0);
    EXPECT_EQ(library.songs()[1]->title, "seven") << "in path order";
    const platform::MediaItem& loose = *library.songs()[2];
    EXPECT_EQ(loose.title, "loose");
    EXPECT_EQ(loose.artist, "");
    EXPECT_DOUBLE_EQ(loose.duration, 0.1);

    // The ids come from the paths in the folder: the same songs elsewhere
    // keep them, and the songs are not added twice.
    const testsupport::ScratchFolder moved;
    // The same bytes under the same relative name, in another folder: an id built from the full
    // path would differ here.
    moved.write("loose.WAV", folder.read("loose.WAV"));
    MusicLibrary other;
    // The path is passed without its closing slash, which must change neither the songs found nor
    // their ids.
    EXPECT_EQ(MusicFolder::scan(moved.path().substr(0, moved.path().size() - 1), other).songs, 1);
    EXPECT_EQ(other.songs()[0]->persistentId, loose.persistentId);
    EXPECT_NE(first.persistentId, loose.persistentId);
    // The result counts songs added, not files found: a second scan meets known ids and adds none.
    EXPECT_EQ(MusicFolder::scan(folder.path(), library).songs, 0);
    EXPECT_EQ(library.songs().size(), 3u);
}

TEST(MusicFolderTest, AMissingFolderGivesNoSongs)
{
    MusicLibrary library;
    const MusicFolder::ScanResult scan = MusicFolder::scan("/nonexistent/music", library);
    EXPECT_EQ(scan.songs, 0);
    EXPECT_FALSE(library.hasSongs());
}

TEST(MusicFolderTest, TheDefaultFolderIsTheDesktopsMusicFolder)
{
    // Pointing the configuration at a scratch folder keeps the settings of the machine running the
    // test out of the result.
    const testsupport::ScratchFolder config;
    const Variable home("HOME", "/home/user");
    const Variable xdg("XDG_CONFIG_HOME", config.path().c_str());
    EXPECT_EQ(MusicFolder::defaultFolder(), "/home/user/Music") << "no user-dirs.dirs";
    // The music entry is picked from among the others, $HOME is replaced by its value and the
    // closing slash is dropped: "$HOME/Sounds/Songs/" gives "/home/user/Sounds/Songs".
    config.write("user-dirs.dirs",
                 "# written by xdg-user-dirs-update\n"
                 "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                 "XDG_MUSIC_DIR=\"$HOME/Sounds/Songs/\"\n");
    EXPECT_EQ(MusicFolder::defaultFolder(), "/home/user/Sounds/Songs");
    config.write("user-dirs.dirs", "XDG_MUSIC_DIR=\"/srv/music\"\n");
    EXPECT_EQ(MusicFolder::defaultFolder(), "/srv/music");
    // Without its slash this is "/home/user" itself. The empty answer keeps a scan from going
    // through the whole home folder.
    config.write("user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/\"\n");
    EXPECT_EQ(MusicFolder::defaultFolder(), "") << "the home itself: no music folder";
    // Overrides the HOME set above, and as the later local it is destroyed first. With no home
    // there is nothing to put in place of $HOME, so the answer is empty.
    const Variable noHome("HOME", nullptr);
    EXPECT_EQ(MusicFolder::defaultFolder(), "");
}

} // namespace
