#include "swfplayer/swfplayer_sound.h"

namespace swfplayer {

namespace {

const int s_sample_rate_table[] = { 5512, 11025, 22050, 44100 };

} // namespace

sound_handler* get_sound_handler()
{
    return nullptr;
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
