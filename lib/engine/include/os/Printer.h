#pragma once
// The engine's log front end: passes texts to the installed logger and does
// nothing while none is installed. print() is the one output that does not
// depend on a logger: it always writes to standard output.

#include "ILogger.h"

namespace engine {
namespace os {

class Printer
{
public:
    static void log(const c8* text, ELOG_LEVEL level = ELL_INFORMATION);
    static void log(const c8* text, const c8* hint, ELOG_LEVEL level = ELL_INFORMATION);
    static void log(const wchar_t* text, ELOG_LEVEL level = ELL_INFORMATION);

    // ELL_NONE without a logger.
    static ELOG_LEVEL getLogLevel();
    static void setLogLevel(ELOG_LEVEL level);

    // Writes the text and a line break to standard output, whatever logger
    // is installed.
    static void print(const c8* text);

    // A framed report through print(): the heading, the detail, and a dash
    // line as wide as the heading.
    static void printFramed(const c8* heading, const c8* detail);

    // A framed report through the logger: the lines, then a dash line as
    // wide as the widest of them.
    static void logFramed(const c8* const* lines, u32 count, ELOG_LEVEL level);

    // Not owned here: the device that installs a logger holds its reference.
    static ILogger* Logger;
};

} // namespace os
} // namespace engine
