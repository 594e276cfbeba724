/*
 * Trims a link, checks it with HttpUrl and hands it to the launcher that is set, or to a
 * DesktopOpener when none is. The list of opened links and the launcher are static, so they last
 * from call to call until reset. A refused link reaches neither of them and only leaves a warning
 * that tells why.
 */
#include "platform/net/UrlOpener.h"

#include "platform/log/Log.h"
#include "platform/net/DesktopOpener.h"
#include "platform/net/HttpUrl.h"

#include <cctype>

namespace platform {

std::vector<std::string> UrlOpener::s_opened;
UrlOpener::Launcher UrlOpener::s_launcher;

namespace {

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t begin = text.find_first_not_of(blanks);
    // Once begin is found the last non-blank exists too, so the length needs no check of its own:
    // " ab " has begin 1 and last 2, which gives 2 characters.
    return begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(blanks) + 1 - begin);
}

// The scheme the text starts with, "" when it names none (RFC 3986: a
// letter, then letters, digits, '+', '-' or '.', before the ':').
std::string SchemeOf(const std::string& url)
{
    const size_t colon = url.find(':');
    // The cap of 32 also bounds how much of a refused text Refuse can put in the log.
    if (colon == std::string::npos || colon == 0 || colon > 32 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return "";
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return "";
    }
    return url.substr(0, colon);
}

bool Refuse(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    if (scheme.empty())
        Log::write(LogLevel::Warning, "open URL refused: not a URL (%zu bytes)", url.size());
    else if (scheme != "http" && scheme != "https")
        Log::write(LogLevel::Warning, "open URL refused: the scheme \"%s\" is neither http nor https", scheme.c_str());
    else
        Log::write(LogLevel::Warning, "open URL refused: not a well-formed %s URL (%zu bytes)", scheme.c_str(),
                   url.size());
    return false;
}

} // namespace

bool UrlOpener::open(const std::string& text)
{
    const std::string url = Trimmed(text);
    HttpUrl parsed;
    if (!parsed.parse(url.c_str()))
        return Refuse(url);
    // Recorded before the launch, so the link counts as opened whatever the launcher answers; its
    // result only picks the log line.
    s_opened.push_back(url);
    const bool launched = s_launcher ? s_launcher(url) : DesktopOpener().open(url);
    Log::write(LogLevel::Info, launched ? "open URL: %s (opened on the desktop)" : "open URL: %s", url.c_str());
    return true;
}

void UrlOpener::reset()
{
    s_opened.clear();
    s_launcher = nullptr;
}

} // namespace platform
