#include "Core/Logs.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kLineLength = 512;
Logs::TraceSink s_traceSink = nullptr;

// Read by the workers that log (the catalogue's downloads, the music output).
std::atomic<bool> s_tracesShown{ false };

const char* TagOf(Logs::Level level)
{
    switch (level) {
    case Logs::Level::Error:
        return "ERROR: ";
    case Logs::Level::Warning:
        return "WARNING: ";
    case Logs::Level::Info:
        return "skate: ";
    case Logs::Level::Trace:
        break;
    }
    return "";
}

void WriteFormatted(Logs::Level level, const char* format, va_list args)
{
    char text[kLineLength];
    std::vsnprintf(text, sizeof text, format, args);
    Logs::write(level, text);
}

} // namespace

void Logs::write(Level level, const char* text)
{
    if (!Shows(level))
        return;
    const size_t length = std::strlen(text);
    const bool ended = length > 0 && text[length - 1] == '\n';
    // One call a line, so that lines of other threads do not cut into it;
    // standard error is not buffered, so each reaches its reader at once.
    std::fprintf(stderr, "%s%s%s", TagOf(level), text, ended ? "" : "\n");
}

void Logs::error(const char* msg)
{
    std::printf("ERROR: %s\n", msg);
    // Errors are rare and often precede an abnormal end; keep them.
    std::fflush(stdout);
}

void Logs::errorf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormatted(Level::Error, format, args);
    va_end(args);
}

void Logs::warningf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormatted(Level::Warning, format, args);
    va_end(args);
}

void Logs::infof(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormatted(Level::Info, format, args);
    va_end(args);
}

bool Logs::Shows(Level level)
{
    return level != Level::Trace || s_tracesShown.load();
}

void Logs::ShowTraces(bool shown)
{
    s_tracesShown.store(shown);
}

void Logs::trace(const char* name, const char* text)
{
    if (s_traceSink)
        s_traceSink(name, text);
}

void Logs::SetTraceSink(TraceSink sink)
{
    s_traceSink = sink;
}
