#pragma once
// The game's log, where the lines of every library end (the shell installs
// the hooks of the platform layer, the engine, the Flash player and the
// overlay's service client; the game's own client and the catalogue write
// their traces here themselves). Each line has a level, which says how it
// prints on standard output:
//   "ERROR: <text>"    something went wrong: the text names the file or peer
//                      and the reason
//   "WARNING: <text>"  a request was ignored, or something fell back and the
//                      game goes on
//   "skate: <text>"    what a player or a new engineer wants to know
//   "<text>"           a developer trace, word for word, printed only while
//                      traces are shown (the program shows them with
//                      --verbose or SKATE_LOG=trace in its environment)

#include "platform/log/Log.h"

class Logs
{
public:
    using Level = platform::LogLevel;

    // Prints "ERROR: <msg>" on a line of its own.
    static void error(const char* msg);
    // The same with printf formatting, for messages that name a file or a value.
    static void errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void warningf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void infof(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A developer trace; nothing is formatted while traces are hidden.
    static void tracef(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // One text of the level, as the libraries' hooks hand it over; a text
    // without a line end of its own gets one.
    static void write(Level level, const char* text);

    // Errors, warnings and information always print; traces while shown,
    // which they are not at first.
    static bool Shows(Level level);
    static void ShowTraces(bool shown);

    // Traces of the platform facades, tag and text: handed to the installed
    // sink (tests install one), else printed as a trace "<name>: <text>".
    static void trace(const char* name, const char* text);
    using TraceSink = void (*)(const char* name, const char* text);
    // Null removes the sink.
    static void SetTraceSink(TraceSink sink);
};
