#pragma once
// Natives whose classes are not built yet answer nothing; each says so in the
// log the first time a script calls it, so a movie that needs it is noticed.

namespace swfplayer {

// Logs "<name>: not built yet" unless *logged is already set, then sets it.
void log_not_built_yet(bool* logged, const char* name);

} // namespace swfplayer
