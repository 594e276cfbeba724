/*
 * Forwards messages to one shared logger and drops them while none is set, so logging may be
 * called at any time. The print functions bypass the logger and its level and write to standard
 * output.
 */
#include "os/Printer.h"

#include "core/string.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {
namespace os {

ILogger* Printer::Logger = nullptr;

namespace {

core::stringc dashLine(std::size_t width)
{
    core::stringc line;
    line.reserve(u32(width) + 1);
    for (std::size_t i = 0; i < width; ++i)
        line += '-';
    return line;
}

} // namespace

void Printer::log(const c8* text, ELOG_LEVEL level)
{
    if (Logger)
        Logger->log(text, level);
}

void Printer::log(const c8* text, const c8* hint, ELOG_LEVEL level)
{
    if (Logger)
        Logger->log(text, hint, level);
}

void Printer::log(const wchar_t* text, ELOG_LEVEL level)
{
    if (Logger)
        Logger->log(text, level);
}

ELOG_LEVEL Printer::getLogLevel()
{
    return Logger ? Logger->getLogLevel() : ELL_NONE;
}

void Printer::setLogLevel(ELOG_LEVEL level)
{
    if (Logger)
        Logger->setLogLevel(level);
}

void Printer::print(const c8* text)
{
    std::puts(text);
}

// The rule is as long as the heading, however long the detail is.
void Printer::printFramed(const c8* heading, const c8* detail)
{
    print(heading);
    print(detail);
    print(dashLine(std::strlen(heading)).c_str());
}

// The rule follows the longest line: lines of 5 and 9 characters get 9 dashes. The width is
// gathered while logging, so the rule comes last.
void Printer::logFramed(const c8* const* lines, u32 count, ELOG_LEVEL level)
{
    if (!Logger)
        return;
    std::size_t width = 0;
    for (u32 i = 0; i < count; ++i) {
        log(lines[i], level);
        width = std::max(width, std::strlen(lines[i]));
    }
    log(dashLine(width).c_str(), level);
}

} // namespace os
} // namespace engine
