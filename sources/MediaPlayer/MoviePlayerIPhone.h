#pragma once
// The movie player behind the application's movie facade. Whatever movie it
// is asked for, it plays the bundle's logo movie, with hidden controls and no
// scaling, and does not watch it; whether a movie plays is the shared
// MovieController's answer, which only that controller's own playback
// changes. The player owns the controller it makes, which is the shared one
// until another player makes its own, and lets it go in DestroyMe (or when
// it goes itself).

#include <memory>

class MovieController;

namespace platform {
class MoviePlayer;
class RunLoop;
} // namespace platform

// The process's one movie controller; null when none.
extern MovieController* g_sharedMovieController;

class MoviePlayerIPhone
{
public:
    // The platform's control modes.
    enum ControlMode
    {
        CONTROL_DEFAULT = 0,
        CONTROL_VOLUME_ONLY = 1,
        CONTROL_HIDDEN = 2,
    };

    explicit MoviePlayerIPhone(platform::RunLoop& loop);
    ~MoviePlayerIPhone();
    MoviePlayerIPhone(const MoviePlayerIPhone&) = delete;
    MoviePlayerIPhone& operator=(const MoviePlayerIPhone&) = delete;

    // The name is not used: the logo movie plays.
    void playMovie(const char* name);
    // Nothing is stopped.
    void stopMovie();
    bool IsPlaying() const;
    void DestroyMe();

    int GetControlMode() const { return m_controlMode; }
    int GetScalingMode() const { return m_scalingMode; }
    // The movie playMovie started last, or null.
    const platform::MoviePlayer* GetMoviePlayer() const { return m_movie.get(); }

private:
    platform::RunLoop& m_loop;
    int m_controlMode = CONTROL_HIDDEN;
    int m_scalingMode = 0; // none
    std::unique_ptr<platform::MoviePlayer> m_movie;
    std::unique_ptr<MovieController> m_controller;
};
