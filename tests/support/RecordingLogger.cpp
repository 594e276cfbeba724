/*
 * Registers itself as the engine printer's logger on construction and funnels the three log
 * overloads into record, which filters by level and appends to lines.
 */
#include "support/RecordingLogger.h"

#include "os/Printer.h"

#include <cwchar>

namespace testsupport {

RecordingLogger::RecordingLogger()
{
    engine::os::Printer::Logger = this;
}

RecordingLogger::~RecordingLogger()
{
    // Another logger may have been installed since; it is left in place.
    if (engine::os::Printer::Logger == this)
        engine::os::Printer::Logger = nullptr;
}

void RecordingLogger::log(const char* text, engine::ELOG_LEVEL level)
{
    record(text, level);
}

void RecordingLogger::log(const char* text, const char* hint, engine::ELOG_LEVEL level)
{
    record(std::string(text) + ": " + hint, level);
}

void RecordingLogger::log(const wchar_t* text, engine::ELOG_LEVEL level)
{
    // Converts each wide character to a single char.
    record(std::string(text, text + std::wcslen(text)), level);
}

std::vector<std::string> RecordingLogger::at(engine::ELOG_LEVEL level) const
{
    // Matches this level exactly, not the ones above it.
    std::vector<std::string> texts;
    for (const Line& line : lines)
        if (line.level == level)
            texts.push_back(line.text);
    return texts;
}

void RecordingLogger::record(const std::string& text, engine::ELOG_LEVEL level)
{
    if (level >= m_level)
        lines.push_back(Line{ text, level });
}

} // namespace testsupport
