#pragma once
// The movie-player facade. The application creates it at start-up and
// deletes it at the end; the logo movie is played through it.

class MediaPlayerIPhone
{
};
