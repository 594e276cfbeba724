#pragma once
// Plays the bundle's logo movie ("zlogo" of type "m4v") full screen, filling
// the screen, and watches it to its end: it reports playing from
// startPlayback until the platform player says the movie finished. No video
// is decoded on this platform: the movie "plays" on the run loop for the
// platform player's set duration.

#include <memory>
#include <string>

namespace platform {
class MoviePlayer;
class RunLoop;
} // namespace platform

class MovieController
{
public:
    // The platform's scaling modes.
    enum ScalingMode
    {
        SCALING_NONE = 0,
        SCALING_ASPECT_FIT = 1,
        SCALING_ASPECT_FILL = 2,
        SCALING_FILL = 3,
    };

    // The logo movie's path in the application bundle.
    static std::string LogoResourcePath();

    explicit MovieController(platform::RunLoop& loop);
    ~MovieController();
    MovieController(const MovieController&) = delete;
    MovieController& operator=(const MovieController&) = delete;

    // Makes the controller its own shared controller; returns it.
    MovieController* initController();
    // False until startPlayback, and again once the movie finished.
    bool IsPlaying() const { return isPlaying; }
    // Plays the logo movie; the argument is not used.
    void startPlayback(const void* sender);
    // The platform player's end: stops watching it and lets it go.
    void myMovieFinishedCallback(platform::MoviePlayer* player);

    // The movie being watched, or null.
    const platform::MoviePlayer* GetPlayer() const { return m_player.get(); }
    int GetScalingMode() const { return m_scalingMode; }

private:
    platform::RunLoop& m_loop;
    std::unique_ptr<platform::MoviePlayer> m_player;
    MovieController* sharedMovieController = nullptr;
    bool isPlaying = false;
    int m_scalingMode = SCALING_NONE;
};
