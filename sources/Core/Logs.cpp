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

void PrintFormatted(const char* tag, const char* format, va_list args)
{
    char text[kLineLength];
    std::vsnprintf(text, sizeof text, format, args);
    PrintLine(tag, text);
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
    va_list args;
    va_start(args, format);
    PrintFormatted("ERROR", format, args);
    va_end(args);
    std::fflush(stdout);
}

void Logs::warningf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintFormatted("WARNING", format, args);
    va_end(args);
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
