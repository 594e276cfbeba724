#pragma once
// A question to the music library: which songs (all, or those of one kind)
// and how they are grouped. Like the phone's queries it is live: each listing
// reads the library as it is at that moment. The stand-in's songs are all
// music, without composer, genre or compilation marks, so the podcast,
// audiobook, compilation, composer and genre queries list nothing.

#include "platform/music/MediaItem.h"

namespace platform {

class MusicLibrary;

class MediaQuery
{
public:
    // The platform's query kinds, numbered as the game's media layer names them.
    enum Kind
    {
        ALBUMS = 1,
        ARTISTS = 2,
        SONGS = 3,
        PLAYLISTS = 4,
        PODCASTS = 5,
        AUDIOBOOKS = 6,
        COMPILATIONS = 7,
        COMPOSERS = 8,
        GENRES = 9,
    };

    // The platform's groupings.
    enum Grouping
    {
        GROUPING_TITLE = 0,
        GROUPING_ALBUM = 1,
        GROUPING_ARTIST = 2,
        GROUPING_ALBUM_ARTIST = 3,
        GROUPING_COMPOSER = 4,
        GROUPING_GENRE = 5,
        GROUPING_PLAYLIST = 6,
        GROUPING_PODCAST_TITLE = 7,
    };

    MediaQuery(const MusicLibrary& library, Kind kind);

    Kind kind() const { return m_kind; }
    Grouping groupingType() const;
    // The songs, in library order.
    std::vector<MediaItemRef> items() const;
    // The songs grouped, groups in the order of their first song.
    std::vector<MediaCollectionRef> collections() const;

private:
    bool selects(const MediaItem& song) const;
    // The value songs are grouped by.
    const std::string& groupKey(const MediaItem& song) const;

    const MusicLibrary& m_library;
    Kind m_kind;
};

} // namespace platform
