#pragma once
// A Flash sound handler that writes each play and stop it is told as one
// line ("play 7 3", "stop 7"); installed for its lifetime (the game installs
// none).

#include "swfplayer/sound_handler.h"
#include "swfplayer/swfplayer_sound.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingSoundHandler : public swfplayer::sound_handler
{
public:
    RecordingSoundHandler() { swfplayer::set_sound_handler(this); }
    ~RecordingSoundHandler() override { swfplayer::set_sound_handler(nullptr); }

    bool is_enabled() const override { return true; }
    int load_sound(const char*) override { return -1; }
    void play_sound(int id, int loop_count) override
    {
        calls.push_back("play " + std::to_string(id) + " " + std::to_string(loop_count));
    }
    void set_volume(int, int) override { }
    void stop_sound(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void delete_sound(int) override { }
    int get_position(int) override { return 0; }
    void stop_all_sounds() override { }

    std::vector<std::string> calls;
};

} // namespace testsupport
