/*
 * Wraps the C library, files, the clock, path building and tracing in plain functions over a few
 * shared variables: one file table, one configuration folder and the current trace sink. The file
 * functions pass straight through to the table. A trace goes from PN_DEBUG_OUT to PN_DEBUG_SEND,
 * which has PN_DEBUG_FORMAT build the line in a local buffer and then calls the sink under a lock.
 * That lock covers the sink call, not the file table or the folder.
 */
#include "online/PN_API.h"

#include "IO/FileSystem/FileSystemIPhone.h"

#include <sys/time.h>

#include <atomic>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

PNFileTable s_files;
std::string s_moudlePath;

// The client's traces print as they are, without a line end of their own.
void PrintLine(const char* line)
{
    std::printf("%s", line);
}

// Atomic because one thread may replace the sink while another loads it for a trace.
std::atomic<PN_DEBUG_SINK> s_debugSink{ PrintLine };
// Host look-up threads trace too: one line reaches a sink at a time.
std::mutex s_sinkMutex;
// Whether this thread is inside a sink, whose own traces are dropped: they
// would wait for the lock the thread holds.
thread_local bool t_inSink = false;

// Copies at most length characters of text into out, cut to outSize.
void CopyCut(char* out, int outSize, const char* text, size_t length)
{
    // With no room even for the terminator, out is not touched.
    if (outSize <= 0)
        return;
    const size_t kept = length < static_cast<size_t>(outSize - 1) ? length : static_cast<size_t>(outSize - 1);
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

// Appends to a bounded line; the line stays terminated.
class BoundedLine
{
public:
    BoundedLine(char* out, int size) : m_out(out), m_size(size) { }

    void Append(const char* text, size_t length)
    {
        if (m_size <= 0)
            return;
        // m_used never passes m_size - 1, which keeps this subtraction from wrapping and leaves a
        // place for the terminator. Once the line is full, room is 0 and further text is dropped.
        const size_t room = static_cast<size_t>(m_size - 1) - m_used;
        const size_t kept = length < room ? length : room;
        std::memcpy(m_out + m_used, text, kept);
        m_used += kept;
        m_out[m_used] = '\0';
    }
    void Append(char c) { Append(&c, 1); }

private:
    char* m_out;
    int m_size;
    size_t m_used = 0;
};

} // namespace

int PN_API_STRLEN(const char* text)
{
    return static_cast<int>(std::strlen(text));
}
char* PN_API_STRCPY(char* dst, const char* src)
{
    return std::strcpy(dst, src);
}
char* PN_API_STRNCPY(char* dst, const char* src, int n)
{
    // As with strncpy, no terminator is written when src has n or more characters; a shorter src
    // is padded with zeros up to n.
    return std::strncpy(dst, src, static_cast<size_t>(n));
}
char* PN_API_STRCAT(char* dst, const char* src)
{
    return std::strcat(dst, src);
}
int PN_API_STRCMP(const char* a, const char* b)
{
    return std::strcmp(a, b);
}
void* PN_API_MEMCPY(void* dst, const void* src, int n)
{
    return std::memcpy(dst, src, static_cast<size_t>(n));
}
void* PN_API_MEMSET(void* dst, int value, int n)
{
    return std::memset(dst, value, static_cast<size_t>(n));
}
int PN_API_ATOI(const char* text)
{
    return std::atoi(text);
}
void PN_API_FREE(char* buffer)
{
    // Matches the new char[] in PN_API_STRNEW; memory from malloc must not be passed here.
    delete[] buffer;
}
int PN_API_GET_TIME()
{
    return GetMSTime();
}

const char* PN_API_STRCHR(const char* text, int ch, int direction)
{
    return direction == 1 ? std::strchr(text, ch) : std::strrchr(text, ch);
}

char* PN_API_STRNEW(const char* text)
{
    assert(text);
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

char* PN_API_STRTRIM(char* text)
{
    size_t blanks = 0;
    while (text[blanks] == ' ')
        ++blanks;
    // The ranges overlap, hence memmove, and the + 1 takes the terminator along: "  ab" moves 3
    // bytes. The pointer returned is the one passed in, so a copy from PN_API_STRNEW can still be
    // freed.
    if (blanks > 0)
        std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
    return text;
}

void PN_API_TOLOWER(const char* src, char* dst)
{
    if (!src || !dst)
        return;
    // Lowers ASCII letters alone, whatever the locale. dst needs room for the whole of src and its
    // terminator, and may be src itself.
    for (; *src; ++src, ++dst)
        *dst = (*src >= 'A' && *src <= 'Z') ? static_cast<char>(*src - 'A' + 'a') : *src;
    *dst = '\0';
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

int PN_API_PARSE_DATA(const char* text, char* out, int outSize, int n, char separator)
{
    // Emptied first, so that each failure below leaves an empty text. For the same reason out must
    // not overlap text.
    CopyCut(out, outSize, "", 0);
    if (!text || n < 0)
        return -1;
    const char* field = text;
    // Each pass steps over one separator. In "a|bc||d" field 1 starts at index 2 and gives "bc";
    // field 2 is empty and gives -1.
    for (int i = 0; i < n; ++i) {
        field = std::strchr(field, separator);
        if (!field)
            return -1;
        ++field;
    }
    const char* end = std::strchr(field, separator);
    const size_t length = end ? static_cast<size_t>(end - field) : std::strlen(field);
    if (length == 0)
        return -1;
    CopyCut(out, outSize, field, length);
    return static_cast<int>(field - text);
}

int getValue(const char* text, char* out, int outSize, int n, char separator)
{
    // The result is dropped, so a caller can tell an absent or empty field just by out being
    // empty.
    PN_API_PARSE_DATA(text, out, outSize, n, separator);
    return 0;
}

char* PN_API_ITOA(int value, char* buffer, int radix)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (radix < 2 || radix > 36)
        radix = 10;
    // Widened so that the most negative int has a magnitude.
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    // Enough for the 32 binary digits of an int's magnitude. The caller's 34 characters are those
    // 32, the sign and the terminator.
    char reversed[34];
    int count = 0;
    // Runs at least once, so 0 gives "0". Digits come out lowest first and are turned round below:
    // -26 in radix 16 yields 'A', then '1', and ends as "-1A".
    do {
        reversed[count++] = kDigits[magnitude % radix];
        magnitude /= radix;
    } while (magnitude > 0);
    char* out = buffer;
    if (value < 0)
        *out++ = '-';
    while (count > 0)
        *out++ = reversed[--count];
    *out = '\0';
    return buffer;
}

int GetMSTimeAt(long seconds, long microseconds)
{
    // The modulo comes before the multiplication to keep the result within an int, at most
    // 65535999. 65537 seconds and 250000 microseconds give 1 * 1000 + 250 = 1250.
    return static_cast<int>((seconds % 65536) * 1000 + microseconds / 1000);
}

int GetMSTime()
{
    timeval now;
    gettimeofday(&now, nullptr);
    return GetMSTimeAt(static_cast<long>(now.tv_sec), static_cast<long>(now.tv_usec));
}

void SetConfigFileFolder(const char* folder)
{
    // The name is later joined on without a separator, so the folder must bring its own final '/'.
    // Null goes back to no folder.
    s_moudlePath = folder ? folder : "";
}

void GetConfigFilePath(char* out, int outSize, const char* name)
{
    const std::string path = s_moudlePath + name;
    CopyCut(out, outSize, path.c_str(), path.size());
}

void GetSaveFilePath(char* out, int outSize, const char* name)
{
    // The Documents folder is kept with its final '/'.
    const std::string path = FileSystemIPhone::getDocumentsPath() + name;
    CopyCut(out, outSize, path.c_str(), path.size());
}

void PN_DEBUG_FORMAT(char* out, int outSize, const char* format, va_list args)
{
    BoundedLine line(out, outSize);
    // Terminates out even when the format is empty.
    line.Append("", 0);
    for (const char* c = format; *c; ++c) {
        if (*c != '%') {
            line.Append(*c);
            continue;
        }
        // A '%' at the very end stops here, before the loop could step past the terminator.
        if (!*++c)
            break;
        // The arguments must match the format: %d takes an int and %s a const char*.
        if (*c == 'd') {
            char digits[34];
            PN_API_ITOA(va_arg(args, int), digits, 10);
            line.Append(digits, std::strlen(digits));
        } else if (*c == 's') {
            const char* text = va_arg(args, const char*);
            if (text)
                line.Append(text, std::strlen(text));
        } else {
            // Takes no argument: "%%" prints '%', while "%5d" prints "5d" and leaves its int to be
            // taken by the next %d or %s.
            line.Append(*c);
        }
    }
}

void PN_DEBUG_SEND(PN_DEBUG_SINK sink, const char* format, va_list args)
{
    // Must come before the lock: a sink that traces would otherwise wait for a mutex its own
    // thread holds.
    if (!sink || t_inSink)
        return;
    // The line sits on the calling thread's stack, which needs 40960 bytes to spare. Formatting
    // there before locking lets threads build their lines side by side.
    char line[PN_DEBUG_LINE_SIZE];
    PN_DEBUG_FORMAT(line, sizeof line, format, args);
    std::lock_guard<std::mutex> lock(s_sinkMutex);
    t_inSink = true;
    // The line is gone after the call returns, so a sink that wants to keep it must copy it.
    sink(line);
    t_inSink = false;
}

void PN_DEBUG_OUT(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PN_DEBUG_SEND(s_debugSink, format, args);
    va_end(args);
}

void PN_DEBUG_SET_SINK(PN_DEBUG_SINK sink)
{
    // Does not wait for the sink lock: a trace that has already loaded the old sink may still call
    // it after this returns.
    s_debugSink = sink;
}

void PN_DEBUG_RESTORE_SINK()
{
    s_debugSink = PrintLine;
}
