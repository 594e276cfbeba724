// The engine's process-wide state, reset after every test: the clock, and
// the working directory the program started in.
#include "os/DiskEntry.h"
#include "os/Timer.h"
#include "support/ProcessReset.h"

namespace {

engine::c8 s_startFolder[engine::os::MAX_DISK_PATH];
const bool s_startFolderKnown = engine::os::getWorkingDirectory(s_startFolder, sizeof s_startFolder);

const testsupport::ProcessReset s_engineReset([] {
    engine::os::Timer::reset();
    if (s_startFolderKnown)
        engine::os::changeWorkingDirectory(s_startFolder);
});

} // namespace
