/*
 * Gathers lines in memory and writes them in one go; nothing is escaped, so a line break inside a
 * value starts a new line.
 */
#include "packkit/KeyValueFileWriter.h"

#include "packkit/ByteWriter.h"

namespace packkit {

KeyValueFileWriter& KeyValueFileWriter::add(const std::string& key, const std::string& value)
{
    m_text += key + ": " + value + m_lineEnd;
    return *this;
}

bool KeyValueFileWriter::writeFile(const std::string& path) const
{
    return ByteWriter::writeFile(path, std::vector<uint8_t>(m_text.begin(), m_text.end()));
}

} // namespace packkit
