#pragma once
// Alerts of the desktop platform: printed to standard output and kept, the
// last one, for whoever asks (tests, the window's title).

#include <string>

namespace platform {

class AlertView
{
public:
    struct Alert
    {
        std::string title;
        std::string message;
        std::string button;
    };

    static void show(const char* title, const char* message, const char* button);
    static int count() { return s_count; }
    static const Alert& last() { return s_last; }
    static void reset();

private:
    static Alert s_last;
    static int s_count;
};

} // namespace platform
