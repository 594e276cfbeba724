// Message times: the service writes them in UTC, the overlay shows them in
// the device's local time.
#include "Online/TavrixMessage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace orvix {

namespace {

// A decimal int after any blanks, as "%d" reads it; false when there is
// none or it does not fit.
bool ReadInt(const char*& text, int* out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < INT_MIN || value > INT_MAX)
        return false;
    *out = static_cast<int>(value);
    text = end;
    return true;
}

// The next number after its separator (none before the first).
bool ReadPart(const char*& text, char separator, int* out)
{
    if (separator != '\0') {
        if (*text != separator)
            return false;
        ++text;
    }
    return ReadInt(text, out);
}

} // namespace

const char* convertTime(const char* text)
{
    static char s_buffer[128];
    if (!text)
        return nullptr;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    const char* at = text;
    // The blank between the day and the hour is skipped as a number's blank.
    if (!ReadPart(at, '\0', &year) || !ReadPart(at, '-', &month) || !ReadPart(at, '-', &day) ||
        !ReadPart(at, '\0', &hour) || !ReadPart(at, ':', &minute) || !ReadPart(at, ':', &second) ||
        year < INT_MIN + 1900 || month == INT_MIN)
        return text;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    errno = 0;
    const std::time_t when = timegm(&utc);
    if (when == -1 && errno != 0)
        return text;
    // The device's zone may have changed since the last call.
    tzset();
    std::tm local{};
    if (!localtime_r(&when, &local) || std::strftime(s_buffer, sizeof s_buffer, "%F %T", &local) == 0)
        return text;
    return s_buffer;
}

} // namespace orvix
