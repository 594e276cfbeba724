#pragma once

#include "ILogger.h"

#include <string>
#include <vector>

namespace testsupport {

// The engine's logger while it exists: keeps every text at or above its
// level, a hint appended as ": hint".
class RecordingLogger : public engine::ILogger
{
public:
    RecordingLogger();
    ~RecordingLogger() override;

    engine::ELOG_LEVEL getLogLevel() const override { return m_level; }
    void setLogLevel(engine::ELOG_LEVEL level) override { m_level = level; }
    void log(const char* text, engine::ELOG_LEVEL level) override;
    void log(const char* text, const char* hint, engine::ELOG_LEVEL level) override;
    void log(const wchar_t* text, engine::ELOG_LEVEL level) override;

    // The texts logged at the given level.
    std::vector<std::string> at(engine::ELOG_LEVEL level) const;

    struct Line
    {
        std::string text;
        engine::ELOG_LEVEL level;
    };
    std::vector<Line> lines;

private:
    void record(const std::string& text, engine::ELOG_LEVEL level);
    engine::ELOG_LEVEL m_level = engine::ELL_INFORMATION;
};

} // namespace testsupport
