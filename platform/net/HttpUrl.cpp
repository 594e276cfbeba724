/*
 * Checks an absolute http or https URL from left to right and splits it: length and characters
 * first, then scheme, host, port and the rest. The members are assigned only after the last check
 * has passed, which is how a refused text leaves an earlier result intact. User information and
 * bracketed IPv6 hosts fall out because '@' and '[' are not host characters.
 */
#include "platform/net/HttpUrl.h"

#include <cctype>
#include <cstring>

namespace platform {

namespace {

constexpr size_t MAX_URL_LENGTH = 8192;
constexpr size_t MAX_HOST_LENGTH = 253;

bool isHostChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// Printable ASCII without blanks.
bool isUrlChar(char c)
{
    return c > 0x20 && c < 0x7f;
}

bool startsWithNoCase(const char* text, const char* prefix)
{
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

bool HttpUrl::parse(const char* text)
{
    if (!text)
        return false;
    // Looks at one byte past the limit at most, enough to tell an overlong text without scanning
    // to its end.
    const size_t length = ::strnlen(text, MAX_URL_LENGTH + 1);
    if (length > MAX_URL_LENGTH)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!isUrlChar(text[i]))
            return false;

    const bool https = startsWithNoCase(text, "https://");
    if (!https && !startsWithNoCase(text, "http://"))
        return false;
    const char* p = text + (https ? 8 : 7);

    const char* hostEnd = p;
    while (isHostChar(*hostEnd))
        ++hostEnd;
    const size_t hostLength = static_cast<size_t>(hostEnd - p);
    if (hostLength == 0 || hostLength > MAX_HOST_LENGTH || *p == '.' || *p == '-')
        return false;

    int port = https ? 443 : 80;
    const char* q = hostEnd;
    if (*q == ':') {
        ++q;
        if (!std::isdigit(static_cast<unsigned char>(*q)))
            return false;
        port = 0;
        // Stops once the value passes 65535, so a long run of digits cannot overflow: "99999999"
        // ends at 99999 and is refused below.
        while (std::isdigit(static_cast<unsigned char>(*q)) && port <= 65535)
            port = port * 10 + (*q++ - '0');
        if (port < 1 || port > 65535)
            return false;
    }
    if (*q != '\0' && *q != '/' && *q != '?')
        return false;

    m_scheme = https ? "https" : "http";
    m_host.assign(p, hostLength);
    for (char& c : m_host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    m_port = port;
    // The fragment stays with the client.
    const std::string rest(q, std::strcspn(q, "#"));
    m_target = rest.empty() || rest[0] != '/' ? "/" + rest : rest;
    return true;
}

} // namespace platform
