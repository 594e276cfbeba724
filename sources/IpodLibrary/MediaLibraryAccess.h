#pragma once
// The game's flat access to the device's music library: a table of 32
// numbered entries holding the library's players and queries, of which 1 to
// 31 are handed out as handles, and the current collection, the listing that
// the last MP_GetCollectionSize made (or MP_SetArtist / MP_SetPlaylist
// narrowed), which every item function indexes.
//
// Results: a handle, or 0 for success; -1 no handle free, no such item or no
// collection; -2 a bad argument (a handle outside 1 to 31, an index outside
// the collection, an unknown type); -3 the player stopped after a skip. An
// entry that holds no player (or no query) answers like an empty one: a
// player's operations do nothing and its state reads stopped; a query lists
// no collection. Texts are UTF-8 in buffers of 256 bytes, cut at a character
// boundary. Main thread only.

#include <cstdint>

// Player types.
enum
{
    MP_PLAYER_APPLICATION = 1, // the game's own player
    MP_PLAYER_DEVICE = 2, // the device's player, which other applications share
};

// Query types, and one that hands out a handle without a query.
enum
{
    MP_QUERY_ALBUMS = 1,
    MP_QUERY_ARTISTS = 2,
    MP_QUERY_SONGS = 3,
    MP_QUERY_PLAYLISTS = 4,
    MP_QUERY_PODCASTS = 5,
    MP_QUERY_AUDIOBOOKS = 6,
    MP_QUERY_COMPILATIONS = 7,
    MP_QUERY_COMPOSERS = 8,
    MP_QUERY_GENRES = 9,
    MP_QUERY_NONE = 10,
};

// MP_Skip kinds.
enum
{
    MP_SKIP_NEXT = 1,
    MP_SKIP_PREVIOUS = 2,
    MP_SKIP_TO_BEGINNING = 3,
};

int MP_Initialize();
int MP_ShutDown();
// A handle holding the player, set to repeat the whole queue.
int MP_CreateMusicPlayerController(int playerType);
int MP_createQuery(int queryType);
int MP_ReleaseMediaObject(int handle);

// The device player's state, whatever the handles hold.
int MP_GetPlayerState();
// That player's state; -1 for a bad handle.
int MP_GetPlaybackState(int player);
int MP_Play(int player);
int MP_Pause(int player);
int MP_Stop(int player);
int MP_Skip(int player, int kind);
int MP_SetQueueWithQuery(int player, int query);

// Lists the query (its songs when grouped by title, else its groups) as the
// current collection; the count.
int MP_GetCollectionSize(int query);
int MP_GetCollectionSizeNoQuery();
// The entry's text by the query's grouping: a song ". artist - title"
// (". title" without an artist), an album's title, an artist, a playlist's
// name. The text's length.
int MP_GetCollectionItem(int query, int index, char* text);
int MP_GetCollectionItemNoQuery(int index, char* text);
// The song's persistent id; -1 (as an unsigned number) when the query is not
// grouped by title or the entry is no song.
unsigned long long MP_GetCollectionItemId(int query, int index);
unsigned long long MP_GetCollectionItemIdNoQuery(int index);

int MP_SetPlayingItem(int player, int index);
// Queues the current collection's songs at the indices, in array order.
int MP_SetPlaylistWithIndices(int player, const int* indices, int count);
// "artist - title" (the title alone without an artist) of the song now
// playing, also traced; -1 when there is none.
int MP_GetPlayingItemName(int player, char* text);
// The current collection becomes the songs of its group at index.
int MP_SetArtist(int handle, int index);
int MP_SetPlaylist(int handle, int index);
