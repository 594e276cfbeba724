#pragma once
// The bundle configuration "oconf.bar" as the overlay's client copy and its
// chat read it: from the overlay's resource folder, in the key and value
// lines both client copies share.

#include "online/KeyValueLines.h"

namespace orvix {

// Hands every line's key and value to visit and returns 1; 0 when the file
// is missing or unreadable, traced as "[<tracer>] load config - <path> not
// found \n".
int ReadOverlayConfigFile(const char* tracer, const KeyValueLines::Visitor& visit);

} // namespace orvix
