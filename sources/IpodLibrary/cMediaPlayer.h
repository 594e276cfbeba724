#pragma once
// The game's facade over the device's music library (MediaLibraryAccess):
// one player handle and one browsing query handle. The menus browse the
// query's list (or, with a group selected, that group's songs), queue songs
// on the player and drive it; the application pauses and resumes it with
// the game. One instance exists, kept by the application.

class cMediaPlayer
{
public:
    // The platform's playback states.
    enum PlayerState
    {
        STATE_STOPPED = 0,
        STATE_PLAYING = 1,
        STATE_PAUSED = 2,
        STATE_INTERRUPTED = 3,
        STATE_SEEKING_FORWARD = 4,
        STATE_SEEKING_BACKWARD = 5,
    };

    static constexpr int kNoGroup = -1;
    // The game's text buffers: 255 bytes and the terminator.
    static constexpr int kTextSize = 256;

    // Empties the handle table: before the first instance is made.
    static void Initialize();
    // Releases every handle: at the end.
    static void ShutDown();

    // A player of type playerType (1 the game's own, 2 the device's) and a
    // query of type queryType (1 to 9, as the handle table numbers them).
    cMediaPlayer(int playerType, int queryType);
    ~cMediaPlayer();
    cMediaPlayer(const cMediaPlayer&) = delete;
    cMediaPlayer& operator=(const cMediaPlayer&) = delete;

    void SetMainQueryType(int type) { m_mainQueryType = type; }
    int GetMainQueryType() const { return m_mainQueryType; }

    // The device player's state, whatever this one's player is.
    int GetPlayerState() const;
    // Each drives the player, then returns its state, now the last known one.
    int Play();
    int Pause();
    int Stop();
    // 1 next, 2 previous, 3 the start of the song.
    int Skip(int kind);
    // A new browsing query of the type; the player's state as above.
    int Reset(int queryType);

    // The query's list, or the selected group's songs.
    int GetNumberOfGroups();
    // The entry's text (kTextSize bytes) and its length.
    int GetGroupName(int index, char* text);
    // A song's persistent id.
    unsigned long long GetGroupId(int index);

    // The whole query becomes the player's queue.
    void Prepare();
    // With playlists (4) or albums and artists (1, 2) browsed, the group's
    // songs become the list.
    void Prepare(int group);
    void SetNowPlayingItem(int index);
    // The list's songs at the indices become the player's queue.
    void SetCustomPlaylist(int* indices, int count);
    // "artist - title", or the title alone, of the song now playing
    // (kTextSize bytes); -1 when none.
    int GetCurrentPlayingName(char* text);

    bool IsPlaying() const { return m_playing; }
    bool HasCustomPlaylist() const { return m_customPlaylist; }
    int GetLastState() const { return m_lastState; }

    // The group whose songs the list shows; kNoGroup for the query's own list.
    // The music pages write it.
    int m_selectedGroup = kNoGroup;

private:
    int ReadState();

    int m_player;
    int m_query;
    bool m_playing = false;
    bool m_customPlaylist = false;
    int m_mainQueryType;
    int m_lastState = STATE_STOPPED;
};
