#pragma once
// Writes the "key: value" line files of the player-service client: the
// bundle configuration "oconf.bar" (lines ending in LF) and the
// configuration cache "serverConfig.sav" (lines ending in CR LF). Keys and
// values are written as given; the reader stops at the first empty line.

#include <string>
#include <utility>

namespace packkit {

class KeyValueFileWriter
{
public:
    explicit KeyValueFileWriter(std::string lineEnd = "\n") : m_lineEnd(std::move(lineEnd)) { }

    KeyValueFileWriter& add(const std::string& key, const std::string& value);
    const std::string& text() const { return m_text; }
    bool writeFile(const std::string& path) const;

private:
    std::string m_lineEnd;
    std::string m_text;
};

} // namespace packkit
