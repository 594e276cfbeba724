// The application and the device's music library: the library player is made
// at start-up when the library holds songs, paused and resumed with the
// game, and let go at the end.
#include "IpodLibrary/cMediaPlayer.h"
#include "IO/Audio/MusicPlayer.h"
#include "platform/music/MusicLibrary.h"
#include "support/ApplicationTestSupport.h"

namespace {

using apptest::ApplicationTest;
using platform::MusicLibrary;
using platform::MusicPlayerController;

TEST_F(ApplicationTest, WithoutSongsThereIsNoLibraryPlayer)
{
    start();
    EXPECT_FALSE(Application::s_isOS30Available);
    EXPECT_EQ(m_app.m_musicLibrary, nullptr);
    EXPECT_EQ(m_app.m_musicPlayer, &MusicPlayer::getInstance());
}

TEST_F(ApplicationTest, TheLibraryPlayerComesWithSongsAndGoesAtTheEnd)
{
    MusicLibrary& library = MusicLibrary::defaultLibrary();
    library.addSong({ 5, "Artist", "Song", "Album", "" });
    library.addSong({ 6, "Artist", "Other", "Album", "" });
    start();
    EXPECT_TRUE(Application::s_isOS30Available);
    ASSERT_NE(m_app.m_musicLibrary, nullptr);
    EXPECT_EQ(m_app.m_musicLibrary->GetMainQueryType(), 3);
    EXPECT_EQ(m_app.m_musicLibrary->GetNumberOfGroups(), 2) << "all songs";
    EXPECT_EQ(library.applicationMusicPlayer().queue().size(), 2u) << "queued whole";

    m_app.m_musicLibrary->Play();
    m_app.Quit();
    m_quit = true;
    EXPECT_EQ(m_app.m_musicLibrary, nullptr);
    EXPECT_EQ(library.applicationMusicPlayer().playbackState(), MusicPlayerController::STOPPED) << "stopped at the end";
}

} // namespace
