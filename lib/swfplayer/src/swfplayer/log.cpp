#include "swfplayer/log.h"

#include <cstdarg>
#include <cstdio>

namespace swfplayer {

namespace {

log_callback s_log_callback = nullptr;

// Each message has its own buffer on the stack, so a callback that logs again
// cannot overwrite the text it is being handed.
void deliver(log_callback callback, log_level level, const char* format, va_list args)
{
    char text[LOG_TEXT_LIMIT];
    std::vsnprintf(text, sizeof text, format, args);
    callback(level, text);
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
    deliver(s_log_callback, LOG_ERROR, format, args);
    va_end(args);
}

void log_msg(const char* format, ...)
{
    if (!s_log_callback)
        return;
    va_list args;
    va_start(args, format);
    deliver(s_log_callback, LOG_MESSAGE, format, args);
    va_end(args);
}

void log_file_error(const char* format, ...)
{
    if (!s_log_callback)
        return;
    va_list args;
    va_start(args, format);
    deliver(s_log_callback, LOG_FILE_ERROR, format, args);
    va_end(args);
}

void report_error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    deliver(s_log_callback ? s_log_callback : standard_logger, LOG_ERROR, format, args);
    va_end(args);
}

void standard_logger(log_level level, const char* text)
{
    std::fputs(text, level == LOG_MESSAGE ? stdout : stderr);
}

} // namespace swfplayer
