// The media handle table over the stand-in library: handles, players,
// listings by grouping, the current collection, and the 255-byte texts; then
// the library facade cMediaPlayer and the song picker.
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/MediaText.h"
#include "IpodLibrary/cMP_Picker.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "platform/music/MusicLibrary.h"
#include "platform/music/SongPicker.h"
#include "platform/views/Window.h"
#include "support/StreamCapture.h"
#include "support/WindowTap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::MusicLibrary;
using platform::MusicPlayerController;

// Drives the handle functions over songs the tests add themselves, then the facade and the picker
// built on the same library. A create call gives a handle from 1 to 31 for a player or a query.
// MP_GetCollectionSize lists a query's entries and makes them the current collection, which the
// item calls read, MP_SetPlaylist and MP_SetArtist narrow to one group's songs, and
// MP_SetPlaylistWithIndices queues from. That collection is shared by all handles, so a listing
// must come before its items are read, and each new listing replaces the last.
constexpr unsigned long long kNoSong = static_cast<unsigned long long>(-1);
// Song ids are unsigned 64-bit values, so the results -1 and -2 arrive as the two largest numbers.
// The first means there is no song to name, the second a bad index or handle.
constexpr unsigned long long kBadIndex = static_cast<unsigned long long>(-2);

class MediaHandlesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MusicLibrary& library = MusicLibrary::defaultLibrary();
        // The four songs make three albums, three artists and two playlists. The second song has
        // an empty playlist name and so belongs to no playlist group.
        library.addSong({ 1, "Alpha", "First", "Album A", "Mix" });
        library.addSong({ 2, "Beta", "Second", "Album B", "" });
        library.addSong({ 3, "Alpha", "Third", "Album A", "Mix" });
        library.addSong({ 4, "Gamma", "Fourth", "Album C", "Chill" });
        // Empties the handle table and restarts its numbering, so each test can count its handles
        // from 1.
        MP_Initialize();
    }

    // The texts of every entry of the query's listing.
    static std::vector<std::string> Listing(int query)
    {
        std::vector<std::string> texts;
        // Counting also builds the listing that the item calls read, so it has to come before the
        // loop.
        const int count = MP_GetCollectionSize(query);
        for (int i = 0; i < count; ++i)
            texts.push_back(Item(query, i));
        return texts;
    }

    // Gives the entry's text, or "result -2" and the like when the call fails, so that one
    // comparison covers both outcomes.
    static std::string Item(int query, int index)
    {
        char text[cMediaPlayer::kTextSize];
        const int length = MP_GetCollectionItem(query, index, text);
        return length < 0 ? "result " + std::to_string(length) : std::string(text, static_cast<size_t>(length));
    }

    static std::string Playing(int player)
    {
        char text[cMediaPlayer::kTextSize];
        const int length = MP_GetPlayingItemName(player, text);
        return length < 0 ? "result " + std::to_string(length) : std::string(text, static_cast<size_t>(length));
    }
};

// Follows the search position through the table: it moves on from the last number handed out, even
// when a lower handle has been freed.
TEST_F(MediaHandlesTest, HandlesAreHandedOutRoundRobin)
{
    EXPECT_EQ(MP_CreateMusicPlayerController(MP_PLAYER_APPLICATION), 1);
    EXPECT_EQ(MP_createQuery(3), 2);
    EXPECT_EQ(MP_ReleaseMediaObject(1), 0);
    EXPECT_EQ(MP_createQuery(3), 3) << "the search starts after the last handle handed out";
    for (int handle = 4; handle <= 31; ++handle)
        ASSERT_EQ(MP_createQuery(1), handle);
    EXPECT_EQ(MP_createQuery(1), 1) << "after 31 the search wraps to 1";
    EXPECT_EQ(MP_createQuery(1), -1) << "all 31 taken";
    EXPECT_EQ(MP_CreateMusicPlayerController(MP_PLAYER_DEVICE), -1);
    EXPECT_EQ(MP_ReleaseMediaObject(17), 0);
    // The last handle given was 1, so the search runs from 2 through the taken ones to the only
    // free one.
    EXPECT_EQ(MP_createQuery(1), 17);
    EXPECT_EQ(MP_ReleaseMediaObject(31), 0);
    EXPECT_EQ(MP_createQuery(1), 31) << "31 is a handle";
    for (int bad : { 0, 32, -1 })
        EXPECT_EQ(MP_ReleaseMediaObject(bad), -2) << bad;

    MP_ShutDown();
    // The numbering restarts at 1 after the shutdown. This entry holds no object, so the number is
    // valid but can be given out again once the search comes round.
    EXPECT_EQ(MP_createQuery(MP_QUERY_NONE), 1) << "a handle whose entry stays empty";
    EXPECT_EQ(MP_GetCollectionSize(MP_createQuery(3)), 4);
    // Listing an empty entry also takes away the current collection of four songs left by the line
    // above, which is why the item call that follows gives -1 instead of a song.
    EXPECT_EQ(MP_GetCollectionSize(1), 0);
    EXPECT_EQ(Item(1, 0), "result -1") << "nothing listed: no current collection";
    // The two refused calls use up 3 and 4, so the next query gets 5.
    EXPECT_EQ(MP_createQuery(0), -2);
    EXPECT_EQ(MP_CreateMusicPlayerController(3), -2);
    EXPECT_EQ(MP_createQuery(3), 5) << "a refused type still took a number";
    for (int handle = 6; handle <= 31; ++handle)
        ASSERT_EQ(MP_createQuery(3), handle);
    // Handle 1 was made without an object, and 3 went to a refused type. Both entries are empty
    // and can be taken, while 2 is passed over.
    EXPECT_EQ(MP_createQuery(3), 1) << "the empty entries are free again";
    EXPECT_EQ(MP_createQuery(3), 3) << "2 holds a query";
}

TEST_F(MediaHandlesTest, PlayersPlaySkipAndReport)
{
    const int player = MP_CreateMusicPlayerController(MP_PLAYER_APPLICATION);
    const int songs = MP_createQuery(3);
    EXPECT_EQ(MusicLibrary::defaultLibrary().applicationMusicPlayer().repeatMode(), MusicPlayerController::REPEAT_ALL);
    EXPECT_EQ(Playing(player), "result -1") << "nothing queued yet";
    // A valid handle with nothing behind it. Calls accept it and do nothing, whereas 0 is no
    // handle at all and gives -2.
    const int empty = MP_createQuery(MP_QUERY_NONE);
    EXPECT_EQ(MP_SetQueueWithQuery(player, 0), -2);
    EXPECT_EQ(MP_SetQueueWithQuery(0, songs), -2);
    EXPECT_EQ(MP_SetQueueWithQuery(player, empty), 0) << "nothing to queue";
    EXPECT_EQ(MP_SetQueueWithQuery(player, songs), 0);
    EXPECT_EQ(MP_SetQueueWithQuery(empty, songs), 0) << "no player to queue on";
    {
        // The name asked for is written to the system log.
        testsupport::OutputCapture log;
        EXPECT_EQ(Playing(player), "Alpha - First") << "queued, not yet playing";
        EXPECT_EQ(log.err.take(), "item string ++++++++++++++++:Alpha - First\n");
        EXPECT_EQ(log.out.take(), "");
    }
    EXPECT_EQ(MP_Play(player), 0);
    EXPECT_EQ(MP_GetPlaybackState(player), MusicPlayerController::PLAYING);
    // MP_GetPlayerState takes no handle and reports the device's player, which stays stopped while
    // the application's player plays.
    EXPECT_EQ(MP_GetPlayerState(), MusicPlayerController::STOPPED) << "the device's player, not this one";

    EXPECT_EQ(MP_Skip(player, 4), -2);
    EXPECT_EQ(Playing(player), "Alpha - First") << "no skip";
    // With repeat-all, stepping back from the first of four songs lands on the last, and the skip
    // to the next one returns to the first.
    EXPECT_EQ(MP_Skip(player, MP_SKIP_PREVIOUS), 0);
    EXPECT_EQ(Playing(player), "Gamma - Fourth") << "the queue repeats";
    EXPECT_EQ(MP_Skip(player, MP_SKIP_NEXT), 0);
    EXPECT_EQ(MP_Skip(player, MP_SKIP_TO_BEGINNING), 0);
    EXPECT_EQ(Playing(player), "Alpha - First");

    EXPECT_EQ(MP_Pause(player), 0);
    EXPECT_EQ(MP_GetPlaybackState(player), MusicPlayerController::PAUSED);
    EXPECT_EQ(MP_Stop(player), 0);
    // The same skip gave 0 while the player was playing; -3 tells that it is stopped.
    EXPECT_EQ(MP_Skip(player, MP_SKIP_NEXT), -3) << "stopped after the skip";

    const int device = MP_CreateMusicPlayerController(MP_PLAYER_DEVICE);
    EXPECT_EQ(MP_SetQueueWithQuery(device, songs), 0);
    MP_Play(device);
    EXPECT_EQ(MP_GetPlayerState(), MusicPlayerController::PLAYING);

    {
        testsupport::OutputCapture log;
        // A bad handle is reported on standard output, unlike the song name above, which goes to
        // the error stream.
        EXPECT_EQ(MP_Play(32), -2);
        EXPECT_EQ(log.out.take(), "-- MP_Playy() ERROR! MPERR_INVALID_ARGUMENT \n");
        EXPECT_EQ(log.err.take(), "");
    }
    // The state call answers a bad handle with -1, where the calls after it give -2.
    EXPECT_EQ(MP_GetPlaybackState(0), -1);
    char text[cMediaPlayer::kTextSize];
    EXPECT_EQ(MP_GetPlayingItemName(0, text), -2);
    EXPECT_EQ(MP_Skip(0, MP_SKIP_NEXT), -2);
    // The handle is in range and taken, so the call succeeds, though the object behind it cannot
    // be paused. Asked for its state, it counts as stopped.
    EXPECT_EQ(MP_Pause(songs), 0) << "a query is no player: nothing happens";
    EXPECT_EQ(MP_GetPlaybackState(songs), MusicPlayerController::STOPPED);
}

// A song without an artist (an untagged file, titled by its file name) is
// its title alone, in the listing and as the song now playing.
TEST_F(MediaHandlesTest, ASongWithoutAnArtistIsNamedByItsTitleAlone)
{
    MusicLibrary::defaultLibrary().addSong({ 9, "", "05 untagged", "", "" });
    const int player = MP_CreateMusicPlayerController(MP_PLAYER_APPLICATION);
    const int songs = MP_createQuery(3);
    // The listing also makes all five songs the current collection, in which index 4 below is the
    // song just added.
    EXPECT_EQ(Listing(songs).back(), ". 05 untagged");
    MP_SetQueueWithQuery(player, songs);
    MP_SetPlayingItem(player, 4);
    EXPECT_EQ(Playing(player), "05 untagged");
}

TEST_F(MediaHandlesTest, ListingsFollowTheQuerysGrouping)
{
    const int songs = MP_createQuery(3);
    EXPECT_EQ(MP_GetCollectionItemId(songs, 0), kNoSong) << "nothing listed yet";
    EXPECT_EQ(
        Listing(songs),
        (std::vector<std::string>{ ". Alpha - First", ". Beta - Second", ". Alpha - Third", ". Gamma - Fourth" }));
    EXPECT_EQ(MP_GetCollectionItemId(songs, 3), 4u);
    // Four songs have the indices 0 to 3, so 4 is already outside.
    EXPECT_EQ(Item(songs, 4), "result -2") << "the count is no index";
    EXPECT_EQ(MP_GetCollectionItemId(songs, 4), kBadIndex);
    EXPECT_EQ(MP_GetCollectionItemId(32, 0), kBadIndex);

    struct Case
    {
        int query;
        std::vector<std::string> texts;
    };
    // Groups come in the order their first song was added, not by name: "Mix" stands before
    // "Chill". Types 5 and 9 list nothing but are still accepted as queries.
    const Case cases[] = {
        { 1, { "Album A", "Album B", "Album C" } },
        { 2, { "Alpha", "Beta", "Gamma" } },
        { 4, { "Mix", "Chill" } },
        { 5, {} },
        { 9, {} },
    };
    for (const Case& c : cases) {
        const int query = MP_createQuery(c.query);
        EXPECT_EQ(Listing(query), c.texts) << "query " << c.query;
    }
    const int albums = MP_createQuery(1);
    // The loop ended on a query that lists nothing, so the albums must be listed again before
    // their entries can be read.
    ASSERT_EQ(MP_GetCollectionSize(albums), 3);
    EXPECT_EQ(MP_GetCollectionItemId(albums, 0), kNoSong) << "a group has no song id";
    EXPECT_EQ(MP_GetCollectionItemIdNoQuery(0), kNoSong);
    char text[cMediaPlayer::kTextSize];
    // Read through its query, this entry would give "Album A". Without the query only songs have a
    // text, and a group yields length 0, which is not an error.
    EXPECT_EQ(MP_GetCollectionItemNoQuery(0, text), 0) << "a group is no song: an empty text";
    EXPECT_EQ(MP_GetCollectionSizeNoQuery(), 3);
    EXPECT_EQ(MP_GetCollectionItemNoQuery(3, text), -2);
    EXPECT_EQ(MP_GetCollectionItemIdNoQuery(3), kBadIndex);
}

TEST_F(MediaHandlesTest, TheCurrentCollectionNarrowsAndQueues)
{
    const int player = MP_CreateMusicPlayerController(MP_PLAYER_APPLICATION);
    const int playlists = MP_createQuery(4);
    EXPECT_EQ(MP_SetPlaylist(playlists, 0), -2) << "nothing listed";
    ASSERT_EQ(MP_GetCollectionSize(playlists), 2);
    EXPECT_EQ(MP_SetPlaylist(playlists, 2), -2);
    EXPECT_EQ(MP_SetPlaylist(0, 0), -2);
    // From here the current collection is the songs "First" and "Third" and no longer the
    // playlists. That is why MP_SetArtist, given the same query below, finds no group at index 0.
    EXPECT_EQ(MP_SetPlaylist(playlists, 0), 0);
    ASSERT_EQ(MP_GetCollectionSizeNoQuery(), 2) << "the songs of \"Mix\"";
    char text[cMediaPlayer::kTextSize];
    // The length leaves out the terminator: 2 + 5 + 3 + 5 = 15 bytes for ". Alpha - Third".
    EXPECT_EQ(MP_GetCollectionItemNoQuery(1, text), 15);
    EXPECT_STREQ(text, ". Alpha - Third");
    EXPECT_EQ(MP_GetCollectionItemIdNoQuery(1), 3u);
    EXPECT_EQ(MP_SetArtist(playlists, 0), -2) << "a song has no songs";

    // Narrowing the collection does not touch the player's queue, which is still empty.
    EXPECT_EQ(Playing(player), "result -1");
    // Queues "Third" before "First", the reverse of the collection, so that an index into the
    // queue and one into the collection mean different songs.
    const int order[] = { 1, 0 };
    EXPECT_EQ(MP_SetPlaylistWithIndices(player, order, 2), 0);
    EXPECT_EQ(Playing(player), "Alpha - Third");
    // Index 0 counts in the current collection, not in the queue: the queue starts with "Third",
    // yet "First" is chosen.
    EXPECT_EQ(MP_SetPlayingItem(player, 0), 0);
    EXPECT_EQ(Playing(player), "Alpha - First");
    // Index 0 is good and 2 is not. One bad index refuses the whole list, and the queue of two
    // stays as it was.
    const int outside[] = { 0, 2 };
    EXPECT_EQ(MP_SetPlaylistWithIndices(player, outside, 2), -2);
    EXPECT_EQ(MP_SetPlaylistWithIndices(player, nullptr, 1), -2);
    EXPECT_EQ(MP_SetPlaylistWithIndices(player, order, 0), -2);
    EXPECT_EQ(MusicLibrary::defaultLibrary().applicationMusicPlayer().queue().size(), 2u) << "the queue is kept";

    const int artists = MP_createQuery(2);
    // Listing the artists replaces the songs of "Mix" as the current collection, but the queue
    // still holds them.
    ASSERT_EQ(MP_GetCollectionSize(artists), 3);
    EXPECT_EQ(MP_SetArtist(artists, 2), 0);
    EXPECT_EQ(MP_GetCollectionItemNoQuery(0, text), 16);
    EXPECT_STREQ(text, ". Gamma - Fourth");
    // Index 0 is now "Fourth", which is not queued. The call still gives 0, and the song playing
    // does not change.
    EXPECT_EQ(MP_SetPlayingItem(player, 0), 0);
    EXPECT_EQ(Playing(player), "Alpha - First") << "a song outside the queue is not made the one playing";
}

// Texts are cut to 255 bytes at a character boundary: a character that does
// not fit whole is left out.
TEST_F(MediaHandlesTest, TextsAreCutAtCharacterBoundaries)
{
    struct Case
    {
        const char* character;
        int size;
    };
    const Case characters[] = { { "b", 1 }, { "\xC3\xA9", 2 }, { "\xE2\x82\xAC", 3 }, { "\xF0\x9D\x84\x9E", 4 } };
    const int player = MP_CreateMusicPlayerController(MP_PLAYER_APPLICATION);
    const int songs = MP_createQuery(3);
    // Counts up from 101, clear of the four ids the fixture has used.
    unsigned long long id = 100;
    for (const Case& c : characters) {
        for (int over : { 0, 1 }) {
            // Texts of 255 bytes, or 256, that end in the character: the
            // listing's ". artist - title" and the player's "artist - title".
            const auto padding = [&](int around) {
                // "around" is the number of fixed bytes: 5 for ". " and " - " in the listing, 3
                // for " - " alone in the player's text. With a 3-byte character and nothing over,
                // the listing needs 255 - 3 - 5 = 247 filler bytes.
                return std::string(static_cast<size_t>(255 + over - c.size - around), 'x');
            };
            MusicLibrary& library = MusicLibrary::defaultLibrary();
            // Each round adds two songs, the first sized for the listing's text and the second for
            // the player's.
            library.addSong({ ++id, padding(5), c.character, "", "" });
            library.addSong({ ++id, padding(3), c.character, "", "" });
            const std::string listed = ". " + padding(5) + " - " + c.character;
            const std::string playing = padding(3) + " - " + c.character;
            // One byte too many costs the whole character: a 256-byte text ending in 3 bytes of
            // one character shrinks to 253, not 255.
            const size_t cut = over ? static_cast<size_t>(c.size) : 0;

            // Lists again so that the songs just added are included; they are the last two
            // entries.
            const int count = MP_GetCollectionSize(songs);
            EXPECT_EQ(Item(songs, count - 2), listed.substr(0, listed.size() - cut)) << c.size << " over " << over;
            // The queue has to be filled again each round, since a song outside it is not made the
            // one playing.
            MP_SetQueueWithQuery(player, songs);
            MP_SetPlayingItem(player, count - 1);
            EXPECT_EQ(Playing(player), playing.substr(0, playing.size() - cut)) << c.size << " over " << over;
        }
    }

    // Each lead byte's sequence length, at the edges of its range: a text
    // ending in that sequence is kept whole at 255 bytes and loses the whole
    // sequence at 256. Bytes that lead no sequence count alone.
    struct Lead
    {
        unsigned char byte;
        int size;
    };
    char text[cMediaPlayer::kTextSize];
    // The size follows from the lead byte's top bits alone. C0 and F7 never occur in valid UTF-8,
    // yet they still count as leading two and four bytes.
    for (const Lead lead : { Lead{ 0x80, 1 }, Lead{ 0xC0, 2 }, Lead{ 0xDF, 2 }, Lead{ 0xE0, 3 }, Lead{ 0xEF, 3 },
                             Lead{ 0xF0, 4 }, Lead{ 0xF7, 4 }, Lead{ 0xF8, 1 }, Lead{ 0xFF, 1 } }) {
        const std::string sequence =
            std::string(1, static_cast<char>(lead.byte)) + std::string(static_cast<size_t>(lead.size - 1), '\x80');
        for (int over : { 0, 1 }) {
            // For a size of 3 and one byte over, 253 filler bytes and the sequence make 256, and
            // the cut leaves 253.
            const std::string padding(static_cast<size_t>(255 + over - lead.size), 'a');
            EXPECT_EQ(media::CopyCut(text, padding + sequence), over ? 256 - lead.size : 255) << int(lead.byte);
        }
    }
    // The text is far below 255 bytes, but its last lead byte calls for three bytes and only two
    // are there, so both go.
    EXPECT_EQ(media::CopyCut(text, "ab\xE2\x82"), 2) << "a character cut short at the end is left out";
    // Only "%@" takes a value; "%d" passes through as plain text. The third "%@" has none left and
    // becomes empty, so the space before it ends the result.
    EXPECT_EQ(media::FormatObjects("%@ %d %@ %@", { "one", "two" }), "one %d two ") << "no value left: nothing";
}

// Walks the facade from groups to the songs of one group, to a chosen queue, and back to groups
// under another query. Its indices refer to whatever the current collection holds at that moment.
TEST_F(MediaHandlesTest, TheFacadeBrowsesGroupsAndQueuesChosenSongs)
{
    cMediaPlayer::Initialize();
    cMediaPlayer media(MP_PLAYER_APPLICATION, 4);
    media.SetMainQueryType(4);
    EXPECT_EQ(media.GetMainQueryType(), 4);
    ASSERT_EQ(media.GetNumberOfGroups(), 2);
    char name[cMediaPlayer::kTextSize];
    EXPECT_EQ(media.GetGroupName(1, name), 5);
    EXPECT_STREQ(name, "Chill");

    media.Prepare(0);
    // While a group is selected, the group calls answer with its songs instead of listing the
    // groups again.
    media.m_selectedGroup = 0;
    // There are two playlists and also two songs in "Mix", so it is the name read next that shows
    // which of them was counted.
    ASSERT_EQ(media.GetNumberOfGroups(), 2) << "the songs of \"Mix\"";
    media.GetGroupName(1, name);
    EXPECT_STREQ(name, ". Alpha - Third");
    EXPECT_EQ(media.GetGroupId(1), 3u);

    // Index 1 within the songs of "Mix", which is "Third", not the second song of the library.
    int chosen[] = { 1 };
    media.SetCustomPlaylist(chosen, 1);
    EXPECT_TRUE(media.HasCustomPlaylist());
    EXPECT_EQ(media.Play(), cMediaPlayer::STATE_PLAYING);
    EXPECT_TRUE(media.IsPlaying());
    // The playing name has no leading ". " as the listing does: 5 + 3 + 5 = 13 bytes.
    EXPECT_EQ(media.GetCurrentPlayingName(name), 13);
    EXPECT_STREQ(name, "Alpha - Third");
    EXPECT_EQ(media.Skip(MP_SKIP_NEXT), cMediaPlayer::STATE_PLAYING) << "a queue of one repeats";
    EXPECT_EQ(media.Pause(), cMediaPlayer::STATE_PAUSED);
    EXPECT_FALSE(media.IsPlaying());
    EXPECT_EQ(media.GetLastState(), cMediaPlayer::STATE_PAUSED);
    EXPECT_EQ(media.GetPlayerState(), cMediaPlayer::STATE_STOPPED) << "the device's player";
    EXPECT_EQ(media.Stop(), cMediaPlayer::STATE_STOPPED);
    // A count of 0 drops the custom playlist, whatever the array holds.
    media.SetCustomPlaylist(chosen, 0);
    EXPECT_FALSE(media.HasCustomPlaylist());

    EXPECT_EQ(media.Reset(2), cMediaPlayer::STATE_STOPPED);
    // Without this the count would still be taken as that of a selected group's songs, not of the
    // artists.
    media.m_selectedGroup = cMediaPlayer::kNoGroup;
    ASSERT_EQ(media.GetNumberOfGroups(), 3) << "the artists";
    // Changing the type lists nothing by itself, so the three artists remain the current
    // collection. Type 3 leaves them alone in Prepare, while type 2 lets the same call narrow them
    // to the one song of "Beta".
    media.SetMainQueryType(3);
    media.Prepare(1);
    EXPECT_EQ(MP_GetCollectionSizeNoQuery(), 3) << "browsing songs there is no group to take";
    media.SetMainQueryType(2);
    media.Prepare(1);
    EXPECT_EQ(MP_GetCollectionSizeNoQuery(), 1) << "the songs of \"Beta\"";

    media.Reset(3);
    EXPECT_EQ(media.GetNumberOfGroups(), 4);
    media.Prepare();
    // Index 3 of the four songs listed is the one with id 4.
    media.SetNowPlayingItem(3);
    EXPECT_EQ(MusicLibrary::defaultLibrary().applicationMusicPlayer().nowPlayingItem()->persistentId, 4u);
}

// The facade takes two handles and gives them back, also when it changes
// its query; Initialize and ShutDown empty the table.
TEST_F(MediaHandlesTest, TheFacadeGivesItsHandlesBack)
{
    // Takes a handle that Initialize must clear. Were it still held, the facade would not get 1
    // and 2 and the counting below would be off by one.
    EXPECT_EQ(MP_createQuery(3), 1);
    cMediaPlayer::Initialize();
    {
        cMediaPlayer media(MP_PLAYER_APPLICATION, 3); // 1 and 2
        media.Reset(2); // 2 given back, 3 taken
    }
    // The search goes on after 3, the last number the facade took, and reaches 31 before it wraps
    // to the three handles given back.
    for (int handle = 4; handle <= 31; ++handle)
        ASSERT_EQ(MP_createQuery(3), handle);
    EXPECT_EQ(MP_createQuery(3), 1);
    EXPECT_EQ(MP_createQuery(3), 2);
    EXPECT_EQ(MP_createQuery(3), 3);
    // With 1, 2 and 3 taken again, all 31 are in use.
    EXPECT_EQ(MP_createQuery(3), -1);
    cMediaPlayer::ShutDown();
    EXPECT_EQ(MP_createQuery(3), 1);
}

// The picker over a window lists the library's songs; taps mark and unmark
// them, Done hands over the marked ones in library order, Cancel or Done
// without any cancels, and the picker leaves the screen, then the window.
TEST(MediaPickerTest, ThePickerListsTheSongsAndHandsOverThoseMarked)
{
    MusicLibrary& library = MusicLibrary::defaultLibrary();
    library.addSong({ 7, "Band", "First Light", "", "", "", 65.4 });
    library.addSong({ 8, "", "Untagged", "", "", "", 0.0 });
    library.addSong({ 9, "Duo", "Last Call", "", "", "", 3601.0 });
    // 65.4 seconds show as 1:05, with the fraction dropped. A length of 0 is not shown at all, and
    // neither is an empty artist.
    EXPECT_EQ(platform::SongPicker::rowText(*library.songs()[0]), "First Light - Band  1:05");
    EXPECT_EQ(platform::SongPicker::rowText(*library.songs()[1]), "Untagged");
    // Minutes are not turned into hours: 3601 seconds are 60 minutes and 1 second.
    EXPECT_EQ(platform::SongPicker::rowText(*library.songs()[2]), "Last Call - Duo  60:01");

    platform::Window window;
    const float bar = platform::SongPicker::BAR_HEIGHT, row = platform::TableView::DEFAULT_ROW_HEIGHT;
    // Rows start below the bar, and the tap goes to the middle of row i, counted from 0.
    const auto tapRow = [&](int i) { testsupport::tap(window, 160, bar + row * i + row / 2); };
    const auto tapDone = [&] { testsupport::tap(window, window.width() - 40, bar / 2); };
    {
        // The inner scope ends the picker while the window still lives, so the check after it can
        // see that its view was removed.
        cMP_Picker picker;
        picker.Init();
        picker.Display(window);
        ASSERT_EQ(window.subviews().size(), 1u);
        tapRow(0);
        tapRow(2);
        // The second tap on row 0 takes its mark off, leaving row 2 alone, the song with id 9.
        tapRow(0); // unmarked again
        EXPECT_FALSE(picker.IsDone() || picker.IsCancelled());
        tapDone();
        ASSERT_TRUE(picker.IsDone());
        ASSERT_EQ(picker.GetCollection()->items.size(), 1u);
        EXPECT_EQ(picker.GetCollection()->items[0]->persistentId, 9u);
        // After Done the view is only hidden and still belongs to the window; the next Init or the
        // picker's end removes it.
        EXPECT_TRUE(window.subviews()[0]->isHidden()) << "off the screen once picked";

        picker.Init();
        EXPECT_TRUE(window.subviews().empty()) << "a new picking takes the old picker away";
        picker.Display(window);
        // The mark on row 2 did not carry over to the new picking, so Done finds none and counts
        // as a cancel.
        tapDone();
        EXPECT_TRUE(picker.IsCancelled()) << "nothing marked";
        picker.Display(window);
        // A song is marked this time, yet Cancel hands over no collection.
        tapRow(1);
        testsupport::tap(window, 40, bar / 2); // Cancel
        EXPECT_TRUE(picker.IsCancelled());
        EXPECT_EQ(picker.GetCollection(), nullptr);
    }
    EXPECT_TRUE(window.subviews().empty()) << "the picker goes with its delegate";
}

} // namespace
