#pragma once
// The working folder of the world benchmarks: a scratch folder holding, as
// the generator writes them, the models, animations and textures that the
// loading of every level names (the cut-scene camera, the NPCs with their
// animations and effects, the grind's sparks, the speed effects, the sun's
// glow, the skater's shadow and the challenge arrow), so that a written
// level loads as the game's does. Entered, and left and removed at
// destruction.

#include "support/ScratchFolder.h"
#include "support/WorldSampleFiles.h"

#include <cstdio>
#include <string>

namespace benchsupport {

class LevelFolder
{
public:
    LevelFolder()
    {
        std::string error;
        if (!testsupport::WriteEveryLevelsFiles(path(), error))
            std::fprintf(stderr, "ERROR: the level's models: %s\n", error.c_str());
    }

    // The folder the level is written to, with a trailing "/".
    std::string path() const { return m_folder.path(); }

private:
    testsupport::ScratchFolder m_folder{ testsupport::ScratchFolder::Entered };
};

} // namespace benchsupport
