#pragma once
// The game's file and font hooks for the Flash player (declared for the
// player in base/tu_file.h and swfplayer/swfplayer_host.h).

// The application's language index ("EN", "FR", "DE", "SP", "IT", "JP"),
// which chooses the fallback font; the framework sets it whenever it changes.
void set_flash_font_language(int language_index);
