#pragma once
// The generator's sample families written straight into the folder a world
// loads from (its files are "./name"), instead of into a pack's "_packMac".

#include <string>

namespace testsupport {

// Writes into `folder` (ending in "/") the models, animations and textures
// that the loading of every level names (the cut-scene camera, the NPCs with
// their animations and effects, the grind's sparks, the speed effects, the
// sun's glow, the skater's shadow and the challenge arrow), without the
// pack's registry; false, with the reason in `error`, when one fails.
bool WriteEveryLevelsFiles(const std::string& folder, std::string& error);

} // namespace testsupport
