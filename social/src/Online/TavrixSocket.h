#pragma once
// The overlay copy's socket state machine: the shared one, run with the
// overlay's flavour (Content-Length required, the overlay's clock).

#include "online/TavrixSocket.h"
#include "online/TavrixSocketObserver.h"

namespace orvix {

using TavrixSocket = ::TavrixSocket;
using TavrixSocketObserver = ::TavrixSocketObserver;

} // namespace orvix
