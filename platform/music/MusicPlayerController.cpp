/*
 * Tracks a queue position, a playback state and a repeat mode, and drives one SongOutput to match.
 * Operations that affect the sound change these and then call updateOutput(), which compares them
 * with what the output holds and plays, pauses or stops it. Setting m_restart beforehand makes the
 * same song start over. When the output reports a song's end, songEnded() moves the queue on
 * through the same path.
 */
#include "platform/music/MusicPlayerController.h"

#include "platform/music/MediaQuery.h"
#include "platform/music/SongOutput.h"

#include <algorithm>

namespace platform {

// Defined here because the unique_ptr member needs SongOutput complete, and the header only
// declares it.
MusicPlayerController::MusicPlayerController() = default;
MusicPlayerController::~MusicPlayerController() = default;

void MusicPlayerController::setRunLoop(RunLoop* loop)
{
    // The output was built on the old loop, so it goes before the loop is replaced.
    m_output.reset();
    m_sounding = nullptr;
    m_loop = loop;
    m_restart = true;
    updateOutput();
}

void MusicPlayerController::play()
{
    if (m_queue.empty())
        return;
    m_state = PLAYING;
    updateOutput();
}

void MusicPlayerController::pause()
{
    if (m_state != STOPPED && m_state != INTERRUPTED)
        m_state = PAUSED;
    updateOutput();
}

void MusicPlayerController::stop()
{
    m_state = STOPPED;
    m_current = m_queue.empty() ? -1 : 0;
    updateOutput();
}

void MusicPlayerController::skipToNextItem()
{
    if (m_queue.empty())
        return;
    m_restart = true;
    if (m_current + 1 < static_cast<int>(m_queue.size()))
        ++m_current;
    else if (m_repeat == REPEAT_ALL)
        m_current = 0;
    else
        stop();
    // After stop() this second call finds nothing sounding and changes nothing.
    updateOutput();
}

void MusicPlayerController::skipToPreviousItem()
{
    m_restart = true;
    if (m_current > 0)
        --m_current;
    else if (m_repeat == REPEAT_ALL && !m_queue.empty())
        m_current = static_cast<int>(m_queue.size()) - 1;
    updateOutput();
}

void MusicPlayerController::skipToBeginning()
{
    m_restart = true;
    updateOutput();
}

void MusicPlayerController::songEnded()
{
    if (m_repeat == REPEAT_ONE)
        skipToBeginning();
    else
        skipToNextItem();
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
    // A queue with songs keeps the state, so a playing player goes straight on to the first new
    // song.
    if (m_queue.empty())
        m_state = STOPPED;
    // Also covers a new song at a freed one's address, which updateOutput() would otherwise take
    // for the one sounding.
    m_restart = true;
    updateOutput();
}

const MediaItem* MusicPlayerController::nowPlayingItem() const
{
    return m_current < 0 ? nullptr : m_queue[static_cast<size_t>(m_current)].get();
}

void MusicPlayerController::setNowPlayingItem(const MediaItem* song)
{
    // Matched by address, not by id; a song queued twice gives its first position.
    const auto found = std::find_if(m_queue.begin(), m_queue.end(),
                                    [song](const MediaItemRef& queued) { return queued.get() == song; });
    if (found == m_queue.end())
        return;
    m_current = static_cast<int>(found - m_queue.begin());
    m_restart = true;
    updateOutput();
}

void MusicPlayerController::reset()
{
    m_queue.clear();
    m_current = -1;
    m_state = STOPPED;
    m_repeat = REPEAT_DEFAULT;
    setRunLoop(nullptr);
}

void MusicPlayerController::updateOutput()
{
    // Taken before the early return: a restart asked for while silent is dropped, and the null
    // m_sounding makes the next song start afresh anyway.
    const bool restart = m_restart;
    m_restart = false;
    const bool sounds = m_state == PLAYING || m_state == PAUSED;
    const MediaItem* song = sounds ? nowPlayingItem() : nullptr;
    if (!m_loop || !song || song->path.empty()) {
        if (m_output && m_sounding)
            m_output->stop();
        m_sounding = nullptr;
        return;
    }
    if (!m_output)
        m_output = std::make_unique<SongOutput>(*m_loop, [this] { songEnded(); });
    if (restart || song != m_sounding)
        m_output->play(song->path, m_state == PAUSED);
    else
        m_output->setPaused(m_state == PAUSED);
    m_sounding = song;
}

} // namespace platform
