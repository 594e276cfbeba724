#pragma once
// The working folder of the world benchmarks: a scratch bundle's "_packMac"
// holding, as the generator writes them, the models, animations and textures
// that the loading of every level names (the cut-scene camera, the NPCs with
// their animations and effects, the grind's sparks, the speed effects, the
// sun's glow, the skater's shadow and the challenge arrow), so that a written
// level loads as the game's does. Left and removed at destruction.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "support/ScratchFolder.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace benchsupport {

class LevelFolder
{
public:
    LevelFolder()
    {
        PackFolder pack(m_bundle.path());
        bool written = pack.claim();
        if (written) {
            WriteAnimatedObjectSamples(pack);
            WriteWorldEffectSamples(pack);
            written = pack.finish();
        }
        if (!written)
            std::fprintf(stderr, "ERROR: the level's models: %s\n", pack.error().c_str());
        // The scratch folder, entered, returns to the first working folder.
        std::error_code error;
        std::filesystem::current_path(path(), error);
    }

    // The folder the level is written to, with a trailing "/".
    std::string path() const { return m_bundle.file("_packMac/"); }

private:
    testsupport::ScratchFolder m_bundle{ testsupport::ScratchFolder::Entered };
};

} // namespace benchsupport
