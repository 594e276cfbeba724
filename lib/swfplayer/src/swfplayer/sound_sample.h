#pragma once
// A sound definition: the id under which the sound handler knows the sound.

#include "swfplayer/character_def.h"

namespace swfplayer {

class sound_sample : public character_def
{
public:
    sound_sample(player* owner, int handler_id) : character_def(owner), m_sound_handler_id(handler_id) { }

    bool is(int class_code) const override { return class_code == SOUND_SAMPLE || character_def::is(class_code); }
    int get_sound_handler_id() const { return m_sound_handler_id; }

private:
    int m_sound_handler_id;
};

} // namespace swfplayer
