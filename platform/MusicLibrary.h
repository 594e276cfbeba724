#pragma once
// The device's music library, in place of the phone's media framework: the
// user's songs, and the two music players a game can drive (the game's own
// player and the device's, which other applications share). There is one
// library per device: tests fill it song by song; the desktop run reads it
// from a small text file in the Documents folder.
//
// The text file holds one song a line, its fields separated by tabs:
//
//     persistent id <TAB> artist <TAB> title [<TAB> album [<TAB> playlist]]
//
// The id is decimal and fits 64 bits; blank lines and lines starting with
// '#' are skipped. The first bad line (too few fields, an id that is no
// number or too large, an id already used, a line over 4096 bytes) ends the
// reading: the songs before it stay.

#include "platform/MediaItem.h"
#include "platform/MusicPlayerController.h"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {

class MusicLibrary
{
public:
    static constexpr const char* FILE_NAME = "musiclibrary.txt";
    static constexpr size_t MAX_LINE_BYTES = 4096;
    static constexpr size_t MAX_FILE_BYTES = 8 << 20;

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
    // No songs, and both players as made.
    void clear();

    // Adds the songs of the text (the file format above).
    ReadResult readText(const char* text, size_t size);
    // A file that does not exist adds nothing and is no error.
    ReadResult readFile(const std::string& path);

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
