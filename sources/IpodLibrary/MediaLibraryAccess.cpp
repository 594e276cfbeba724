/*
 * Backs the flat MP_ functions with a handle table and one shared listing. A create call takes a
 * free entry, and later calls check the handle's range before looking up the player or query in
 * it. MP_GetCollectionSize turns a query into the current collection, which the item, id, queueing
 * and narrowing functions then index, so it has to run before them. There is just one collection
 * for all handles: listing another query replaces it. Playback calls skip the collection and go
 * straight to the player.
 */
#include "IpodLibrary/MediaLibraryAccess.h"

#include "IpodLibrary/MediaText.h"
#include "platform/log/Log.h"
#include "platform/music/MediaQuery.h"
#include "platform/music/MusicLibrary.h"
#include "platform/music/MusicPlayerController.h"

#include <memory>
#include <cstdio>
#include <optional>

using platform::MediaEntry;
using platform::MediaItem;
using platform::MediaListing;
using platform::MediaQuery;
using platform::MusicPlayerController;

namespace {

constexpr int kEntries = 32;
constexpr int kLastHandle = kEntries - 1;
constexpr int kNoHandle = -1;
constexpr int kMissing = -1;
constexpr int kBadArgument = -2;
constexpr int kStoppedAfterSkip = -3;
constexpr unsigned long long kNoId = static_cast<unsigned long long>(-1);
constexpr unsigned long long kBadId = static_cast<unsigned long long>(-2);

// One entry of the table: a player of the library (not owned: the library
// has two), a query, or nothing.
struct MediaObject
{
    MusicPlayerController* player = nullptr;
    std::unique_ptr<MediaQuery> query;

    bool empty() const { return !player && !query; }
};

MediaObject g_MediaObjects[kEntries];
int g_CurrentMediaObjectIndex = 0;
// The current collection; none until a listing makes one.
std::optional<MediaListing> g_pCollections;

platform::MusicLibrary& Library()
{
    return platform::MusicLibrary::defaultLibrary();
}

bool IsHandle(int handle)
{
    return handle >= 1 && handle <= kLastHandle;
}

// The handle must have passed IsHandle, since the table is indexed unchecked; null when the entry
// holds a query or nothing.
MusicPlayerController* PlayerAt(int handle)
{
    return g_MediaObjects[handle].player;
}

const MediaQuery* QueryAt(int handle)
{
    return g_MediaObjects[handle].query.get();
}

// Round robin from after the last handle handed out; it becomes the cursor.
int TakeHandle()
{
    // With the cursor at 5 and entries 6 to 31 in use, the first pass finds nothing and the second
    // tries 1 to 5. An entry counts as taken only once the caller fills it, so a handle given out
    // for nothing moves the cursor but leaves its entry free.
    const int candidate = g_CurrentMediaObjectIndex + 1;
    for (int handle = candidate; handle <= kLastHandle; ++handle) {
        if (g_MediaObjects[handle].empty())
            return g_CurrentMediaObjectIndex = handle;
    }
    if (candidate == 1)
        return kNoHandle;
    g_CurrentMediaObjectIndex = 1;
    for (int handle = 1; handle < candidate; ++handle) {
        if (g_MediaObjects[handle].empty())
            return g_CurrentMediaObjectIndex = handle;
    }
    return kNoHandle;
}

bool InCollection(int index)
{
    return g_pCollections && index >= 0 && index < static_cast<int>(g_pCollections->size());
}

// Needs InCollection to have held for the index; null for an entry that is a group.
const MediaItem* SongAt(int index)
{
    return (*g_pCollections)[static_cast<size_t>(index)].item.get();
}

// "Artist - Title", or the title alone for a song without an artist (an
// untagged file's title is its file name).
std::string SongName(const MediaItem& song)
{
    return song.artist.empty() ? song.title : media::FormatObjects("%@ - %@", { song.artist, song.title });
}

std::string SongText(const MediaItem* song)
{
    // Artist "A" and title "B" give ". A - B", 7 bytes; an entry without a song gives an empty
    // text.
    return song ? ". " + SongName(*song) : std::string();
}

// The text of a group by grouping; false for a grouping without one.
bool GroupText(int grouping, const MediaEntry& entry, std::string& text)
{
    // Album and artist come from one representative song of the group; a group without one, or an
    // entry that is a song, gets an empty text and still counts as a success.
    const MediaItem* representative = entry.collection ? entry.collection->representativeItem() : nullptr;
    switch (grouping) {
    case MediaQuery::GROUPING_ALBUM:
        text = representative ? representative->album : "";
        return true;
    case MediaQuery::GROUPING_ARTIST:
        text = representative ? representative->artist : "";
        return true;
    case MediaQuery::GROUPING_PLAYLIST:
        text = entry.collection ? entry.collection->name : "";
        return true;
    default:
        return false;
    }
}

// What the player's state is after a control call; nothing reads stopped.
int StateOf(const MusicPlayerController* player)
{
    return player ? player->playbackState() : MusicPlayerController::STOPPED;
}

// The current collection becomes the songs of the group at index.
int NarrowToGroup(int handle, int index)
{
    if (!IsHandle(handle) || !InCollection(index))
        return kBadArgument;
    const MediaEntry entry = (*g_pCollections)[static_cast<size_t>(index)];
    // A narrowed list holds songs, not groups, so narrowing it again ends here until
    // MP_GetCollectionSize lists the groups anew.
    if (!entry.collection)
        return kBadArgument;
    MediaListing songs;
    for (const platform::MediaItemRef& song : entry.collection->items)
        songs.push_back({ song, nullptr });
    g_pCollections = std::move(songs);
    return 0;
}

// Runs control on the handle's player; an entry without one still gives 0, so success does not
// mean that anything played.
template <class Control>
int ControlPlayer(int handle, Control control)
{
    if (!IsHandle(handle))
        return kBadArgument;
    if (MusicPlayerController* player = PlayerAt(handle))
        control(*player);
    return 0;
}

} // namespace

int MP_Initialize()
{
    // Assigning an empty object frees an entry's query and merely forgets its player, which is not
    // stopped. Handles given out before are void afterwards.
    for (MediaObject& object : g_MediaObjects)
        object = MediaObject();
    g_CurrentMediaObjectIndex = 0;
    g_pCollections.reset();
    return 0;
}

int MP_ShutDown()
{
    return MP_Initialize();
}

int MP_CreateMusicPlayerController(int playerType)
{
    const int handle = TakeHandle();
    if (handle == kNoHandle)
        return kNoHandle;
    MusicPlayerController* player = nullptr;
    if (playerType == MP_PLAYER_APPLICATION)
        player = &Library().applicationMusicPlayer();
    else if (playerType == MP_PLAYER_DEVICE)
        player = &Library().iPodMusicPlayer();
    else
        return kBadArgument;
    // The mode is set on the library's own player, so it also changes for other handles that hold
    // the same one.
    player->setRepeatMode(MusicPlayerController::REPEAT_ALL);
    g_MediaObjects[handle].player = player;
    return handle;
}

int MP_createQuery(int queryType)
{
    const int handle = TakeHandle();
    if (handle == kNoHandle)
        return kNoHandle;
    if (queryType == MP_QUERY_NONE)
        return handle;
    if (queryType < MP_QUERY_ALBUMS || queryType > MP_QUERY_GENRES)
        return kBadArgument;
    g_MediaObjects[handle].query = std::make_unique<MediaQuery>(Library(), static_cast<MediaQuery::Kind>(queryType));
    return handle;
}

int MP_ReleaseMediaObject(int handle)
{
    if (!IsHandle(handle))
        return kBadArgument;
    // Releasing an empty entry changes nothing and returns 0. The current collection stays, so a
    // listing outlives the query that made it.
    g_MediaObjects[handle] = MediaObject();
    return 0;
}

int MP_GetPlayerState()
{
    return Library().iPodMusicPlayer().playbackState();
}

int MP_GetPlaybackState(int player)
{
    return IsHandle(player) ? StateOf(PlayerAt(player)) : -1;
}

int MP_Play(int player)
{
    if (!IsHandle(player)) {
        std::puts("-- MP_Playy() ERROR! MPERR_INVALID_ARGUMENT ");
        return kBadArgument;
    }
    return ControlPlayer(player, [](MusicPlayerController& controller) { controller.play(); });
}

int MP_Pause(int player)
{
    return ControlPlayer(player, [](MusicPlayerController& controller) { controller.pause(); });
}

int MP_Stop(int player)
{
    return ControlPlayer(player, [](MusicPlayerController& controller) { controller.stop(); });
}

int MP_Skip(int player, int kind)
{
    if (!IsHandle(player) || kind < MP_SKIP_NEXT || kind > MP_SKIP_TO_BEGINNING)
        return kBadArgument;
    MusicPlayerController* controller = PlayerAt(player);
    if (controller && kind == MP_SKIP_NEXT)
        controller->skipToNextItem();
    else if (controller && kind == MP_SKIP_PREVIOUS)
        controller->skipToPreviousItem();
    else if (controller)
        controller->skipToBeginning();
    // Read after the skip. An entry without a player reads stopped, so it returns -3 as well.
    return StateOf(controller) == MusicPlayerController::STOPPED ? kStoppedAfterSkip : 0;
}

int MP_SetQueueWithQuery(int player, int query)
{
    if (!IsHandle(player) || !IsHandle(query))
        return kBadArgument;
    MusicPlayerController* controller = PlayerAt(player);
    const MediaQuery* listed = QueryAt(query);
    if (controller && listed)
        controller->setQueueWithQuery(*listed);
    return 0;
}

int MP_GetCollectionSize(int query)
{
    if (!IsHandle(query))
        return kBadArgument;
    // Dropped before the query is looked up: a valid handle without a query leaves no collection,
    // while a handle out of range leaves the old one in place.
    g_pCollections.reset();
    const MediaQuery* listed = QueryAt(query);
    if (!listed)
        return 0;
    MediaListing listing;
    // An entry gets either a song or a group, never both; SongAt and GroupText rely on the other
    // one being null.
    if (listed->groupingType() == MediaQuery::GROUPING_TITLE) {
        for (platform::MediaItemRef& song : listed->items())
            listing.push_back({ std::move(song), nullptr });
    } else {
        for (platform::MediaCollectionRef& group : listed->collections())
            listing.push_back({ nullptr, std::move(group) });
    }
    // An empty listing still counts as a collection: the text and id functions then answer -2 for
    // any index, not -1.
    g_pCollections = std::move(listing);
    return static_cast<int>(g_pCollections->size());
}

int MP_GetCollectionSizeNoQuery()
{
    return g_pCollections ? static_cast<int>(g_pCollections->size()) : 0;
}

int MP_GetCollectionItem(int query, int index, char* text)
{
    if (!g_pCollections)
        return kMissing;
    if (!IsHandle(query) || !InCollection(index) || !text)
        return kBadArgument;
    // The grouping is that of the query, not of the list. After MP_SetArtist the list holds songs
    // while the query may still group by artist, which gives empty texts; the NoQuery variant
    // reads such a list.
    const MediaQuery* listed = QueryAt(query);
    const int grouping = listed ? listed->groupingType() : MediaQuery::GROUPING_TITLE;
    if (grouping == MediaQuery::GROUPING_TITLE)
        return media::CopyCut(text, SongText(SongAt(index)));
    std::string group;
    if (!GroupText(grouping, (*g_pCollections)[static_cast<size_t>(index)], group))
        return kBadArgument;
    return media::CopyCut(text, group);
}

int MP_GetCollectionItemNoQuery(int index, char* text)
{
    if (!g_pCollections)
        return kMissing;
    if (!InCollection(index) || !text)
        return kBadArgument;
    return media::CopyCut(text, SongText(SongAt(index)));
}

unsigned long long MP_GetCollectionItemId(int query, int index)
{
    if (!g_pCollections)
        return kNoId;
    if (!IsHandle(query) || !InCollection(index))
        return kBadId;
    const MediaQuery* listed = QueryAt(query);
    if (listed && listed->groupingType() != MediaQuery::GROUPING_TITLE)
        return kNoId;
    return MP_GetCollectionItemIdNoQuery(index);
}

unsigned long long MP_GetCollectionItemIdNoQuery(int index)
{
    if (!g_pCollections)
        return kNoId;
    if (!InCollection(index))
        return kBadId;
    const MediaItem* song = SongAt(index);
    return song ? song->persistentId : kNoId;
}

int MP_SetPlayingItem(int player, int index)
{
    if (!IsHandle(player))
        return kBadArgument;
    MusicPlayerController* controller = PlayerAt(player);
    // An index outside the collection is ignored and the call still returns 0.
    if (controller && InCollection(index))
        controller->setNowPlayingItem(SongAt(index));
    return 0;
}

int MP_SetPlaylistWithIndices(int player, const int* indices, int count)
{
    if (!IsHandle(player) || !indices || count < 1)
        return kBadArgument;
    if (!g_pCollections)
        return kMissing;
    // The songs are gathered first, so one bad index or a group entry refuses the whole call with
    // the queue untouched. Duplicates are kept: indices 2, 0, 2 give three entries, with song 2
    // first and last.
    platform::MediaItemCollection chosen;
    for (int at = 0; at < count; ++at) {
        if (!InCollection(indices[at]))
            return kBadArgument;
        const platform::MediaItemRef& song = (*g_pCollections)[static_cast<size_t>(indices[at])].item;
        if (!song)
            return kBadArgument;
        chosen.items.push_back(song);
    }
    if (MusicPlayerController* controller = PlayerAt(player))
        controller->setQueueWithItemCollection(chosen);
    return 0;
}

int MP_GetPlayingItemName(int player, char* text)
{
    if (!IsHandle(player) || !text)
        return kBadArgument;
    const MusicPlayerController* controller = PlayerAt(player);
    const MediaItem* song = controller ? controller->nowPlayingItem() : nullptr;
    if (!song)
        return kMissing;
    const std::string name = SongName(*song);
    // The name goes in as an argument, not as the format, so a percent sign in a title is printed
    // as it stands; the log gets the name before the cut.
    platform::Log::system("item string ++++++++++++++++:%s", name.c_str());
    return media::CopyCut(text, name);
}

int MP_SetArtist(int handle, int index)
{
    return NarrowToGroup(handle, index);
}

int MP_SetPlaylist(int handle, int index)
{
    return NarrowToGroup(handle, index);
}
