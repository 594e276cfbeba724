#pragma once
// "Open URL" of the desktop platform: an http or https URL that parses is
// recorded and handed to the launcher, by default the desktop's opener
// (`DesktopOpener`); without a desktop session it is printed instead. Any
// other link, another scheme among them, is refused with a log line.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class UrlOpener
{
public:
    // Opens a checked link; false when there is nothing to open it with.
    using Launcher = std::function<bool(const std::string& url)>;

    // Surrounding blanks are ignored. False when the text is not such a URL.
    static bool open(const std::string& text);
    static const std::vector<std::string>& opened() { return s_opened; }
    // Null goes back to the desktop's opener.
    static void setLauncher(Launcher launcher) { s_launcher = std::move(launcher); }
    // Nothing opened, the desktop's opener.
    static void reset();

private:
    static std::vector<std::string> s_opened;
    static Launcher s_launcher;
};

} // namespace platform
