#pragma once
// The park's textures, drawn by small generators: each finish of the
// layout gets a tiling 64 x 64 picture around its colour with detail that
// shows the ground rushing by (slab joints, planks, speckles, waves).

#include "ParkLayout.h"
#include "RideLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace park_textures {

constexpr int kSize = 64;

// "park_<finish>.tga", the file the batch scene names.
std::string FileOf(park_layout::Finish finish);
// Its pixels, RGBA rows from the top.
std::vector<uint8_t> PixelsOf(park_layout::Finish finish);
// The colour a finish's picture is drawn around.
ride_layout::Fill ColourOf(park_layout::Finish finish);
// Every finish, in the enumeration's order.
const std::vector<park_layout::Finish>& Finishes();

} // namespace park_textures
