/*
 * Filters the library's songs by query kind and gathers them into groups. collections() walks the
 * result of items(), which keeps the songs selects() accepts, and files each one under its
 * groupKey(), chosen by groupingType(). Nothing is cached, and the library is held by reference,
 * so it must outlive the query.
 */
#include "platform/music/MediaQuery.h"

#include "platform/music/MusicLibrary.h"

#include <unordered_map>

namespace platform {

MediaQuery::MediaQuery(const MusicLibrary& library, Kind kind) : m_library(library), m_kind(kind) { }

MediaQuery::Grouping MediaQuery::groupingType() const
{
    switch (m_kind) {
    case ALBUMS:
    case COMPILATIONS:
        return GROUPING_ALBUM;
    case ARTISTS:
        return GROUPING_ARTIST;
    case PLAYLISTS:
        return GROUPING_PLAYLIST;
    case PODCASTS:
        return GROUPING_PODCAST_TITLE;
    case COMPOSERS:
        return GROUPING_COMPOSER;
    case GENRES:
        return GROUPING_GENRE;
    // SONGS and AUDIOBOOKS end up here.
    default:
        return GROUPING_TITLE;
    }
}

bool MediaQuery::selects(const MediaItem& song) const
{
    switch (m_kind) {
    case ALBUMS:
    case ARTISTS:
    case SONGS:
        return true;
    case PLAYLISTS:
        return !song.playlist.empty();
    default:
        return false;
    }
}

const std::string& MediaQuery::groupKey(const MediaItem& song) const
{
    switch (groupingType()) {
    case GROUPING_ALBUM:
        return song.album;
    case GROUPING_ARTIST:
        return song.artist;
    case GROUPING_PLAYLIST:
        return song.playlist;
    default:
        return song.title;
    }
}

std::vector<MediaItemRef> MediaQuery::items() const
{
    std::vector<MediaItemRef> selected;
    for (const MediaItemRef& song : m_library.songs()) {
        if (selects(*song))
            selected.push_back(song);
    }
    return selected;
}

std::vector<MediaCollectionRef> MediaQuery::collections() const
{
    std::vector<std::shared_ptr<MediaItemCollection>> groups;
    std::unordered_map<std::string, size_t> groupOf;
    const bool named = groupingType() == GROUPING_PLAYLIST;
    // Grouped by title, every song is a group of its own.
    const bool perSong = groupingType() == GROUPING_TITLE;
    for (const MediaItemRef& song : items()) {
        // Songs with an empty album or artist share one group under the empty key.
        const std::string& key = groupKey(*song);
        auto found = perSong ? groupOf.end() : groupOf.find(key);
        if (found == groupOf.end()) {
            // Two songs titled "Intro" in a title grouping become groups 0 and 1: the second
            // overwrites the map entry with 1, so found leads to its own new group. A plain insert
            // would leave the entry at 0 and put both songs in one group.
            found = groupOf.insert_or_assign(key, groups.size()).first;
            groups.push_back(std::make_shared<MediaItemCollection>());
            if (named)
                groups.back()->name = key;
        }
        groups[found->second]->items.push_back(song);
    }
    // The groups were mutable while being filled; this converts them to pointers to const.
    return { groups.begin(), groups.end() };
}

} // namespace platform
