#pragma once
// Decisions and look-ups that the host supplies to the Flash player.

namespace swfplayer {
class character;
} // namespace swfplayer

// Writes the path of the TrueType file for a font name into out (at most
// out_size bytes with the terminating zero); false when nothing was written.
bool get_fontfile(const char* font_name, bool bold, bool italic, char* out, int out_size);

// Whether a movie clip that has no mouse handler of its own takes pointer
// events (the clip asks only while it is enabled).
bool sprite_can_handle_mouse_event_callback(swfplayer::character* ch);
