#pragma once
// The overlay copy's request object: the shared one, made with the
// overlay's flavour (its sockets, its clock, answers kept over a Cancel).
// The overlay sends by GET and by form POST only.

#include "online/TavrixHttp.h"

namespace orvix {

using TavrixHttp = ::TavrixHttp;

} // namespace orvix
