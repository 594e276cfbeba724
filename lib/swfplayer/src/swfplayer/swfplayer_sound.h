#pragma once
// The sound tags of a movie. The player plays no sound (the game's own sound
// engine does), and the game installs no sound handler, so each tag is read
// only as far as it takes to know that, and leaves nothing behind: no sound
// sample, no start-sound tag, the stream-sound fields as they were. Buttons
// tell an installed handler (tests install one) to play or stop samples.

namespace swfplayer {

class movie_definition_sub;
class sound_handler;
class stream;

// The installed sound handler when it answers is_enabled, else null.
sound_handler* get_sound_handler();
// Installs the handler (null uninstalls); the caller keeps it alive.
void set_sound_handler(sound_handler* handler);
// Hz of a SWF rate code 0 to 3 (5512, 11025, 22050, 44100); 0 for any other.
int get_sample_rate(int code);

// DefineSound (14).
void define_sound_loader(stream* in, int tag_code, movie_definition_sub* m);
// StartSound (15).
void start_sound_loader(stream* in, int tag_code, movie_definition_sub* m);
// SoundStreamHead (18) and SoundStreamHead2 (45).
void sound_stream_head_loader(stream* in, int tag_code, movie_definition_sub* m);
// SoundStreamBlock (19).
void sound_stream_block_loader(stream* in, int tag_code, movie_definition_sub* m);

} // namespace swfplayer
