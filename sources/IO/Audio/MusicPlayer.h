#pragma once
// The one object behind the music controls of the HUD and the menus. With
// the game's soundtrack chosen it plays, pauses and steps through the
// soundtrack list through the sound manager; with the user's library chosen
// it drives the application's library player. It also owns the master
// playlist: the library songs the player picked for the game (persistent id
// and display text, in order), kept in "masterplaylist.sav" in the Documents
// folder, one line per track: the id in decimal, then the text, which begins
// with a dot. A line of another form is damage: it is named in the log and
// ends the reading.
//
// MusicPlayer.cpp holds the music controls over the soundtrack and the
// library player; MusicPlayer_Playlist.cpp the master playlist and its file.
//
// The game uses the instance of getInstance; tests make their own over their
// sound manager. Main thread only.

#include "IO/Audio/IMusicPlayer.h"
#include "IO/Audio/MusicArray.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class SoundManager;

class MusicPlayer : public IMusicPlayer
{
public:
    static constexpr const char* kPlaylistFile = "masterplaylist.sav";

    static MusicPlayer& getInstance();

    // Reads the soundtrack list and loads the master playlist.
    explicit MusicPlayer(SoundManager& sounds);
    // Saves the master playlist.
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Starts (start) or resumes the current soundtrack entry, or plays the
    // library's queue; clears the stopped mark.
    void play(bool start) override;
    // With mark, the paused mark is set.
    void pause(bool mark);
    void playNext();
    void playPrevious();
    // Sets the paused mark and shows it on the HUD's music player.
    void setToPaused(bool paused);
    void SetPausedMark(bool paused) override { m_paused = paused; }
    // The music controls paused the music.
    bool isMusicPaused() const { return m_paused; }
    // No track was started since construction.
    bool isMusicStopped() const { return m_stopped; }

    // The first soundtrack entry of that resource name (ignoring case), else
    // entry 0, becomes the current one; its index.
    int setMusicTrackIndex(const char* name) override;
    int GetMusicTrackIndex() const { return m_current; }
    // The current entry's display name; "" without one.
    const char* getMusicTrackName() const;
    const MusicArray& GetSoundtrack() const { return m_soundtrack; }

    int GetNbOfTrack() const { return static_cast<int>(m_tracks.size()); }
    // Without a scan of the playlist: whole lists are added a song at a time.
    bool ContainsTrack(unsigned long long id) const { return m_ids.count(id) > 0; }
    // The first position of the id; -1.
    int GetTrackIndex(unsigned long long id) const;
    // Null outside the playlist.
    const char* GetTrackName(int position) const;
    // 0 outside the playlist.
    unsigned long long GetTrackId(int position) const;
    // False, changing nothing, when the id is in the playlist already.
    bool AddTrack(unsigned long long id, const char* text);
    // Each removes the first match and is false when there is none; later
    // tracks move up. Texts compare ignoring case.
    bool RemoveTrack(const char* text);
    bool RemoveTrack(int position);
    bool RemoveTrack(unsigned long long id);

    // Replaces the file whole, or leaves the previous one; false when it could
    // not be written.
    bool Save() const;
    // Empties the playlist, then appends the file's tracks: empty lines and
    // lines without a dot are skipped; a damaged line ends the reading with
    // a logged error, keeping the tracks before it.
    void Load();

private:
    int CurrentSoundId() const;
    // The soundtrack entry `step` away, or the library player's skip.
    void Step(int step, int librarySkip);
    bool ReadPlaylistLine(const std::string& line, int number);

    bool m_paused = false;
    bool m_stopped = true;
    int m_current = 0;
    MusicArray m_soundtrack;
    SoundManager& m_sounds;
    std::vector<std::pair<unsigned long long, std::string>> m_tracks;
    // The ids of m_tracks; a file may repeat one.
    std::unordered_multiset<unsigned long long> m_ids;
};
