#pragma once
// A music player of the library: a queue of songs, the song now playing in
// it, a playback state and a repeat mode. The stand-in plays no sound and
// keeps no playback position; it keeps what the game asks of a player.
//
// Skipping past the last song ends playback (the player stops at the start
// of its queue) unless the whole queue repeats, in which case it wraps; going
// back from the first song stays there unless the queue repeats, in which
// case it goes to the last. Skips keep the playback state.

#include "platform/MediaItem.h"

namespace platform {

class MediaQuery;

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
    // Starts the song again: without a playback position nothing changes.
    void skipToBeginning() { }

    // The queue's first song becomes the one now playing.
    void setQueueWithQuery(const MediaQuery& query);
    void setQueueWithItemCollection(const MediaItemCollection& collection);
    const std::vector<MediaItemRef>& queue() const { return m_queue; }

    // Null when the queue is empty.
    const MediaItem* nowPlayingItem() const;
    // A song of the queue becomes the one now playing; any other is ignored.
    void setNowPlayingItem(const MediaItem* song);

    // As made: nothing queued, stopped, the default repeat mode.
    void reset();

private:
    void setQueue(std::vector<MediaItemRef> songs);

    std::vector<MediaItemRef> m_queue;
    int m_current = -1; // position in the queue, -1 without a queue
    PlaybackState m_state = STOPPED;
    RepeatMode m_repeat = REPEAT_DEFAULT;
};

} // namespace platform
