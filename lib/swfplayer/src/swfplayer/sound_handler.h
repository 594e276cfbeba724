#pragma once
// What the player asks of a sound handler: sounds by handler id, played with
// a loop count and stopped. The game installs none (its own sound engine
// plays the game's sounds); tests install a recording one.

#include "base/hook_allocated.h"

namespace swfplayer {

class sound_handler : public hook_allocated
{
public:
    virtual ~sound_handler() = default;

    // A handler that answers false is treated as absent.
    virtual bool is_enabled() const = 0;
    // A sound file by path; a negative id when it cannot be loaded.
    virtual int load_sound(const char* path) = 0;
    virtual void play_sound(int id, int loop_count) = 0;
    // 0 to 100.
    virtual void set_volume(int id, int volume) = 0;
    virtual void stop_sound(int id) = 0;
    virtual void delete_sound(int id) = 0;
    virtual int get_position(int id) = 0;
    virtual void stop_all_sounds() = 0;
};

} // namespace swfplayer
