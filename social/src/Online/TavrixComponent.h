#pragma once
// The overlay copy's service component: the shared component over the
// overlay's observer.

#include "Online/TavrixObserver.h"
#include "online/TavrixComponentOf.h"

namespace orvix {

using TavrixComponent = ::TavrixComponentOf<TavrixObserver>;

} // namespace orvix
