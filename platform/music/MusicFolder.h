#pragma once
// The user's music folder as the music library's songs: every file below it
// (eight folders deep at most) whose name SongFile takes and that opens as
// a song, in path order, with the title, artist and album of its tags (the
// file name stands for a missing title) and its length. A song's persistent
// id is a hash of its path inside the folder, so that it stays the same from
// run to run while the file stays where it is.

#include <string>

namespace platform {

class MusicLibrary;

class MusicFolder
{
public:
    static constexpr int MAX_DEPTH = 8;
    static constexpr int MAX_SONGS = 10000;

    struct ScanResult
    {
        int songs = 0;
        int skipped = 0; // files of a song's name that are no song
    };

    // The desktop's music folder: XDG_MUSIC_DIR of the user's
    // "user-dirs.dirs", else "Music" in the home folder; "" without a home.
    static std::string defaultFolder();

    // Adds the folder's songs to the library. A file that is no song is
    // skipped with a log line; songs past MAX_SONGS are left out, logged.
    static ScanResult scan(const std::string& folder, MusicLibrary& library);
};

} // namespace platform
