#include "platform/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

void writeLine(const char* text)
{
    const size_t length = std::strlen(text);
    const bool ended = length > 0 && text[length - 1] == '\n';
    // One call a line, so that lines of other threads do not cut into it.
    std::fprintf(stderr, "%s%s", text, ended ? "" : "\n");
}

void writeToStandardError(LogLevel level, const char* text)
{
    if (level != LogLevel::Trace)
        writeLine(text);
}

// Read by the music output's and the network's workers as well.
std::atomic<Log::Sink> s_sink{ writeToStandardError };

} // namespace

void Log::write(LogLevel level, const char* format, ...)
{
    char text[MAX_TEXT];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    s_sink.load()(level, text);
}

void Log::setSink(Sink sink)
{
    s_sink.store(sink ? sink : writeToStandardError);
}

void Log::system(const char* format, ...)
{
    char text[MAX_TEXT];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    writeLine(text);
}

} // namespace platform
