/*
 * Moves a position through a queue of songs and keeps a playback state beside it. The queue
 * changes only in setQueue() and reset(), which set up the rule the other methods rely on: the
 * position is -1 when the queue is empty and a valid index otherwise.
 */
#include "platform/MusicPlayerController.h"

#include "platform/MediaQuery.h"

#include <algorithm>

namespace platform {

void MusicPlayerController::play()
{
    if (m_queue.empty())
        return;
    m_state = PLAYING;
}

void MusicPlayerController::pause()
{
    if (m_state != STOPPED && m_state != INTERRUPTED)
        m_state = PAUSED;
}

void MusicPlayerController::stop()
{
    m_state = STOPPED;
    m_current = m_queue.empty() ? -1 : 0;
}

void MusicPlayerController::skipToNextItem()
{
    if (m_queue.empty())
        return;
    // With three songs and position 2, 2 + 1 < 3 fails: REPEAT_ALL wraps to 0, and the other
    // modes, REPEAT_ONE included, stop.
    if (m_current + 1 < static_cast<int>(m_queue.size()))
        ++m_current;
    else if (m_repeat == REPEAT_ALL)
        m_current = 0;
    else
        stop();
}

void MusicPlayerController::skipToPreviousItem()
{
    if (m_current > 0)
        --m_current;
    else if (m_repeat == REPEAT_ALL && !m_queue.empty())
        m_current = static_cast<int>(m_queue.size()) - 1;
}

void MusicPlayerController::setQueueWithQuery(const MediaQuery& query)
{
    setQueue(query.items());
}

void MusicPlayerController::setQueueWithItemCollection(const MediaItemCollection& collection)
{
    setQueue(collection.items);
}

void MusicPlayerController::setQueue(std::vector<MediaItemRef> songs)
{
    m_queue = std::move(songs);
    m_current = m_queue.empty() ? -1 : 0;
    // A queue with songs leaves the state alone, so a playing player goes on from the new first
    // song.
    if (m_queue.empty())
        m_state = STOPPED;
}

const MediaItem* MusicPlayerController::nowPlayingItem() const
{
    return m_current < 0 ? nullptr : m_queue[static_cast<size_t>(m_current)].get();
}

void MusicPlayerController::setNowPlayingItem(const MediaItem* song)
{
    // Songs are matched by address, so an equal copy is not found.
    const auto found = std::find_if(m_queue.begin(), m_queue.end(),
                                    [song](const MediaItemRef& queued) { return queued.get() == song; });
    if (found != m_queue.end())
        m_current = static_cast<int>(found - m_queue.begin());
}

void MusicPlayerController::reset()
{
    m_queue.clear();
    m_current = -1;
    m_state = STOPPED;
    m_repeat = REPEAT_DEFAULT;
}

} // namespace platform
