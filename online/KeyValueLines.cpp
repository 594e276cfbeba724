#include "online/KeyValueLines.h"

#include <cstring>

namespace {

std::string TrimLeadingBlanks(const char* from, const char* to, size_t limit)
{
    while (from < to && *from == ' ')
        ++from;
    const size_t length = static_cast<size_t>(to - from);
    return std::string(from, length < limit ? length : limit);
}

} // namespace

void KeyValueLines::Read(const char* text, size_t length, const Visitor& visit)
{
    const char* line = text;
    const char* end = text + length;
    while (line < end) {
        const void* newline = std::memchr(line, '\n', static_cast<size_t>(end - line));
        const char* next = newline ? static_cast<const char*>(newline) : end;
        const char* lineEnd = next;
        if (lineEnd > line && lineEnd[-1] == '\r')
            --lineEnd;
        if (lineEnd == line)
            return;
        const void* colon = std::memchr(line, ':', static_cast<size_t>(lineEnd - line));
        const char* keyEnd = colon ? static_cast<const char*>(colon) : lineEnd;
        const char* valueStart = colon ? keyEnd + 1 : lineEnd;
        visit(TrimLeadingBlanks(line, keyEnd, kMaxKeyLength), TrimLeadingBlanks(valueStart, lineEnd, kMaxValueLength));
        line = newline ? next + 1 : end;
    }
}

bool KeyValueLines::ReadFile(const char* path, std::string* contents, PNFileTable& files,
                             void (*trace)(const char* format, ...))
{
    const int file = files.Open(path, "rb");
    if (!file)
        return false;
    const int length = files.GetLength(file);
    bool read = length >= 0 && length <= kMaxFileSize;
    if (read) {
        contents->resize(static_cast<size_t>(length));
        read = length == 0 || files.Read(&(*contents)[0], 1, length, file) == length;
    } else {
        trace("[KeyValueLines] %s is not a configuration file of at most 65536 bytes\n", path);
    }
    files.Close(file);
    return read;
}
