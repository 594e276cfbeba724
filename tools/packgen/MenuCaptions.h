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

// The music pages' (the kit's musicPages) tabs, list controls and the
// empty list's word.
void CaptionMusicPages(packkit::MenuMovieKit& kit);

// The eight statistics' rows from (x, y) of the open container in
// `columns` columns, each row 16 pixels high: its name (BUTTONS::STAT_<k>,
// in _root.stat_name_<k>), its bar "mc_stat_<k>" (a progress clip of
// `frames` frames) and its figure (_root.stat_value_<k>).
void StatRows(packkit::MenuMovieKit& kit, uint16_t font, int x, int y, int frames, int columns = 1);

// Code that keeps a FillArray_Inventory row: _root.inv_<character>_<kind>_<n>
// holds the library id of the character's nth part of that kind.
std::vector<uint8_t> KeepInventory();

// The shop's part line under the carousel: the shown part's name
// (_root.part_name) over "Equipped" or "Locked" (_root.part_state) beside
// the lock "mc_lock". ShowPart(kind) is the work of "LoadBoard",
// "LoadTrucks" or "LoadWheels" (kind 0, 1, 2): the part array_index of
// the character _root.shownCharacter, by its name in the string table
// "MENU" (DECK_<library id + 1>, TRUCK_..., WHEEL_...).
void PartLine(packkit::MenuMovieKit& kit, uint16_t font, const packkit::MenuMovieKit::Box& lock);
std::vector<uint8_t> ShowPart(int kind);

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
