/*
 * Plays the bundle's logo movie once per object and drops the player when it ends. Losing and
 * regaining the application's active state stops and resumes a movie that is still playing.
 */
#include "LogoMovie.h"

LogoMovie::LogoMovie(platform::RunLoop& loop, std::string bundlePath)
    : m_loop(loop), m_bundlePath(std::move(bundlePath))
{
}

void LogoMovie::checkPlayMovie()
{
    // m_started is never cleared, so later calls do nothing even after the movie has ended.
    if (m_playing || m_started)
        return;
    playMovie(m_bundlePath + "zlogo.m4v");
    m_started = true;
    m_playing = true;
}

void LogoMovie::playMovie(const std::string& path)
{
    m_player = std::make_unique<platform::MoviePlayer>(m_loop, path, [this] { movieFinishedCallback(); });
    m_paused = false;
    m_player->play();
}

void LogoMovie::movieFinishedCallback()
{
    // A finish reported while paused is ignored, so the player is still there to resume.
    if (m_paused)
        return;
    m_player.reset();
    m_playing = false;
}

void LogoMovie::draw(platform::Presentation presentation, int framebufferWidth, int framebufferHeight)
{
    if (m_playing && m_player)
        m_player->draw(presentation, framebufferWidth, framebufferHeight);
}

void LogoMovie::applicationWillResignActive()
{
    if (!m_playing || !m_player)
        return;
    // Set before stop(), so that a finish callback caused by stopping finds the flag up.
    m_paused = true;
    m_player->stop();
}

void LogoMovie::applicationDidBecomeActive()
{
    if (!m_playing || !m_player)
        return;
    m_paused = false;
    m_player->play();
}
