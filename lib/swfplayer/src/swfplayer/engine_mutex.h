#pragma once
// The lock the player takes around work that would need one if the Flash
// library ran on several threads. It runs on the main thread only, so locking
// does nothing.

namespace swfplayer {

class engine_mutex
{
public:
    void lock() { }
    void unlock() { }
};

// The one engine-wide lock.
engine_mutex& swfplayer_engine_mutex();

} // namespace swfplayer
