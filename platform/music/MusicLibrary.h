#pragma once
// The device's music library, in place of the phone's media framework: the
// user's songs, and the two music players a game can drive (the game's own
// player and the device's, which other applications share). There is one
// library per device: the desktop run fills it from the user's music folder
// (MusicFolder) and gives it the run loop its players sound from; tests
// fill it song by song, from a folder, or from a song list.
//
// A song list is text, one song a line, its fields separated by tabs:
//
//     persistent id <TAB> artist <TAB> title [<TAB> album [<TAB> playlist]]
//
// The id is decimal and fits 64 bits; blank lines and lines starting with
// '#' are skipped. The first bad line (too few fields, an id that is no
// number or too large, an id already used, a line over 4096 bytes) ends the
// reading: the songs before it stay.

#include "platform/music/MediaItem.h"
#include "platform/music/MusicPlayerController.h"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {

class RunLoop;

class MusicLibrary
{
public:
    static constexpr size_t MAX_LINE_BYTES = 4096;

    // What a reading gave: the songs added, and why it stopped early ("" when
    // it did not).
    struct ReadResult
    {
        int songs = 0;
        std::string error;
    };

    static MusicLibrary& defaultLibrary();

    // False, adding nothing, when a song of that id is in the library.
    bool addSong(MediaItem song);
    const std::vector<MediaItemRef>& songs() const { return m_songs; }
    bool hasSongs() const { return !m_songs.empty(); }
    // No songs, and both players as made (silent).
    void clear();
    // Where both players' songs sound from; null silences them.
    void setRunLoop(RunLoop* loop);

    // Adds the songs of a song list (the format above).
    ReadResult readText(const char* text, size_t size);

    MusicPlayerController& applicationMusicPlayer() { return m_applicationPlayer; }
    MusicPlayerController& iPodMusicPlayer() { return m_devicePlayer; }

private:
    // "" when the line gave a song, else why it did not.
    std::string readLine(const std::string& line);

    std::vector<MediaItemRef> m_songs;
    std::unordered_set<uint64_t> m_ids;
    MusicPlayerController m_applicationPlayer;
    MusicPlayerController m_devicePlayer;
};

} // namespace platform
