#include "platform/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

void writeToStandardStreams(LogLevel level, const char* text)
{
    if (level == LogLevel::Trace)
        return;
    std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
    std::fputs(text, stream);
    const size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n')
        std::fputc('\n', stream);
}

// Read by the music output's and the network's workers as well.
std::atomic<Log::Sink> s_sink{ writeToStandardStreams };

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
    s_sink.store(sink ? sink : writeToStandardStreams);
}

} // namespace platform
