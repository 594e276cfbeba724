/*
 * Trims the text, lets HttpUrl decide whether it is a URL, then prints and records the trimmed
 * form of what passes.
 */
#include "platform/UrlOpener.h"

#include "platform/HttpUrl.h"

#include <cstdio>

namespace platform {

std::vector<std::string> UrlOpener::s_opened;

bool UrlOpener::open(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t begin = text.find_first_not_of(blanks);
    // For " ab " begin is 1 and the last non-blank is at 2, so 2 + 1 - 1 = 2 characters are kept.
    const std::string url =
        begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(blanks) + 1 - begin);
    HttpUrl parsed;
    if (!parsed.parse(url.c_str())) {
        std::printf("open URL refused: not an http(s) URL (%zu bytes)\n", text.size());
        std::fflush(stdout);
        return false;
    }
    s_opened.push_back(url);
    std::printf("open URL: %s\n", url.c_str());
    std::fflush(stdout);
    return true;
}

} // namespace platform
