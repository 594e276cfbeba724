/*
 * Shows a movie's frames by the run loop's clock. The decoder stays one frame ahead: takeFramesDue
 * copies the frame that is due into m_shown and decodes the next, whose time dueTime reports. The
 * loop's calls to progress move the movie on and finish it after the last frame's time, while draw
 * uploads a frame only when it has changed.
 */
#include "platform/movie/MoviePlayer.h"

#include "platform/log/Log.h"
#include "platform/runloop/RunLoop.h"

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

bool MoviePlayer::openMovie()
{
    std::string error;
    if (!m_decoder.open(m_path, error)) {
        Log::write(LogLevel::Warning, "movie %s cannot be played (%s): skipped", m_path.c_str(), error.c_str());
    } else if (!m_decoder.nextFrame()) {
        Log::write(LogLevel::Warning, "movie %s cannot be played (%s): skipped", m_path.c_str(),
                   m_decoder.error().empty() ? "no frames" : m_decoder.error().c_str());
    } else {
        m_shown.assign(m_decoder.pixels().size(), 0);
        m_frameWaiting = true;
        return true;
    }
    return false;
}

void MoviePlayer::play()
{
    if (!m_opened) {
        m_opened = true;
        m_playable = openMovie();
    }
    m_playing = true;
    // Stopped at 4 s and resumed at loop time 100, the movie counts as started at 96, so at time
    // 101 its position is 5.
    m_startedAt = RunLoop::now() - m_stoppedAt;
    // The frame due now shows on the next draw, before the loop's turn.
    if (m_playable)
        takeFramesDue(m_stoppedAt);
}

void MoviePlayer::stop()
{
    if (m_playing)
        m_stoppedAt = RunLoop::now() - m_startedAt;
    m_playing = false;
}

double MoviePlayer::dueTime() const
{
    // A movie that cannot be played gives 0.0 and is left for progress to finish, so the owner's
    // callback does not run inside play.
    if (!m_playing || !m_playable)
        return m_playing ? 0.0 : -1.0;
    return m_startedAt + (m_frameWaiting ? m_decoder.frameTime() : m_endTime);
}

void MoviePlayer::takeFramesDue(double position)
{
    // A late turn skips frames: at 0.1 s, those at 0, 0.04 and 0.08 are taken and only the last
    // stays.
    while (m_frameWaiting && m_decoder.frameTime() <= position) {
        const double previous = m_shownTime;
        m_shown = m_decoder.pixels();
        m_shownTime = m_decoder.frameTime();
        m_shownChanged = true;
        // Decoding overwrites the decoder's pixels, so the copy above must come first.
        if (m_decoder.nextFrame())
            continue;
        m_frameWaiting = false;
        m_ended = true;
        if (!m_decoder.error().empty()) {
            Log::write(LogLevel::Warning, "movie %s: %s: the rest is skipped", m_path.c_str(),
                       m_decoder.error().c_str());
            // This time has already come, so the next check in progress finishes the movie.
            m_endTime = m_shownTime;
        } else {
            // The last frame is shown as long as the one before it was.
            m_endTime = m_shownTime + (m_shownTime > previous ? m_shownTime - previous : 1.0 / 30);
        }
    }
}

void MoviePlayer::progress(short, double now)
{
    if (!m_playing)
        return;
    if (m_playable) {
        const double position = now - m_startedAt;
        takeFramesDue(position);
        if (!m_ended || position < m_endTime)
            return;
    }
    finish();
}

void MoviePlayer::finish()
{
    m_playing = false;
    // The owner may destroy the player from here.
    const std::function<void()> finished = m_finished;
    // The local copy survives the player's destruction; no member may be touched after this call.
    finished();
}

void MoviePlayer::draw(Presentation presentation, int framebufferWidth, int framebufferHeight)
{
    if (m_shownChanged) {
        m_screen.show(m_shown.data(), m_decoder.width(), m_decoder.height());
        m_shownChanged = false;
    }
    m_screen.draw(presentation, framebufferWidth, framebufferHeight);
}

} // namespace platform
