#pragma once
// The player's one reporting channel for problems with movies and scripts
// and for scripts' trace(): each message is formatted and handed to the
// callback that the host installs, marked as an error or not. Without a
// callback every message is dropped before its arguments are read.

namespace swfplayer {

typedef void (*log_callback)(bool is_error, const char* text);

// Replaces the installed callback; null uninstalls it. None at first.
void register_log_callback(log_callback callback);

// Messages carry their own line ends and are cut to LOG_TEXT_LIMIT - 1 bytes.
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A ready-made sink for a host: errors to standard error, the rest to
// standard output, unchanged. The player never installs it itself.
void standard_logger(bool is_error, const char* text);

enum
{
    LOG_TEXT_LIMIT = 500
};

} // namespace swfplayer
