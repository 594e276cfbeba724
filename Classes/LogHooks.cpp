#include "LogHooks.h"

#include "Core/Logs.h"
#include "ILogger.h"
#include "os/Printer.h"
#include "platform/log/Log.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Logs::Level LevelOf(engine::ELOG_LEVEL level)
{
    switch (level) {
    case engine::ELL_ERROR:
        return Logs::Level::Error;
    case engine::ELL_WARNING:
        return Logs::Level::Warning;
    default:
        return Logs::Level::Trace;
    }
}

// The engine's logger: every text goes on to the game's log, which decides
// what prints; the engine's own level stays as the engine sets it.
class EngineLogger : public engine::ILogger
{
public:
    engine::ELOG_LEVEL getLogLevel() const override { return m_level; }
    void setLogLevel(engine::ELOG_LEVEL level) override { m_level = level; }
    void log(const char* text, engine::ELOG_LEVEL level) override
    {
        if (level >= m_level)
            Logs::write(LevelOf(level), text);
    }
    void log(const char* text, const char* hint, engine::ELOG_LEVEL level) override
    {
        if (level >= m_level)
            Logs::write(LevelOf(level), (std::string(text) + ": " + hint).c_str());
    }
    void log(const wchar_t* text, engine::ELOG_LEVEL level) override
    {
        std::string narrow;
        for (const wchar_t* c = text; *c; ++c)
            narrow += *c < 0x80 ? char(*c) : '?';
        log(narrow.c_str(), level);
    }

private:
    engine::ELOG_LEVEL m_level = engine::ELL_INFORMATION;
};

// Lives as long as the program: the engine's device holds a reference while
// it lives, and the one held here is never given back.
EngineLogger s_engineLogger;

} // namespace

LogHooks::LogHooks(bool verbose) : m_tracesShown(Logs::Shows(Logs::Level::Trace))
{
    const char* wanted = std::getenv("SKATE_LOG");
    if (verbose || (wanted && std::strcmp(wanted, "trace") == 0))
        Logs::ShowTraces(true);
    // Read by OpenAL Soft when it first starts, after this.
    if (!Logs::Shows(Logs::Level::Trace))
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    platform::Log::setSink(Logs::write);
    engine::os::Printer::Logger = &s_engineLogger;
}

LogHooks::~LogHooks()
{
    if (engine::os::Printer::Logger == &s_engineLogger)
        engine::os::Printer::Logger = nullptr;
    platform::Log::setSink(nullptr);
    Logs::ShowTraces(m_tracesShown);
}
