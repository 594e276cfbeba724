#pragma once
// The platform layer's log. Each message has a level and goes to the
// installed sink, which decides what prints (the program's sink is the
// game's log). Without one, errors, warnings and information go to standard
// error and traces nowhere, each text as given. Beside it, the system log
// that a phone keeps for its applications' developers, which the game's
// classes write to word for word.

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

    // One line of the system log: the formatted text (at most MAX_TEXT - 1
    // bytes) on standard error as it is, with a line end where it has none;
    // no level, no sink, always.
    static void system(const char* format, ...) __attribute__((format(printf, 1, 2)));

    static constexpr int MAX_TEXT = 1024;
};

} // namespace platform
