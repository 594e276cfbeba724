#pragma once
// Puts an assembled automat straight into the automat cache, for tests and
// benchmarks that need no resource registry.

#include "EngineTypes.h"
#include "packkit/AutomatAssembler.h"

class AutomatData;

namespace testsupport {

// Builds `automat` and caches it under resource id `id`.
AutomatData* InstallAutomat(engine::s32 id, const packkit::AutomatAssembler& automat);

} // namespace testsupport
