#include "Core/Logs.h"

#include <cstdarg>
#include <cstdio>

void Logs::error(const char* msg)
{
    std::printf("ERROR: %s\n", msg);
    // Errors are rare and often precede an abnormal end; keep them.
    std::fflush(stdout);
}

void Logs::errorf(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    error(text);
}

namespace {

Logs::TraceSink s_traceSink = nullptr;

} // namespace

void Logs::trace(const char* name, const char* text)
{
    if (s_traceSink)
        s_traceSink(name, text);
}

void Logs::SetTraceSink(TraceSink sink)
{
    s_traceSink = sink;
}
