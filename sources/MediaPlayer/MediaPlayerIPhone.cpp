/*
 * Forwards movie calls to the one player it owns; without that player they only trace or do
 * nothing, and IsPlaying is false.
 */
#include "MediaPlayer/MediaPlayerIPhone.h"

#include "Core/Logs.h"
#include "MediaPlayer/MoviePlayerIPhone.h"

namespace {

void Trace(const char* text)
{
    Logs::trace("MediaPlayerIPhone", text);
}

} // namespace

MediaPlayerIPhone::MediaPlayerIPhone(platform::RunLoop* loop)
{
    Trace("->MediaPlayerIPhone()");
    if (loop)
        m_moviePlayer = std::make_unique<MoviePlayerIPhone>(*loop);
    Trace("<-MediaPlayerIPhone()");
}

// Defaulted here, where MoviePlayerIPhone is a complete type, as the unique_ptr needs to delete
// it.
MediaPlayerIPhone::~MediaPlayerIPhone() = default;

void MediaPlayerIPhone::playMovie(const char* name)
{
    Trace("->playMovie()");
    if (m_moviePlayer) {
        m_moviePlayer->playMovie(name);
        Trace("_movieplayer is ok");
    }
    Trace("<-playMovie()");
}

void MediaPlayerIPhone::stopMovie()
{
    Trace("->stopMovie()");
    if (m_moviePlayer)
        m_moviePlayer->stopMovie();
    Trace("<-stopMovie()");
}

bool MediaPlayerIPhone::IsPlaying()
{
    return m_moviePlayer && m_moviePlayer->IsPlaying();
}

void MediaPlayerIPhone::DestroyMe()
{
    // The player object itself stays until the destructor; only its own DestroyMe runs.
    if (m_moviePlayer)
        m_moviePlayer->DestroyMe();
}
