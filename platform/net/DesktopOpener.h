#pragma once
// Opens a link with the desktop's opener program (xdg-open, which hands it
// to the user's browser) when the process runs in a desktop session. The
// program runs detached: a browser may take its time or stay open, and the
// game never waits on it.

#include <string>

namespace platform {

class DesktopOpener
{
public:
    explicit DesktopOpener(std::string program = "xdg-open");

    // A desktop session: DISPLAY or WAYLAND_DISPLAY names a display.
    static bool hasDesktopSession();

    // True when the program was started on the link; false without a
    // desktop session or when no process could be started.
    bool open(const std::string& url) const;

private:
    std::string m_program;
};

} // namespace platform
