#pragma once
// What the main menu and the pause menu share: captioned buttons (their
// words from the string table "BUTTONS"), screens, and the words of the
// kit's settings screen.

#include "packkit/MenuMovieKit.h"

#include <string>
#include <vector>

// The settings screen's (made at `top`) captions, its states' words, and
// the volume headings above its first row.
void CaptionSettings(packkit::MenuMovieKit& kit, uint16_t font, int top);

// The music pages' (the kit's musicPages) tabs and list controls.
void CaptionMusicPages(packkit::MenuMovieKit& kit);

// The button `name` with the caption BUTTONS::<caption>.
void Captioned(packkit::MenuMovieKit& kit, const std::string& name, const packkit::MenuMovieKit::Box& box,
               const std::string& command, const std::string& argument, const std::string& caption,
               const std::vector<uint8_t>& then = {});

// The clips `make` makes belong to the screen `label`.
template <typename Make>
void OnScreen(packkit::MenuMovieKit& kit, const std::string& label, Make make)
{
    kit.beginScreen({ label });
    make();
    kit.endScreen();
}
