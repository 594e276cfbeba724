#pragma once
// A music player of the library: a queue of songs, the song now playing in
// it, a playback state and a repeat mode. Once the library has a run loop,
// the song now playing sounds while the player plays or is paused, through
// a SongOutput of the player's own, and the end of a song moves the player
// on as a skip does (or plays the song again when one song repeats); a song
// without a file keeps the state alone, as does every song without a loop.
//
// Skipping past the last song ends playback (the player stops at the start
// of its queue) unless the whole queue repeats, in which case it wraps; going
// back from the first song stays there unless the queue repeats, in which
// case it goes to the last. Skips keep the playback state; a skip, even to
// the same song, plays it from its beginning.

#include "platform/music/MediaItem.h"

#include <memory>

namespace platform {

class MediaQuery;
class RunLoop;
class SongOutput;

class MusicPlayerController
{
public:
    // The platform's values.
    enum PlaybackState
    {
        STOPPED = 0,
        PLAYING = 1,
        PAUSED = 2,
        INTERRUPTED = 3,
        SEEKING_FORWARD = 4,
        SEEKING_BACKWARD = 5,
    };

    enum RepeatMode
    {
        REPEAT_DEFAULT = 0, // the user's setting: none here
        REPEAT_NONE = 1,
        REPEAT_ONE = 2,
        REPEAT_ALL = 3,
    };

    MusicPlayerController();
    ~MusicPlayerController();
    MusicPlayerController(const MusicPlayerController&) = delete;
    MusicPlayerController& operator=(const MusicPlayerController&) = delete;

    // Where songs sound from; null silences the player (its state stays).
    // The loop must outlive the player or be replaced first.
    void setRunLoop(RunLoop* loop);

    PlaybackState playbackState() const { return m_state; }
    RepeatMode repeatMode() const { return m_repeat; }
    void setRepeatMode(RepeatMode mode) { m_repeat = mode; }

    // With an empty queue the player stays stopped.
    void play();
    // Playing or seeking becomes paused.
    void pause();
    // Back to the start of the queue.
    void stop();
    void skipToNextItem();
    void skipToPreviousItem();
    // Starts the song again.
    void skipToBeginning();

    // The queue's first song becomes the one now playing.
    void setQueueWithQuery(const MediaQuery& query);
    void setQueueWithItemCollection(const MediaItemCollection& collection);
    const std::vector<MediaItemRef>& queue() const { return m_queue; }

    // Null when the queue is empty.
    const MediaItem* nowPlayingItem() const;
    // A song of the queue becomes the one now playing; any other is ignored.
    void setNowPlayingItem(const MediaItem* song);

    // As made: nothing queued, stopped, the default repeat mode, silent.
    void reset();

private:
    void setQueue(std::vector<MediaItemRef> songs);
    void songEnded();
    // Makes the output sound what the state says: the song now playing,
    // paused or not, from its beginning when `m_restart` is set.
    void updateOutput();

    std::vector<MediaItemRef> m_queue;
    int m_current = -1; // position in the queue, -1 without a queue
    PlaybackState m_state = STOPPED;
    RepeatMode m_repeat = REPEAT_DEFAULT;
    RunLoop* m_loop = nullptr;
    std::unique_ptr<SongOutput> m_output;
    const MediaItem* m_sounding = nullptr; // the song the output holds
    bool m_restart = false;
};

} // namespace platform
