#pragma once
// The catalogue's filtered debug trace. Levels are bit flags; only those in
// the enabled mask print, as "[Debug n]" (n the level's bit number plus one)
// followed by the message, which carries its own line end.

#include <string>

namespace vuv {

using TraceSink = void (*)(const std::string& text);

// Prints through the sink, standard output unless replaced. Safe from the
// download workers: the sink is read atomically and nothing else is shared.
void trace(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink (tests collect the text); null restores standard output.
void setTraceSink(TraceSink sink);

} // namespace vuv
