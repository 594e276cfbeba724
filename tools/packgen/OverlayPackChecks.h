#pragma once
// What the generator checks before it writes the overlay's packs, so that a
// frame or a text a screen needs is never silently missing from the sample
// data: every menu frame the screens draw has a picture in "ovq_res.pak", and
// every string id has a text in each table of "ovq_str.pak". Each check gives
// the empty text when all is there, else a message naming what is missing.

#include "OverlayArt.h"

#include <string>
#include <vector>

// The string ids the screens show: 0 to kOverlayStringCount - 1.
constexpr int kOverlayStringCount = 243;

// Whether a screen draws this frame of the "menu" sprite.
bool IsDrawnMenuFrame(int frame);
// The first drawn frame the table lacks or leaves without a picture.
std::string MissingMenuFrame(const std::vector<ArtFrame>& frames);
// The first id of the table "table" without a text.
std::string MissingString(const std::string& table, const std::vector<std::string>& texts);
