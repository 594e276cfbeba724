#include "Core/Logs.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kLineLength = 512;
Logs::TraceSink s_traceSink = nullptr;

void PrintLine(const char* tag, const char* text)
{
    std::printf("%s: %s\n", tag, text);
}

} // namespace

void Logs::error(const char* msg)
{
    PrintLine("ERROR", msg);
    // Errors are rare and often precede an abnormal end; keep them.
    std::fflush(stdout);
}

void Logs::errorf(const char* format, ...)
{
    char text[kLineLength];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    error(text);
}

void Logs::warningf(const char* format, ...)
{
    char text[kLineLength];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PrintLine("WARNING", text);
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
