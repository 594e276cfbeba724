// The engine's process-wide state, reset after every test: the clock, the
// random generator's seed, the working directory the program started in, and
// the scene managers' registration counts (a case that registers nodes
// without drawing a frame leaves them for the next frame of any manager).
#include "os/DiskEntry.h"
#include "os/Randomizer.h"
#include "os/Timer.h"
#include "scene/CSceneManager.h"
#include "support/ProcessReset.h"

namespace {

engine::c8 s_startFolder[engine::os::MAX_DISK_PATH];
const bool s_startFolderKnown = engine::os::getWorkingDirectory(s_startFolder, sizeof s_startFolder);
// Constant-initialised, so read before any test draws from it.
const engine::s32 s_startSeed = engine::os::Randomizer::seed;

const testsupport::ProcessReset s_engineReset([] {
    engine::os::Timer::reset();
    engine::os::Randomizer::seed = s_startSeed;
    if (s_startFolderKnown)
        engine::os::changeWorkingDirectory(s_startFolder);
    engine::scene::CSceneManager::Stats::calls = 0;
    engine::scene::CSceneManager::Stats::culled = 0;
});

} // namespace
