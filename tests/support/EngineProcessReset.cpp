// The engine's process-wide state, reset after every test.
#include "os/Timer.h"
#include "support/ProcessReset.h"

namespace {

const testsupport::ProcessReset s_engineReset([] { engine::os::Timer::reset(); });

} // namespace
