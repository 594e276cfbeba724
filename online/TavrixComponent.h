#pragma once
// The game copy's service component.

#include "online/TavrixComponentOf.h"
#include "online/TavrixObserver.h"

using TavrixComponent = TavrixComponentOf<TavrixObserver>;
