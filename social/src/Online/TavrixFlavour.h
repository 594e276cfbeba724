#pragma once
// The overlay copy's flavour of the shared client core: no trailing
// encoding character, a final separator added, Content-Length required,
// answers kept over a Cancel, 1024-byte buffers, the overlay's clock,
// silent traces and sockets with the overlay's own port and host cache.

#include "online/TavrixFlavour.h"

namespace orvix {

extern const ::TavrixFlavour kTavrixFlavour;

} // namespace orvix
