#pragma once
// The overlay's clock and resource folder, which its copy of the
// player-service client and its screens share.
//
// One replaceable time source (microseconds) feeds both the overlay's
// millisecond clock value, which wraps every 65536 seconds as the service
// protocol's traces expect, and the 64-bit millisecond count every time-out
// of the overlay uses, so a test drives both with one clock.

#include <cstdint>

namespace orvix {

// (seconds & 0xFFFF) * 1000 + microseconds / 1000 of the time source.
int OVQGetMSTime();
// The time source in whole milliseconds; never wraps.
int64_t OVQGetMSCount();
// Microseconds since the epoch by default (gettimeofday); null restores it.
using OVQMicrosecondSource = int64_t (*)();
void OVQSetTimeSource(OVQMicrosecondSource source);

// Writes the resource folder (kept with its final '/') followed by the name
// into out and returns the characters written; -1, and an empty text, when
// the path does not fit outSize.
int OVQGetConfigFilePath(char* out, int outSize, const char* name);
// The resource folder: the bundle folder (the one holding "_packMac")
// unless set; null or an empty text restores it. A final '/' is added.
void OVQSetResourcePath(const char* folder);

} // namespace orvix
