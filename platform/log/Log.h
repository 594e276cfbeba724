#pragma once
// The platform layer's log. Each message has a level and goes to the
// installed sink, which decides what prints (the program's sink is the
// game's log). Without one, errors and warnings go to standard error,
// information to standard output and traces nowhere, each text as given.

namespace platform {

enum class LogLevel
{
    // Something went wrong: the message names the file or peer and the reason.
    Error,
    // A request was ignored or something fell back, and the program goes on.
    Warning,
    // What a player or a new engineer wants to know.
    Info,
    // Developer traces.
    Trace,
};

class Log
{
public:
    using Sink = void (*)(LogLevel level, const char* text);

    // Formats one message (at most MAX_TEXT - 1 bytes) for the sink; a line
    // end is added by the sink where the text has none.
    static void write(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Null goes back to the default.
    static void setSink(Sink sink);

    static constexpr int MAX_TEXT = 1024;
};

} // namespace platform
