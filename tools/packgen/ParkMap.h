#pragma once
// The park seen from above, as the HUD's map panel shows it: every piece of
// the layout filled in its finish's colour (faces that look up in full,
// slopes and sides darker, higher faces lighter), the rails' bars, and the
// places the panel names marked: the start (a white dot) and the place its
// teleport puts the skater (a yellow dot). North (+y) is up.

#include <cstdint>
#include <vector>

namespace park_map {

// `size` x `size` pixels of alpha, red, green and blue, rows from the top.
std::vector<uint8_t> Picture(int size);

} // namespace park_map
