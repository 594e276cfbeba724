/*
 * Thin wrappers give the overlay bounded, null-aware text and number calls, while the file
 * functions all work on one table and the trace functions on one sink, both private to this copy.
 * File handles are therefore valid only with the functions here or with the table PN_API_FILES
 * returns.
 */
#include "Online/PN_API.h"

#include "NEW_STYLE_Game/OVQPlatform.h"

#include <strings.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace orvix {

namespace {

PNFileTable s_files;
// Atomic because a sink may be set on one thread while another is tracing.
std::atomic<PN_DEBUG_SINK> s_debugSink{ nullptr };

} // namespace

int PN_API_STRNCMP(const char* a, const char* b, int n)
{
    // Neither text may be null here. A negative n turns into a huge size_t, so the texts are
    // compared to their end.
    return std::strncmp(a, b, static_cast<size_t>(n));
}

int PN_API_STRICMP(const char* a, const char* b, int n)
{
    // Two null texts also give -1, so they do not count as equal.
    if (!a || !b)
        return -1;
    return n < 0 ? strcasecmp(a, b) : strncasecmp(a, b, static_cast<size_t>(n));
}

int PN_API_ATOI(const char* text)
{
    return text ? std::atoi(text) : 0;
}

double PN_API_ATOF(const char* text)
{
    return text ? std::atof(text) : 0.0;
}

char* PN_API_STRNSET(char* text, int value, int n)
{
    if (text && n > 0)
        std::memset(text, value, static_cast<size_t>(n));
    return text;
}

char* PN_API_STRSET(char* text, int value)
{
    if (text)
        std::memset(text, value, std::strlen(text));
    return text;
}

int PN_API_PARSE_DATA_NEW(const char* text, char** out, int n, char separator)
{
    *out = nullptr;
    // With no output buffer the shared parser only reports where the field starts. For "a|bc|d"
    // and a start of 2, the next '|' is at 4, so two characters are copied and 2 is returned.
    const int at = ::PN_API_PARSE_DATA(text, nullptr, 0, n, separator);
    if (at < 0)
        return -1;
    const char* field = text + at;
    // The last field has no separator after it and runs to the end of the text.
    const char* end = std::strchr(field, separator);
    const size_t length = end ? static_cast<size_t>(end - field) : std::strlen(field);
    *out = new char[length + 1];
    std::memcpy(*out, field, length);
    (*out)[length] = '\0';
    return at;
}

int PN_API_GET_TIME()
{
    return OVQGetMSTime();
}

PNFileTable& PN_API_FILES()
{
    return s_files;
}

int PN_API_FILE_OPEN(const char* path, const char* mode)
{
    return s_files.Open(path, mode);
}
int PN_API_FILE_READ(void* buffer, int size, int count, int handle)
{
    return s_files.Read(buffer, size, count, handle);
}
int PN_API_FILE_WRITE(const void* buffer, int size, int count, int handle)
{
    return s_files.Write(buffer, size, count, handle);
}
void PN_API_FILE_CLOSE(int handle)
{
    s_files.Close(handle);
}
int PN_API_FILE_GET_LENGTH(int handle)
{
    return s_files.GetLength(handle);
}

void PN_DEBUG_OUT(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PN_DEBUG_SEND(s_debugSink, format, args);
    va_end(args);
}

void PN_DEBUG_FINALIZE() { }

void PN_DEBUG_SET_SINK(PN_DEBUG_SINK sink)
{
    s_debugSink = sink;
}

} // namespace orvix
