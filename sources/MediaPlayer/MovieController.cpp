/*
 * Starts the logo movie on the run loop and drops the player when it reports its end, which also
 * clears the playing flag.
 */
#include "MediaPlayer/MovieController.h"

#include "IO/FileSystem/FileSystemIPhone.h"
#include "platform/movie/MoviePlayer.h"

std::string MovieController::LogoResourcePath()
{
    return FileSystemIPhone::getBundlePath() + "zlogo.m4v";
}

MovieController::MovieController(platform::RunLoop& loop) : m_loop(loop) { }

// Out of line because the header only declares platform::MoviePlayer, which the unique_ptr must
// see whole to delete.
MovieController::~MovieController() = default;

MovieController* MovieController::initController()
{
    sharedMovieController = this;
    return this;
}

void MovieController::startPlayback(const void*)
{
    // A player replaced here is gone and never reports, so a report is the
    // current player's.
    m_player = std::make_unique<platform::MoviePlayer>(m_loop, LogoResourcePath(),
                                                       [this] { myMovieFinishedCallback(m_player.get()); });
    m_scalingMode = SCALING_ASPECT_FILL;
    // Set before play(), so that a report made during play() would not be overwritten.
    isPlaying = true;
    m_player->play();
}

void MovieController::myMovieFinishedCallback(platform::MoviePlayer* player)
{
    if (player != m_player.get())
        return;
    m_player.reset();
    isPlaying = false;
}
