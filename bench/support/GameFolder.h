#pragma once
// A fresh scratch folder for the files of the game a benchmark runs (its
// bundle, its documents), kept until the process ends: the music player, a
// static, saves its master playlist into the documents when the process
// exits, after every benchmark's game has quit. Each call removes the
// folder of the call before, whose game has quit. The first call comes
// before the music player's first use, so that the process ends the folder
// after the music player. Beside it, the soundtrack list that the music
// player reads when it is made.

#include "IO/Audio/MusicArray.h"
#include "packkit/MusicLibraryWriter.h"
#include "support/ScratchFolder.h"

#include <memory>

namespace benchsupport {

inline const testsupport::ScratchFolder& NewGameFolder()
{
    static std::unique_ptr<testsupport::ScratchFolder> folder;
    folder = std::make_unique<testsupport::ScratchFolder>();
    return *folder;
}

// The game's soundtrack list, without a track, in the working folder, where
// the music player reads it when first used.
inline void WriteSoundtrackList()
{
    packkit::MusicLibraryWriter().writeFile(MusicArray::kFileName);
}

} // namespace benchsupport
