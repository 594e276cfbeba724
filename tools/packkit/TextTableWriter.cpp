/*
 * Collects tables in memory and serialises them in one go. Table numbers are positions in
 * m_tables, and the order of the add calls is the order in the output. A body holds its two block
 * sizes, the name offsets, the names, then the texts.
 */
#include "packkit/TextTableWriter.h"

namespace packkit {

int TextTableWriter::addTable(const std::string& name)
{
    m_tables.push_back({ name, {} });
    return static_cast<int>(m_tables.size()) - 1;
}

void TextTableWriter::addText(int table, const std::string& name, const std::string& text)
{
    m_tables[table].texts.emplace_back(name, text);
}

ByteWriter TextTableWriter::build() const
{
    ByteWriter w;
    w.int32(static_cast<int32_t>(m_tables.size()));
    for (const Table& t : m_tables) {
        w.int32(static_cast<int32_t>(t.texts.size()));
        w.int16(static_cast<int16_t>(t.name.size())).raw(t.name);
    }
    for (const Table& t : m_tables) {
        std::string names;
        std::vector<int16_t> nameOffsets;
        int32_t textBlockSize = 0;
        for (const auto& [name, text] : t.texts) {
            // Offsets count from the start of this table's names: "AB" and "C" give 0 and 3,
            // because terminators count.
            nameOffsets.push_back(static_cast<int16_t>(names.size()));
            names += name;
            names += '\0';
            // Includes the terminator but not the 16-bit length written before each text.
            textBlockSize += static_cast<int32_t>(text.size()) + 1;
        }
        w.int32(static_cast<int32_t>(names.size())).int32(textBlockSize);
        for (int16_t offset : nameOffsets)
            w.int16(offset);
        w.raw(names);
        for (const auto& entry : t.texts)
            w.int16(static_cast<int16_t>(entry.second.size())).raw(entry.second + '\0');
    }
    return w;
}

} // namespace packkit
