#include "swfplayer/swfplayer_sound.h"

#include "swfplayer/sound_handler.h"

namespace swfplayer {

namespace {

const int s_sample_rate_table[] = { 5512, 11025, 22050, 44100 };

sound_handler* s_sound_handler = nullptr;

} // namespace

sound_handler* get_sound_handler()
{
    return s_sound_handler && s_sound_handler->is_enabled() ? s_sound_handler : nullptr;
}

void set_sound_handler(sound_handler* handler)
{
    s_sound_handler = handler;
}

int get_sample_rate(int code)
{
    return code >= 0 && code < 4 ? s_sample_rate_table[code] : 0;
}

// Each tag would feed a sound handler: a sample (its data is left for the tag
// reader to skip), a start of a sample, the stream settings, a stream block.
// Without one there is nothing to read them for, and no message: a movie
// that relies on sound plays silently.
void define_sound_loader(stream*, int, movie_definition_sub*) { }
void start_sound_loader(stream*, int, movie_definition_sub*) { }
void sound_stream_head_loader(stream*, int, movie_definition_sub*) { }
void sound_stream_block_loader(stream*, int, movie_definition_sub*) { }

} // namespace swfplayer
