// The music-library pages as the movie drives them: the lists and their
// pages, adding and removing songs of the master playlist, moving between
// lists, and refused rows.
#include "MusicPagesFixture.h"
#include "support/StreamCapture.h"

#include <algorithm>

namespace {

using musictest::MusicPagesTest;

// Sends the movie's commands or taps its buttons, then reads the answer from the logged calls, the
// list clip, the master playlist, the saved file and the activity indicator. In a list of songs
// row 0 stands for the whole list and row n for song n - 1 of it, while playlists, artists and the
// master playlist start with their first entry at row 0. Changing one song takes effect at once;
// changing a whole list, like closing the pages, waits two updates. takeCalls() empties the log,
// so it comes just before the step whose calls a test reads.
TEST_F(MusicPagesTest, PagesHandTheirRowsToTheMovie)
{
    addToMaster({ 2 });
    // A page is named by its first row, not by a page number, and holds up to 18 rows. The song
    // list has 41 rows, 0 to 40, so page 36 has 5. The states are 3 for the row of the whole list,
    // 2 for a playlist or artist, 1 for a song in the master playlist and 0 for one that is not.
    const struct
    {
        const char* open;
        int page;
        int rows; // "curr_buffer"
        std::vector<std::string> names, states; // of the page's first rows
    } cases[] = {
        { "songs",
          0,
          18,
          { "Add all songs", "1. Artist A - Song 00", "2. Artist B - Song 01", "3. Artist C - Song 02" },
          { "3", "0", "0", "1" } },
        { "songs",
          36,
          5,
          { "36. Artist D - Song 35", "37. Artist A - Song 36", "38. Artist B - Song 37", "39. Artist C - Song 38",
            "40. Artist D - Song 39" },
          { "0", "0", "0", "0", "0" } },
        { "playlist", 0, 3, { "1.Mix 0", "2.Mix 1", "3.Mix 2" }, { "2", "2", "2" } },
        { "artists", 2, 2, { "3.Artist C", "4.Artist D" }, { "2", "2" } },
        { "masterplaylist", 0, 1, { "1. Artist C - Song 02" }, { "1" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " page " + std::to_string(c.page));
        send(c.open, "true");
        takeCalls();
        send("change_page", std::to_string(c.page).c_str());
        const std::vector<std::string> calls = takeCalls();
        EXPECT_EQ(listMember("curr_buffer"), std::to_string(c.rows));
        EXPECT_EQ(listMember("list_root"), "true");
        std::vector<std::string> ids;
        // The ids are rows of the whole list, not of the page: page 36 hands over 36 to 40.
        for (int i = 0; i < c.rows; ++i)
            ids.push_back(std::to_string(c.page + i));
        EXPECT_EQ(Rows(calls, "FillArray_ArrId", c.rows), ids);
        EXPECT_EQ(Rows(calls, "FillArray_ArrNames", int(c.names.size())), c.names);
        EXPECT_EQ(Rows(calls, "FillArray_ArrPlaylist", int(c.states.size())), c.states);
        // The redraw comes last, once the arrays of the page have been handed over.
        EXPECT_EQ(calls.back(), "refreshData()");
    }
}

// The movie then shows no row, none of the page before.
TEST_F(MusicPagesTest, APagePastTheListOnlyEmptiesIt)
{
    menu->movie().SetMember("list_empty", swfplayer::as_value("Empty"));
    send("songs", "true");
    // Fills row 0 first, so that the empty label below proves the row was cleared.
    send("change_page", "0");
    EXPECT_EQ(rootNumber(menu->movie(), "playlist_size"), kSongs + 1);
    takeCalls();
    // Row 40 is the last of the 41, so 41 is the first start with nothing to show, and no array is
    // filled.
    send("change_page", "41");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "create_list()" });
    EXPECT_EQ(listMember("curr_buffer"), "0");
    swfplayer::character* row = menu->movie().Find("_root.mc_playlist.btn_row_0");
    swfplayer::as_value label;
    ASSERT_TRUE(row && row->get_member("label", &label));
    EXPECT_FALSE(row->get_visible());
    EXPECT_EQ(label.to_string(), std::string());
    swfplayer::as_value empty;
    ASSERT_TRUE(menu->movie().Find("_root.mc_playlist")->get_member("empty_text", &empty));
    EXPECT_EQ(empty.to_string(), std::string("Empty")) << "the empty list says so";
}

TEST_F(MusicPagesTest, AddingAllSongsWaitsTwoUpdatesBehindTheIndicator)
{
    // Song 5 is already chosen, so adding all must neither repeat nor move it.
    addToMaster({ 5 });
    send("songs", "true");
    send("add_playlist", "0");
    EXPECT_EQ(m_view.shown, std::vector<bool>{ true });
    menu->Update();
    EXPECT_EQ(master().GetNbOfTrack(), 1) << "not yet";
    takeCalls();
    menu->Update();
    EXPECT_EQ(master().GetNbOfTrack(), kSongs);
    // Song 5 keeps index 0 and pushes the songs before it up by one: song 0 is at 1 and song 4 at
    // 5. From song 6 on, index and song number agree again.
    for (int song = 0; song < kSongs; ++song)
        EXPECT_EQ(master().GetTrackIndex(kFirstId + song), song == 5 ? 0 : song + (song < 5)) << song;
    EXPECT_EQ(m_view.shown, (std::vector<bool>{ true, false }));
    const std::vector<std::string> calls = takeCalls();
    // The shown page is sent again with its new states: 17 chosen songs below the row of the whole
    // list.
    std::vector<std::string> states(18, "1");
    states[0] = "3";
    EXPECT_EQ(Rows(calls, "FillArray_ArrPlaylist", 18), states);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "refreshButtonsState()"), calls.end());
}

TEST_F(MusicPagesTest, RemovingAllSongsTakesOnlyTheListsSongs)
{
    // Song 1 is in "Mix 1" and song 0 in "Mix 0"; id 77 is in no playlist. Only song 1 may go.
    addToMaster({ 0, 1 });
    master().AddTrack(77, ". Gone - Song");
    send("playlist", "true");
    // Uses up the repeated opening here, so the two updates after the removal belong to the
    // removal alone.
    menu->Update(); // the list opens once more
    send("advance_playlist", "1"); // "Mix 1": songs 1, 4, 7, ...
    send("remove_playlist", "0");
    menu->Update();
    menu->Update();
    // The lost song stays too: removing a list takes out that list's songs and does not run the
    // check against the library.
    EXPECT_EQ(masterTexts(), (std::vector<std::string>{ SongText(0), ". Gone - Song" }));
    EXPECT_EQ(m_view.shown, (std::vector<bool>{ true, false }));
}

TEST_F(MusicPagesTest, OneSongAddedAndTheMasterListsEntryRemoved)
{
    send("songs", "true");
    // Rows 3, 1, 5, 2, 4 are songs 2, 0, 4, 1, 3, in the order they are added. The second "3"
    // finds song 2 already there and changes nothing; adding does not toggle.
    for (const char* row : { "3", "1", "3", "5", "2", "4" })
        send("add_playlist", row);
    EXPECT_EQ(masterTexts(),
              (std::vector<std::string>{ SongText(2), SongText(0), SongText(4), SongText(1), SongText(3) }));
    send("masterplaylist", "true");
    takeCalls();
    // The master list has no row for the whole list, so row 3 is the fourth entry, song 1. The
    // entry after it moves up and is renumbered from 5 to 4.
    send("remove_playlist", "3");
    EXPECT_EQ(masterTexts(), (std::vector<std::string>{ SongText(2), SongText(0), SongText(4), SongText(3) }));
    EXPECT_EQ(listMember("dir"), "none");
    EXPECT_EQ(Rows(takeCalls(), "FillArray_ArrNames", 4),
              (std::vector<std::string>{ "1. Artist C - Song 02", "2. Artist A - Song 00", "3. Artist A - Song 04",
                                         "4. Artist D - Song 03" }));
}

TEST_F(MusicPagesTest, PlaylistsRunAgainOnTheNextUpdateOnce)
{
    for (const char* open : { "playlist", "artists" }) {
        SCOPED_TRACE(open);
        send(open, "TRUE");
        // Reads the log without emptying it, so the count runs on: one reset from opening, a
        // second from the next update, and no third.
        const auto resets = [this] {
            const std::vector<std::string> lines = calls(menu->movie());
            return std::count(lines.begin(), lines.end(), "reset_position()");
        };
        EXPECT_EQ(resets(), 1);
        menu->Update();
        EXPECT_EQ(resets(), 2);
        menu->Update();
        EXPECT_EQ(resets(), 2);
        takeCalls();
    }
}

TEST_F(MusicPagesTest, IntoAPlaylistAndBack)
{
    send("playlist", "true");
    send("advance_playlist", "2"); // "Mix 2": songs 2, 5, ..., 38
    // Songs 2 to 38 in steps of 3 are 13, and the row of the whole list makes 14.
    EXPECT_EQ(rootNumber(menu->movie(), "playlist_size"), 13 + 1);
    EXPECT_EQ(Rows(takeCalls(), "FillArray_ArrNames", 3),
              (std::vector<std::string>{ "Add all songs", "1. Artist C - Song 02", "2. Artist B - Song 05" }));
    send("add_playlist", "2");
    send("backsection", "");
    EXPECT_EQ(rootNumber(menu->movie(), "playlist_size"), 3);
    EXPECT_EQ(Rows(takeCalls(), "FillArray_ArrNames", 3), (std::vector<std::string>{ "1.Mix 0", "2.Mix 1", "3.Mix 2" }))
        << "the playlists again, though the check listed every song";
    // Going back also saves: row 2 of "Mix 2" was its second song, number 5.
    const std::vector<uint8_t> file = documentsFile(MusicPlayer::kPlaylistFile);
    EXPECT_EQ(std::string(file.begin(), file.end()), "1005" + SongText(5) + "\n");
    // Row 0 must mean the first playlist again, not the whole song list. "Mix 0" has 14 songs, 0
    // to 39 in steps of 3.
    send("advance_playlist", "0");
    EXPECT_EQ(rootNumber(menu->movie(), "playlist_size"), 14 + 1) << "and into another";
}

TEST_F(MusicPagesTest, BackOnTheGroupsItselfChecksSavesAndRedraws)
{
    addToMaster({ 1 });
    master().AddTrack(77, ". Gone - Song");
    send("playlist", "true");
    takeCalls();
    send("backsection", "");
    const std::vector<std::string> calls = takeCalls();
    // With no level above, the same list is only drawn again and keeps its position.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "reset_position()"), 0);
    EXPECT_EQ(calls.back(), "refreshData()");
    // The check drops the lost song before the file is written, so the file holds song 1 alone.
    EXPECT_EQ(masterTexts(), std::vector<std::string>{ SongText(1) });
    const std::vector<uint8_t> file = documentsFile(MusicPlayer::kPlaylistFile);
    EXPECT_EQ(std::string(file.begin(), file.end()), "1001" + SongText(1) + "\n");
}

TEST_F(MusicPagesTest, RowsOutsideTheListChangeNothing)
{
    send("playlist", "true");
    send("advance_playlist", "0");
    // 14 songs and the row of the whole list give rows 0 to 14, which makes 15 the first row
    // outside.
    const int size = int(rootNumber(menu->movie(), "playlist_size"));
    send("add_playlist", "1");
    // Each refusal is named with its command and why, but an advance past
    // the playlists, which stays where it is.
    const struct
    {
        const char* command;
        const char* args;
        // A null refusal means that nothing may be printed. Text must be a number from end to end,
        // so "2x" is refused rather than read as 2, and a number too large for an int is refused
        // as no number.
        const char* refusal;
    } cases[] = {
        { "add_playlist", "15", "row 15 is not on the shown list" },
        { "add_playlist", "-1", "row -1 is not on the shown list" },
        { "add_playlist", "x", "\"x\" is no row number" },
        { "add_playlist", "2x", "\"2x\" is no row number" },
        { "remove_playlist", "15", "row 15 is not on the shown list" },
        { "remove_playlist", "-7", "row -7 is not on the shown list" },
        { "remove_playlist", "", "\"\" is no row number" },
        { "advance_playlist", "99", nullptr },
        { "advance_playlist", "-1", nullptr },
        { "add_playlist", "99999999999", "\"99999999999\" is no row number" },
    };
    const auto sendRefused = [this](const char* command, const char* args, const char* refusal) {
        const std::string logged = testsupport::PrintedBy([&] { send(command, args); }).err;
        // The whole error output is compared, so a second message or a missing one fails as well.
        EXPECT_EQ(logged, refusal ? "ERROR: \"" + std::string(command) + "\": " + refusal + "; ignored\n" : "");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args);
        sendRefused(c.command, c.args, c.refusal);
        EXPECT_EQ(masterTexts(), std::vector<std::string>{ SongText(0) });
        EXPECT_EQ(rootNumber(menu->movie(), "playlist_size"), size);
        // A refused row must not start the change of a whole list, which would switch the
        // indicator on.
        EXPECT_TRUE(m_view.shown.empty());
    }
    send("masterplaylist", "true");
    // With one entry in the master list only row 0 exists, so row 1, the first song in other
    // lists, is already outside.
    sendRefused("remove_playlist", "1", "row 1 is not on the shown list");
    sendRefused("remove_playlist", "-1", "row -1 is not on the shown list");
    sendRefused("remove_playlist", "x", "\"x\" is no row number");
    EXPECT_EQ(masterTexts(), std::vector<std::string>{ SongText(0) });

    send("playlist", "true");
    // On the list of playlists itself an advance past the end is reported, unlike the silent ones
    // from inside a playlist above.
    sendRefused("advance_playlist", "3", "row 3 is not on the shown list");
    EXPECT_EQ(rootNumber(menu->movie(), "playlist_size"), 3) << "no fourth playlist";

    takeCalls();
    send("change_page", "-5");
    EXPECT_EQ(Rows(takeCalls(), "FillArray_ArrId", 1), std::vector<std::string>{ "0" }) << "a page below 0 is 0";
}

// One title on two albums: two songs of one text.
class SharedTextTest : public MusicPagesTest
{
protected:
    void FillLibrary(platform::MusicLibrary& library) override
    {
        // Both songs read ". Band - Hit" and differ only in their ids.
        library.addSong({ 1, "Band", "Hit", "First", "" });
        library.addSong({ 2, "Band", "Hit", "Live", "" });
    }
};

TEST_F(SharedTextTest, ARemovedRowTakesItsOwnSong)
{
    send("songs", "true");
    send("add_playlist", "1");
    send("add_playlist", "2");
    send("remove_playlist", "2");
    ASSERT_EQ(master().GetNbOfTrack(), 1);
    // Row 2 was song 2, so song 1 must be left. A removal that searched by text would meet song 1
    // first and take the wrong one.
    EXPECT_TRUE(master().ContainsTrack(1));
}

} // namespace

namespace {

TEST_F(MusicPagesTest, TheMoviesTabsRowsAndPagesSendTheirCommands)
{
    m_update = [this] { menu->Update(); };
    tap(290, 12); // "btn_songs"
    EXPECT_EQ(rootNumber(menu->movie(), "playlist_size"), kSongs + 1);
    send("change_page", "0");
    // Rows begin at y 28 and are 13 high, so 28 + 26 + 6 = 60 falls inside row 2.
    tap(50, 28 + 2 * 13 + 6); // row 2: song 1, not chosen
    EXPECT_EQ(masterTexts(), std::vector<std::string>{ SongText(1) });
    // Fetches the page again so that the row carries its new state; the movie then sends a removal
    // for the same touch.
    send("change_page", "0");
    tap(50, 28 + 2 * 13 + 6); // now chosen: removed
    EXPECT_TRUE(masterTexts().empty());
    takeCalls();
    tap(8 + 116 + 20, 28 + 18 * 13 + 4 + 10); // "btn_page_down"
    // One page down starts 18 rows further on, at the first row not yet shown.
    EXPECT_EQ(Rows(takeCalls(), "FillArray_ArrId", 1), std::vector<std::string>{ "18" });
}

// The two lists lie in one place: only the one the game opened last shows,
// the one whose rows it serves, under the tab touched last.
TEST_F(MusicPagesTest, OnlyTheOpenListShowsUnderItsMarkedTab)
{
    m_update = [this] { menu->Update(); };
    addToMaster({ 2 });
    const auto shows = [this](const char* clip) { return menu->movie().Find(clip)->get_visible(); };
    // The marked tab drawn as it is over the marker; the others darker, but
    // never see-through, so their words stay clear.
    const auto marked = [this] {
        std::string tabs;
        swfplayer::as_value markerX, x;
        menu->movie().Find("mc_tab_marker")->get_member("_x", &markerX);
        for (const char* tab : { "btn_playlists", "btn_artists", "btn_songs", "btn_master" }) {
            swfplayer::character* clip = menu->movie().Find(tab);
            clip->get_member("_x", &x);
            const swfplayer::cxform& colour = clip->get_cxform();
            EXPECT_EQ(colour.m_[3][0], 1.0f) << tab;
            // A tab counts as marked only with its full colour and the marker at its own x, so a
            // marker left behind on another tab gives "-".
            tabs += colour.m_[0][0] == 1.0f && x.to_number() == markerX.to_number() ? "X" : "-";
        }
        return tabs;
    };
    // The tabs string follows the order playlists, artists, songs, master, so "--X-" marks the
    // songs tab.
    const struct
    {
        int x; // of the tab
        const char* shown;
        const char* tabs;
    } cases[] = {
        { 290, "_root.mc_playlist", "--X-" },
        { 410, "_root.mc_master_playlist", "---X" },
        { 50, "_root.mc_playlist", "X---" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        tap(c.x, 12);
        advance(2);
        EXPECT_TRUE(shows(c.shown));
        // Exactly one of the two lists may be visible; both or neither would make these equal.
        EXPECT_NE(shows("_root.mc_playlist"), shows("_root.mc_master_playlist"));
        EXPECT_EQ(marked(), c.tabs);
    }
    // On My list a row's touch removes that entry of My list.
    tap(410, 12);
    advance(2);
    tap(50, 28 + 6); // row 0
    EXPECT_TRUE(masterTexts().empty());
}

// The list's Back has the game close the pages; the movie then leaves them.
TEST_F(MusicPagesTest, TheListsBackLeavesOncePagesAreClosed)
{
    // The test never calls Update() itself: the updates that closing waits for run through this
    // hook as the frames advance.
    m_update = [this] { menu->Update(); };
    send("masterplaylist", "true");
    advance(1);
    tapClip(menu->movie(), "mc_master_playlist.btn_exit");
    advance(2);
    EXPECT_EQ(m_view.shown, (std::vector<bool>{ true, false })) << "closed behind the indicator";
    // The movie sets "left" itself when it leaves the pages, so this shows that it went on after
    // the game closed them.
    EXPECT_EQ(rootText(menu->movie(), "left"), "true");
}

} // namespace

namespace {

using musictest::MusicPagesTest;

// A list the game opens asks for its first page on its next frame, so its
// rows show the names of that page, and rows past the page show nothing
// (not what an earlier, longer page left there).
TEST_F(MusicPagesTest, AnOpenedListShowsTheNamesOfItsFirstPage)
{
    m_update = [this] { menu->Update(); };
    const struct
    {
        const char* open;
        std::vector<std::pair<const char*, const char*>> rows;
    } cases[] = {
        { "songs",
          { { "btn_row_0", "Add all songs" },
            { "btn_row_1", "1. Artist A - Song 00" },
            { "btn_row_17", "17. Artist A - Song 16" } } },
        { "playlist", { { "btn_row_0", "1.Mix 0" }, { "btn_row_2", "3.Mix 2" }, { "btn_row_3", "" } } },
    };
    // The order matters: the songs fill 18 rows first, so row 3 holds a song's name until the
    // three playlists have to blank it.
    for (const auto& c : cases) {
        send(c.open, "true");
        // No change_page is sent here; the frames give the movie time to ask for the page itself.
        advance(2);
        for (const auto& [row, name] : c.rows) {
            SCOPED_TRACE(std::string(c.open) + " " + row);
            swfplayer::as_value value;
            swfplayer::character* clip = menu->movie().Find((std::string("_root.mc_playlist.") + row).c_str());
            ASSERT_NE(clip, nullptr);
            EXPECT_TRUE(clip->get_member("label", &value));
            EXPECT_EQ(value.to_string(), std::string(name));
        }
    }
}

} // namespace
