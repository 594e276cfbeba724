#pragma once
// Counts the GL calls of the process, by function, for tests and
// benchmarks that check what the driver sends. Linking this file (any use
// of the class pulls it in) puts a counting wrapper in front of every GL
// state and draw function; programs that do not use it call GL directly.

#include <string>

namespace testsupport {

class GlCallCounter
{
public:
    // Calls since the last reset: of every counted function, or of one.
    static unsigned long long total();
    static unsigned long long count(const char* name);
    static void reset();
    // "glEnable x2; glDrawElements x1; " for failure messages.
    static std::string summary();
};

} // namespace testsupport
