#pragma once
// The logo movie "zlogo.m4v" of the bundle, played once on the first game
// frame of the process, full screen over black. Resigning active stops it,
// becoming active plays it on, and its finish is ignored while it is
// stopped that way. A movie that is missing or cannot be played is skipped
// (the player logs why).

#include "platform/movie/MoviePlayer.h"

#include <memory>
#include <string>

namespace platform {
class RunLoop;
}

class LogoMovie
{
public:
    LogoMovie(platform::RunLoop& loop, std::string bundlePath);

    // Starts the movie unless it plays or has played.
    void checkPlayMovie();
    bool isMoviePlaying() const { return m_playing; }
    // The movie's frame due over the bound framebuffer, while it plays.
    void draw(platform::Presentation presentation, int framebufferWidth, int framebufferHeight);
    void applicationWillResignActive();
    void applicationDidBecomeActive();

    // The player while it exists (for tests).
    platform::MoviePlayer* player() { return m_player.get(); }

private:
    void playMovie(const std::string& path);
    void movieFinishedCallback();

    platform::RunLoop& m_loop;
    std::string m_bundlePath;
    std::unique_ptr<platform::MoviePlayer> m_player;
    bool m_paused = false;
    bool m_playing = false;
    bool m_started = false;
};
