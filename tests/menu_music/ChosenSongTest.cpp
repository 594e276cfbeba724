// A song chosen in the music pages sounds: the library is a scanned folder
// of song files, and the player the pages queue plays its file on the
// output device once the pages close.
#include "MusicPagesFixture.h"

#include "packkit/WaveWriter.h"
#include "platform/music/MusicFolder.h"
#include "platform/runloop/RunLoop.h"
#include "support/CapturedLog.h"
#include "support/ScratchFolder.h"
#include "support/SoundSamples.h"

namespace {

class ChosenSongTest : public musictest::MusicPagesTest
{
protected:
    void FillLibrary(platform::MusicLibrary& library) override
    {
        for (const char* name : { "1 First", "2 Second" }) {
            const std::vector<uint8_t> song = packkit::WaveWriter::pcm16(
                22050, 1, soundtest::Tone(22050), { packkit::WaveWriter::infoList(name, "Band", "") });
            m_songs.write(std::string(name) + ".wav", std::string(song.begin(), song.end()));
        }
        ASSERT_EQ(platform::MusicFolder::scan(m_songs.path(), library).songs, 2);
        library.setRunLoop(&m_loop);
    }
    // The library outlives the test: it lets go of the loop first.
    void TearDown() override
    {
        platform::MusicLibrary::defaultLibrary().setRunLoop(nullptr);
        MusicPagesTest::TearDown();
    }

    testsupport::ScratchFolder m_songs;
    platform::RunLoop m_loop;
};

TEST_F(ChosenSongTest, TheSongChosenInTheMusicPagesPlaysItsFile)
{
    Application::s_gameMusicUsed = false;
    send("songs", "true");
    send("add_playlist", "2"); // row 2: the second song
    send("iPod_exit", "true");
    testsupport::CaptureLog();
    menu->Update();
    menu->Update(); // the pages close, and the master playlist plays
    const platform::MusicPlayerController& player = platform::MusicLibrary::defaultLibrary().applicationMusicPlayer();
    ASSERT_NE(player.nowPlayingItem(), nullptr);
    EXPECT_EQ(player.nowPlayingItem()->title, "2 Second");
    EXPECT_EQ(player.playbackState(), platform::MusicPlayerController::PLAYING);

    // The song plays to its end on the device (the pages queue it to
    // repeat: once is enough here), and the output named its file.
    platform::MusicLibrary::defaultLibrary().applicationMusicPlayer().setRepeatMode(
        platform::MusicPlayerController::REPEAT_NONE);
    const double end = platform::RunLoop::now() + 20.0;
    while (player.playbackState() == platform::MusicPlayerController::PLAYING && platform::RunLoop::now() < end)
        m_loop.runOnce(0.05);
    const std::string output = testsupport::CapturedLog();
    EXPECT_EQ(player.playbackState(), platform::MusicPlayerController::STOPPED) << "the end of the song";
    EXPECT_NE(output.find("music: playing " + m_songs.file("2 Second.wav")), std::string::npos) << output;
    EXPECT_EQ(output.find("1 First.wav"), std::string::npos) << "only the chosen song";
}

} // namespace
