// The music library: its song list, its queries and its players.
#include "platform/music/MediaQuery.h"
#include "platform/music/MusicLibrary.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::MediaQuery;
using platform::MusicLibrary;
using platform::MusicPlayerController;

// Keeps the order of the list, so comparing the ids checks the order of the songs as well as which
// ones are there.
std::vector<unsigned long long> Ids(const std::vector<platform::MediaItemRef>& songs)
{
    std::vector<unsigned long long> ids;
    for (const auto& song : songs)
        ids.push_back(song->persistentId);
    return ids;
}

// Each case puts one bad line after the same good text. The songs before it must stay, the error
// must name its line, and the song after it must not be read.
TEST(MusicLibraryTest, TheSongFileReadsUpToItsFirstBadLine)
{
    const std::string good = "# id, artist, title, album, playlist\n"
                             "\n"
                             "18446744073709551615\tArtist\tTitle\tAlbum\tPlaylist\r\n"
                             "7\t\tNo artist\n"
                             "6\tArtist\t" +
        std::string(4096 - 9, 't') +
        "\n" // at the line limit
        "5\tArtist\tTitle\tAlbum\n";
    struct Case
    {
        const char* what;
        std::string bad;
        const char* reason;
    };
    const Case cases[] = {
        { "two fields", "8\tArtist\n", "line 7: not" },
        { "six fields", "8\ta\tb\tc\td\te\n", "line 7: not" },
        { "an id past 64 bits", "18446744073709551616\ta\tb\n", "line 7: the id" },
        { "an id that is no number", "8x\ta\tb\n", "line 7: the id" },
        { "no id", "\ta\tb\n", "line 7: the id" },
        { "an id used twice", "7\ta\tb\n", "line 7: the id 7 is used twice" },
        { "a line one byte too long", "8\ta\t" + std::string(4096 - 3, 'b') + "\n", "line 7: longer than 4096" },
    };
    for (const Case& c : cases) {
        MusicLibrary library;
        const std::string text = good + c.bad + "9\tAfter\tThe damage\n";
        const MusicLibrary::ReadResult read = library.readText(text.data(), text.size());
        EXPECT_EQ(read.songs, 4) << c.what;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // error begins with the reason.
        EXPECT_EQ(read.error.rfind(c.reason, 0), 0u) << c.what << ": " << read.error;
        // Asserted rather than expected, since the lines below index up to the fourth song.
        ASSERT_EQ(Ids(library.songs()), (std::vector<unsigned long long>{ 18446744073709551615ULL, 7, 6, 5 }))
            << c.what;
        const platform::MediaItem& first = *library.songs()[0];
        EXPECT_EQ(first.playlist, "Playlist") << "a line may end in \\r\\n";
        EXPECT_EQ(first.album, "Album");
        EXPECT_EQ(library.songs()[1]->title, "No artist");
        EXPECT_EQ(library.songs()[3]->album, "Album");
        EXPECT_EQ(library.songs()[3]->playlist, "");
    }
}

TEST(MusicLibraryTest, QueriesSelectAndGroupTheSongsLive)
{
    MusicLibrary library;
    // The fields are id, artist, title, album and playlist. Artists, albums and playlists repeat
    // while titles do not, so the groupings give different results.
    library.addSong({ 1, "Alpha", "One", "North", "" });
    library.addSong({ 2, "Beta", "Two", "South", "Road" });
    library.addSong({ 3, "Alpha", "Three", "South", "Road" });
    const MediaQuery songs(library, MediaQuery::SONGS);
    const MediaQuery albums(library, MediaQuery::ALBUMS);
    const MediaQuery playlists(library, MediaQuery::PLAYLISTS);
    EXPECT_EQ(songs.groupingType(), MediaQuery::GROUPING_TITLE);
    EXPECT_EQ(albums.groupingType(), MediaQuery::GROUPING_ALBUM);
    EXPECT_EQ(MediaQuery(library, MediaQuery::ARTISTS).groupingType(), MediaQuery::GROUPING_ARTIST);
    EXPECT_EQ(playlists.groupingType(), MediaQuery::GROUPING_PLAYLIST);
    EXPECT_EQ(MediaQuery(library, MediaQuery::GENRES).groupingType(), MediaQuery::GROUPING_GENRE);
    // Song 1 has an empty playlist, so a playlist query leaves it out.
    EXPECT_EQ(Ids(playlists.items()), (std::vector<unsigned long long>{ 2, 3 }));
    EXPECT_EQ(Ids(MediaQuery(library, MediaQuery::PODCASTS).items()), std::vector<unsigned long long>{});

    // Added after the queries were built: they look in the library when asked and keep no list
    // from their construction. Song 4 joins song 1 under "North", so there are still two albums.
    library.addSong({ 4, "Gamma", "Four", "North", "" });
    const auto groups = albums.collections();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(Ids(groups[0]->items), (std::vector<unsigned long long>{ 1, 4 })) << "the song added later is seen";
    // The group "South" holds songs 2 and 3 and is represented by its first.
    EXPECT_EQ(groups[1]->representativeItem()->persistentId, 2u);
    // Songs 1 and 4 have no playlist and form no nameless group, which leaves "Road" alone.
    const auto named = playlists.collections();
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]->name, "Road");
    const auto single = songs.collections();
    EXPECT_EQ(single.size(), 4u) << "by title, every song is a group of its own";
    // An empty collection has no first item to give and answers null.
    EXPECT_EQ(platform::MediaItemCollection().representativeItem(), nullptr);
}

TEST(MusicLibraryTest, APlayerStepsThroughItsQueue)
{
    MusicLibrary library;
    // The songs differ in nothing but their ids, so the ids alone show where the player stands.
    for (unsigned long long id : { 1, 2, 3 })
        library.addSong({ id, "A", "T", "", "" });
    MusicPlayerController& player = library.applicationMusicPlayer();
    // The library has songs, but the player plays from its own queue, which is still empty.
    // Neither play nor pause may then leave STOPPED.
    player.play();
    EXPECT_EQ(player.playbackState(), MusicPlayerController::STOPPED) << "nothing queued";
    player.pause();
    EXPECT_EQ(player.playbackState(), MusicPlayerController::STOPPED);
    EXPECT_EQ(player.nowPlayingItem(), nullptr);

    player.setQueueWithQuery(MediaQuery(library, MediaQuery::SONGS));
    player.skipToPreviousItem();
    EXPECT_EQ(player.nowPlayingItem()->persistentId, 1u) << "before the first song: it stays";
    // From song 1 two skips reach song 3, still playing. The third runs past the end, which stops
    // the player and puts it back on song 1.
    player.play();
    player.skipToNextItem();
    player.skipToNextItem();
    EXPECT_EQ(player.nowPlayingItem()->persistentId, 3u);
    EXPECT_EQ(player.playbackState(), MusicPlayerController::PLAYING);
    player.skipToNextItem();
    EXPECT_EQ(player.playbackState(), MusicPlayerController::STOPPED) << "past the last song, without repeating";
    EXPECT_EQ(player.nowPlayingItem()->persistentId, 1u);

    // Now both ends wrap: back from song 1 is song 3, and forward from song 3 is song 1. The
    // player is stopped here, so skipping moves the position without needing playback.
    player.setRepeatMode(MusicPlayerController::REPEAT_ALL);
    player.skipToPreviousItem();
    EXPECT_EQ(player.nowPlayingItem()->persistentId, 3u);
    player.skipToNextItem();
    EXPECT_EQ(player.nowPlayingItem()->persistentId, 1u);

    // This song has the same id and tags as one in the queue and is still refused: the player
    // looks for the item itself, not for an equal one. The library's own second song is accepted,
    // so the queue shares the library's items.
    MusicLibrary other;
    other.addSong({ 3, "A", "T", "", "" });
    player.setNowPlayingItem(other.songs()[0].get());
    EXPECT_EQ(player.nowPlayingItem()->persistentId, 1u) << "a song outside the queue";
    player.setNowPlayingItem(library.songs()[1].get());
    EXPECT_EQ(player.nowPlayingItem()->persistentId, 2u);

    // Playing first makes the stop visible: the state has to change when the empty queue arrives.
    player.play();
    player.setQueueWithItemCollection(platform::MediaItemCollection());
    EXPECT_EQ(player.playbackState(), MusicPlayerController::STOPPED) << "an empty queue stops";
    EXPECT_EQ(&library.iPodMusicPlayer() != &player, true);
    // Filled again so that reset has a queue to empty. The repeat mode is still REPEAT_ALL from
    // above, so its return to the default is a real change too.
    player.setQueueWithQuery(MediaQuery(library, MediaQuery::SONGS));
    player.reset();
    EXPECT_EQ(player.repeatMode(), MusicPlayerController::REPEAT_DEFAULT);
    EXPECT_TRUE(player.queue().empty());
    EXPECT_EQ(player.nowPlayingItem(), nullptr);
}

} // namespace
