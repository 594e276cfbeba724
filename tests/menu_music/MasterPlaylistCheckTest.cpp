// The master playlist against the library, its saving, the cut of long song
// names, and the music when the pages close.
#include "MusicPagesFixture.h"

#include "Game/Menus/HudMenu.h"
#include "IO/Audio/SoundManager.h"
#include "platform/music/MediaQuery.h"

#include <cstring>

namespace {

using musictest::MusicPagesTest;
using platform::MusicLibrary;
using platform::MusicPlayerController;

// Runs the check of the master playlist against the library, the saving, the cut of long names and
// the closing of the pages. Commands go in through send(), and results are read from the playlist,
// the library player's queue, the saved file and the movie's call log. A song the library lacks is
// dropped before queueing or saving, unless the library is empty. Closing takes iPod_exit and then
// two calls of Update(): the list is still open after the first.
TEST_F(MusicPagesTest, TheCheckDropsLostSongsAndQueuesTheRestInItsOrder)
{
    addToMaster({ 7 });
    // Ids 9001 and 9002 lie outside the library's 1000 to 1039. The lost songs stand between kept
    // ones that are not in library order, so a skipped entry or a sorted queue would show.
    master().AddTrack(9001, ". Lost - One");
    addToMaster({ 2 });
    master().AddTrack(9002, ". Lost - Two");
    addToMaster({ 30 });
    menu->CheckMasterPlaylistWithPhoneMusic();
    EXPECT_EQ(masterTexts(), (std::vector<std::string>{ SongText(7), SongText(2), SongText(30) }));
    std::vector<unsigned long long> queued;
    for (const platform::MediaItemRef& song : MusicLibrary::defaultLibrary().applicationMusicPlayer().queue())
        queued.push_back(song->persistentId);
    EXPECT_EQ(queued, (std::vector<unsigned long long>{ 1007, 1002, 1030 }));
}

TEST_F(MusicPagesTest, AMenuWithUnsavedChangesSavesAsItGoes)
{
    send("songs", "true");
    // The menu goes, and the fixture's menu pointer is stale until the next makeMenu() sets it
    // again. The master playlist belongs to the application and stays usable.
    m_menu.reset();
    EXPECT_TRUE(documentsFile(MusicPlayer::kPlaylistFile).empty()) << "nothing changed, nothing written";

    menu = &makeMenu<testsupport::HarnessMenu>();
    menu->Init("./music.swf");
    send("songs", "true");
    // Row 0 of a song list is "Add all songs", so row 2 is song 1, id 1001.
    send("add_playlist", "2");
    master().AddTrack(9001, ". Lost - One");
    m_menu.reset();
    const std::vector<uint8_t> file = documentsFile(MusicPlayer::kPlaylistFile);
    // Each line of the file is the id followed directly by the text, which brings its own ". ", as
    // in "1001. Artist B - Song 01". The lost song is dropped before the file is written.
    EXPECT_EQ(std::string(file.begin(), file.end()), "1001" + SongText(1) + "\n");
}

TEST(TruncateSongName, CutsLongNamesAtCharacters)
{
    const std::string title40(40, 't');
    // Everything up to the first dot goes, then more than 30 characters are cut to 27 and "...".
    // In the first case " Artist - " is 10 characters, so 17 of the title stay. Characters count,
    // not bytes: 28 x and two accented letters are 32 bytes but 30 characters and stay whole, and
    // a cut never splits a letter.
    const struct
    {
        std::string name, shown;
    } cases[] = {
        { ". Artist - " + title40, " Artist - " + std::string(17, 't') + "..." },
        { ". Artist - 1234567890 12345 " + title40, " Artist - 1234567890 12345..." }, // a space at the cut goes
        { std::string(30, 'x'), std::string(30, 'x') },
        { "." + std::string(31, 'x'), std::string(27, 'x') + "..." },
        { "no dot", "no dot" },
        { ".a.b", "a.b" },
        { "", "" },
        { "." + std::string(26, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
          std::string(26, 'x') + "\xC3\xA9..." },
        { "." + std::string(28, 'x') + "\xC3\xA9\xC3\xA9", std::string(28, 'x') + "\xC3\xA9\xC3\xA9" },
        { "." + std::string(26, 'x') + "\xE2\x82\xAC\xFF\xFF\xFF\xFF", std::string(26, 'x') + "\xE2\x82\xAC..." },
        { "." + std::string(31, 'x') + "\xE2\x82", std::string(27, 'x') + "..." }, // cut short at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer(c.name.begin(), c.name.end());
        // The vector has no terminating zero of its own; with it an empty name is still a valid
        // string of one byte.
        buffer.push_back('\0');
        EXPECT_EQ(GameMenu::TruncateSongName(buffer.data()), c.shown);
    }
}

// The HUD of the game in play, with its song display.
class PlayingHud : public HudMenu
{
public:
    bool HasLoadedMovie() const override { return true; }
};

TEST_F(MusicPagesTest, ClosingHandsTheMusicToTheLibraryWhenChosen)
{
    const struct
    {
        const char* what;
        bool soundtrack; // the game's own music chosen
        std::vector<int> chosen; // the master playlist
        bool playingBefore;
        int stateAfter;
        const char* songText;
        // Only the case that starts songs from a stopped player expects -500; the others keep the
        // 0 set before closing.
        int timer; // the other-audio check's
    } cases[] = {
        { "library, nothing chosen, playing", false, {}, true, MusicPlayerController::STOPPED, "", 0 },
        { "library, songs chosen, stopped", false, { 3, 1 }, false, MusicPlayerController::PLAYING, "Song", -500 },
        { "library, songs chosen, playing", false, { 3 }, true, MusicPlayerController::PLAYING, "Song", 0 },
        { "soundtrack", true, {}, true, MusicPlayerController::PLAYING, "Song", 0 },
    };
    PlayingHud hud;
    m_app.m_inGame = true;
    // The cases share one menu, HUD and library, so each pass sets the players, the timer and the
    // text again before it closes the pages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Application::s_gameMusicUsed = c.soundtrack;
        master().Load();
        for (int song : c.chosen)
            addToMaster({ song });
        // The application's player and the device's, one player on the phone.
        MusicPlayerController& device = MusicLibrary::defaultLibrary().iPodMusicPlayer();
        device.setQueueWithQuery(platform::MediaQuery(MusicLibrary::defaultLibrary(), platform::MediaQuery::SONGS));
        // Both players stop first, so a case that begins stopped does not inherit the playing
        // state of the case before.
        library().Stop();
        device.stop();
        if (c.playingBefore) {
            library().Play();
            device.play();
        }
        m_app.m_soundManager->SetOtherAudioTimer(0);
        std::strcpy(hud.m_songText, "Song");
        send("masterplaylist", "true");
        send("iPod_exit", "true");
        menu->Update();
        EXPECT_TRUE(menu->m_listClip) << "not yet";
        menu->Update();
        EXPECT_FALSE(menu->m_listClip);
        EXPECT_EQ(MusicLibrary::defaultLibrary().applicationMusicPlayer().playbackState(), c.stateAfter);
        EXPECT_STREQ(hud.m_songText, c.songText);
        EXPECT_EQ(m_app.m_soundManager->GetOtherAudioTimer(), c.timer);
        EXPECT_EQ(m_view.shown, (std::vector<bool>{ true, false }));
        // Without this the next case would find four entries instead of its own two.
        m_view.shown.clear();
    }
    m_app.m_inGame = false;
}

TEST_F(MusicPagesTest, ClosingTellsTheListAndSaves)
{
    addToMaster({ 4 });
    send("songs", "true");
    send("add_playlist", "1");
    send("iPod_exit", "TRUE");
    // Drops the calls made by opening and adding, so the log holds only what the two updates send.
    takeCalls();
    menu->Update();
    menu->Update();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{ "reset_position()", "ExitPlaylist()" }));
    EXPECT_EQ(rootNumber(menu->movie(), "playlist_size"), kSongs);
    const std::vector<uint8_t> file = documentsFile(MusicPlayer::kPlaylistFile);
    EXPECT_EQ(std::string(file.begin(), file.end()), "1004" + SongText(4) + "\n1000" + SongText(0) + "\n");
}

class WithoutLibraryTest : public MusicPagesTest
{
protected:
    void FillLibrary(platform::MusicLibrary&) override { }
};

TEST_F(WithoutLibraryTest, OnlyTheMasterPlaylistOpens)
{
    master().AddTrack(5, ". Kept - Song");
    // The two commands that begin with "ad" take a row number, the others a flag.
    for (const char* command : { "playlist", "artists", "songs", "backsection", "advance_playlist", "add_playlist" })
        send(command, command[0] == 'a' && command[1] == 'd' ? "0" : "true");
    EXPECT_TRUE(calls(menu->movie()).empty());
    EXPECT_TRUE(m_view.shown.empty());
    send("masterplaylist", "true");
    // The row number is put before the stored text, whose leading ". " then follows it: "1" and ".
    // Kept - Song".
    EXPECT_EQ(Rows(takeCalls(), "FillArray_ArrNames", 1), std::vector<std::string>{ "1. Kept - Song" });
    send("iPod_exit", "true");
    menu->Update();
    menu->Update();
    // Song 5 is in no library, yet it stays: checked against an empty library, the whole playlist
    // would be lost.
    EXPECT_EQ(masterTexts(), std::vector<std::string>{ ". Kept - Song" }) << "no library, no check";
}

} // namespace
