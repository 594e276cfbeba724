#pragma once
// The game's log. Two streams, so that what the game prints by design stays
// apart from what it tells about itself:
//   standard output  "ERROR: <text>" from error(): the data tables' reports
//                    (a missing or damaged table, missing classes and
//                    members), word for word; beside
//                    the other prints of the game's classes, which write
//                    there themselves
//   standard error   the game's own lines, each with its level's tag:
//     "ERROR: <text>"    something went wrong: the text names the file or
//                        peer and the reason (a damaged file, a failed save)
//     "WARNING: <text>"  a request was ignored, or something fell back and
//                        the game goes on
//     "skate: <text>"    what a player or a new engineer wants to know
//     "<text>"           a developer trace, word for word, printed only while
//                        traces are shown (the program shows them with
//                        --verbose or SKATE_LOG=trace in its environment)
// The shell routes the platform layer's and the engine's logs into the
// second stream.

#include "platform/log/Log.h"

class Logs
{
public:
    using Level = platform::LogLevel;

    // Prints "ERROR: <msg>" and a line end on standard output.
    static void error(const char* msg);

    // The game's own lines on standard error, printf-formatted.
    static void errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void warningf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void infof(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // One text of the level on standard error, as the libraries' hooks hand
    // it over; a text without a line end of its own gets one.
    static void write(Level level, const char* text);

    // Errors, warnings and information always print; traces while shown,
    // which they are not at first.
    static bool Shows(Level level);
    static void ShowTraces(bool shown);

    // Traces of the platform facades, tag and text: they print nowhere. A
    // sink, when one is installed (tests install one), is handed each.
    static void trace(const char* name, const char* text);
    using TraceSink = void (*)(const char* name, const char* text);
    // Null removes the sink.
    static void SetTraceSink(TraceSink sink);
};
