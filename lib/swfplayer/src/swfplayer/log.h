#pragma once
// The player's one reporting channel: problems and other messages are
// formatted and handed, with their level, to a callback that the host
// installs (the host decides what prints). Without a callback every message
// is dropped before its arguments are read.

namespace swfplayer {

enum log_level
{
    // Something in a movie or a call went wrong (log_error).
    LOG_ERROR,
    // Information and traces: scripts' trace(), dumps, notes of the loaders (log_msg).
    LOG_MESSAGE,
    // A file the player reads beside its movies (a font) is damaged: the
    // text names the file and the reason (log_file_error).
    LOG_FILE_ERROR,
};

typedef void (*log_callback)(log_level level, const char* text);

// Replaces the installed callback; null uninstalls it.
void register_log_callback(log_callback callback);

// Messages carry their own line ends and are cut to LOG_TEXT_LIMIT - 1 bytes.
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_file_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An error whose caller hears of it nowhere else: logged as log_error does,
// or written by standard_logger while no callback is installed.
void report_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A ready-made sink: errors to standard error, the rest to standard output.
void standard_logger(log_level level, const char* text);

enum
{
    LOG_TEXT_LIMIT = 500
};

} // namespace swfplayer
