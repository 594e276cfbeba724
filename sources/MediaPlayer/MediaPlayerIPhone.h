#pragma once
// The movie-player facade the application makes at start-up and deletes at
// the end. It forwards to the MoviePlayerIPhone it makes when the platform's
// run loop is known (none is made without one), tracing each operation.

#include <memory>

namespace platform {
class RunLoop;
}

class MoviePlayerIPhone;

class MediaPlayerIPhone
{
public:
    explicit MediaPlayerIPhone(platform::RunLoop* loop);
    virtual void playMovie(const char* name);
    virtual void stopMovie();
    virtual bool IsPlaying();
    virtual void DestroyMe();
    virtual ~MediaPlayerIPhone();
    MediaPlayerIPhone(const MediaPlayerIPhone&) = delete;
    MediaPlayerIPhone& operator=(const MediaPlayerIPhone&) = delete;

    // The player it made, or null.
    MoviePlayerIPhone* GetMoviePlayer() const { return m_moviePlayer.get(); }

private:
    std::unique_ptr<MoviePlayerIPhone> m_moviePlayer;
};
