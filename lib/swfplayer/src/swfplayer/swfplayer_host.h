#pragma once
// Font look-up that the host supplies to the Flash player.

// Writes the path of the TrueType file for a font name into out (at most
// out_size bytes with the terminating zero); false when nothing was written.
bool get_fontfile(const char* font_name, bool bold, bool italic, char* out, int out_size);
