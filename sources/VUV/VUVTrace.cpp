#include "VUV/VUVTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vuv {

namespace {

constexpr int kEnabledLevels = 0x1F1;

// One write a line, so that the workers' lines do not cut into each other;
// flushed, as the workers may end with the process.
void writeToStandardOutput(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

std::atomic<TraceSink> s_sink{ writeToStandardOutput };

int levelNumber(int level)
{
    int number = 1;
    while (level > 1) {
        level >>= 1;
        ++number;
    }
    return number;
}

std::string format(const char* text, va_list arguments)
{
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, text, measure);
    va_end(measure);
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), text, arguments);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

} // namespace

void trace(int level, const char* text, ...)
{
    if ((level & kEnabledLevels) == 0)
        return;
    va_list arguments;
    va_start(arguments, text);
    const std::string message = "[Debug " + std::to_string(levelNumber(level)) + "]" + format(text, arguments);
    va_end(arguments);
    s_sink.load()(message);
}

void setTraceSink(TraceSink sink)
{
    s_sink.store(sink ? sink : writeToStandardOutput);
}

} // namespace vuv
