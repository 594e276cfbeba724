#pragma once
// The values of the music library: a song, a group of songs, and one entry of
// a listing, which is either. Songs are shared, never changed once in the
// library, so listings, queues and groups hold them by reference.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct MediaItem
{
    uint64_t persistentId = 0;
    std::string artist;
    std::string title;
    std::string album;
    std::string playlist; // "" when the song is in no playlist
    std::string path = {}; // the song's file; "" for a song that has none to play
    double duration = 0.0; // seconds
};

using MediaItemRef = std::shared_ptr<const MediaItem>;

// The songs of one album, artist or playlist.
struct MediaItemCollection
{
    std::string name; // the playlist's name; "" for other groups
    std::vector<MediaItemRef> items;

    // The first song; null for an empty group.
    const MediaItem* representativeItem() const { return items.empty() ? nullptr : items.front().get(); }
};

using MediaCollectionRef = std::shared_ptr<const MediaItemCollection>;

// One entry of a listing: a song or a group, never both.
struct MediaEntry
{
    MediaItemRef item;
    MediaCollectionRef collection;
};

using MediaListing = std::vector<MediaEntry>;

} // namespace platform
