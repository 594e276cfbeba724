/*
 * Plays a movie as a mere wait: play() sets an end time from the clock, and the first progress()
 * call at or after it runs the owner's callback.
 */
#include "platform/MoviePlayer.h"

#include "platform/RunLoop.h"

namespace platform {

MoviePlayer::MoviePlayer(RunLoop& loop, std::string path, std::function<void()> finished)
    : m_loop(loop), m_path(std::move(path)), m_finished(std::move(finished))
{
    m_loop.addSource(this);
}

MoviePlayer::~MoviePlayer()
{
    m_loop.removeSource(this);
}

void MoviePlayer::play()
{
    m_playing = true;
    m_end = RunLoop::now() + m_duration;
}

void MoviePlayer::stop()
{
    m_playing = false;
}

void MoviePlayer::progress(short, double now)
{
    if (!m_playing || now < m_end)
        return;
    // Cleared before the callback, so a play() made inside it stays in force.
    m_playing = false;
    // The owner may destroy the player from here.
    const std::function<void()> finished = m_finished;
    finished();
}

} // namespace platform
