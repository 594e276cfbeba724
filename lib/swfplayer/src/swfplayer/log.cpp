#include "swfplayer/log.h"

#include <cstdarg>
#include <cstdio>

namespace swfplayer {

namespace {

log_callback s_log_callback = nullptr;

// Each message has its own buffer on the stack, so a callback that logs again
// cannot overwrite the text it is being handed.
void deliver(bool is_error, const char* format, va_list args)
{
    char text[LOG_TEXT_LIMIT];
    std::vsnprintf(text, sizeof text, format, args);
    s_log_callback(is_error, text);
}

} // namespace

void register_log_callback(log_callback callback)
{
    s_log_callback = callback;
}

void log_error(const char* format, ...)
{
    if (!s_log_callback)
        return;
    va_list args;
    va_start(args, format);
    deliver(true, format, args);
    va_end(args);
}

void log_msg(const char* format, ...)
{
    if (!s_log_callback)
        return;
    va_list args;
    va_start(args, format);
    deliver(false, format, args);
    va_end(args);
}

void standard_logger(bool is_error, const char* text)
{
    std::fputs(text, is_error ? stderr : stdout);
}

} // namespace swfplayer
