#pragma once
// "Open URL" of the desktop platform: the URL is checked, printed and
// recorded, never launched. Only http and https URLs that parse are opened.

#include <string>
#include <vector>

namespace platform {

class UrlOpener
{
public:
    // Surrounding blanks are ignored. False when the text is not such a URL.
    static bool open(const std::string& text);
    static const std::vector<std::string>& opened() { return s_opened; }
    static void reset() { s_opened.clear(); }

private:
    static std::vector<std::string> s_opened;
};

} // namespace platform
