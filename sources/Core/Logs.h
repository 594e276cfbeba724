#pragma once
// The game log: data-table errors go to standard output, traces nowhere.

class Logs
{
public:
    // Prints "ERROR: <msg>" on a line of its own.
    static void error(const char* msg);
    // The same with printf formatting, for messages that name a file or a value.
    static void errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Prints "WARNING: <msg>": a request that was ignored.
    static void warningf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Developer traces of the platform facades: tag and text, handed to the
    // installed sink; the shipped game installs none and writes nothing.
    static void trace(const char* name, const char* text);
    using TraceSink = void (*)(const char* name, const char* text);
    // Null removes the sink.
    static void SetTraceSink(TraceSink sink);
};
