#pragma once
// A Flash sound handler that writes each call it is told as one line
// ("load a.mp3", "play 7 3", "volume 7 40", "stop 7", "delete 7"); loads
// answer the next id from 20 on (or -1 once refuse_loads is set), positions
// the position field. Installed for its lifetime (the game installs none).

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
    int load_sound(const char* path) override
    {
        calls.push_back(std::string("load ") + path);
        return refuse_loads ? -1 : next_id++;
    }
    void play_sound(int id, int loop_count) override
    {
        calls.push_back("play " + std::to_string(id) + " " + std::to_string(loop_count));
    }
    void set_volume(int id, int volume) override
    {
        calls.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
    }
    void stop_sound(int id) override { calls.push_back("stop " + std::to_string(id)); }
    void delete_sound(int id) override { calls.push_back("delete " + std::to_string(id)); }
    int get_position(int) override { return position; }
    void stop_all_sounds() override { }

    std::vector<std::string> calls;
    int next_id = 20;
    bool refuse_loads = false;
    int position = 0;
};

} // namespace testsupport
