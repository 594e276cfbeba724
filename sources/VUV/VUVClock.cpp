/*
 * Supplies absolute seconds from an installable function, falling back to the run loop's clock
 * while none is set.
 */
#include "VUV/VUVClock.h"

#include "platform/runloop/RunLoop.h"

#include <atomic>

namespace vuv {

namespace {

std::atomic<VUVClock::Source> s_source{ nullptr };

} // namespace

double VUVClock::now()
{
    // Loaded once, so the pointer tested is also the one called.
    const Source source = s_source.load();
    return source ? source() : platform::RunLoop::now();
}

void VUVClock::setSource(Source source)
{
    s_source.store(source);
}

} // namespace vuv
