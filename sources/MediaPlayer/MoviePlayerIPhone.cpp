/*
 * Keeps a movie controller, published through g_sharedMovieController, and a separate movie
 * started by playMovie. IsPlaying asks the shared controller, so it does not reflect the movie of
 * playMovie.
 */
#include "MediaPlayer/MoviePlayerIPhone.h"

#include "Core/Logs.h"
#include "MediaPlayer/MovieController.h"
#include "platform/movie/MoviePlayer.h"

MovieController* g_sharedMovieController = nullptr;

namespace {

void TraceMoviePlayer(const char* text)
{
    Logs::trace("MoviePlayerIPhone", text);
}

} // namespace

MoviePlayerIPhone::MoviePlayerIPhone(platform::RunLoop& loop) : m_loop(loop)
{
    TraceMoviePlayer("->MoviePlayer()");
    m_controller = std::make_unique<MovieController>(loop);
    g_sharedMovieController = m_controller->initController();
    TraceMoviePlayer("->MoviePlayer()");
}

MoviePlayerIPhone::~MoviePlayerIPhone()
{
    DestroyMe();
}

// The name is not used: the logo movie plays whatever is asked for.
void MoviePlayerIPhone::playMovie(const char*)
{
    // The movie is kept so that it plays on, but nobody listens for its end.
    m_movie = std::make_unique<platform::MoviePlayer>(m_loop, MovieController::LogoResourcePath(), [] {});
    m_movie->play();
}

void MoviePlayerIPhone::stopMovie()
{
    TraceMoviePlayer("->stopMovie()");
    TraceMoviePlayer("<-stopMovie()");
}

bool MoviePlayerIPhone::IsPlaying() const
{
    return g_sharedMovieController && g_sharedMovieController->IsPlaying();
}

void MoviePlayerIPhone::DestroyMe()
{
    // The global is cleared only while it points to this controller, since a later instance may
    // have put its own there. A second call, such as the destructor's, finds no controller left to
    // release.
    if (g_sharedMovieController == m_controller.get())
        g_sharedMovieController = nullptr;
    m_controller.reset();
}
