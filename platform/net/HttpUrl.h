#pragma once
// An absolute http or https URL split into the parts a request needs.
// Parsing is strict: anything that is not a plain scheme://host[:port][/path]
// with printable ASCII and no user information is refused.

#include <string>

namespace platform {

class HttpUrl
{
public:
    // False (and this left unchanged) when text is not such a URL.
    bool parse(const char* text);

    const std::string& scheme() const { return m_scheme; }
    const std::string& host() const { return m_host; }
    int port() const { return m_port; }
    // The path with its query, "/" at least.
    const std::string& target() const { return m_target; }
    bool isHttps() const { return m_scheme == "https"; }

private:
    std::string m_scheme;
    std::string m_host;
    int m_port = 0;
    std::string m_target;
};

} // namespace platform
