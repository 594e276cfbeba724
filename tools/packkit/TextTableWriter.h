#pragma once
// Writes a text file ("text.EN.bin"): named tables of named texts, all
// headers first, then the bodies.

#include "packkit/ByteWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace packkit {

class TextTableWriter
{
public:
    // Adds a table; returns its number.
    int addTable(const std::string& name);
    void addText(int table, const std::string& name, const std::string& text);
    ByteWriter build() const;
    std::vector<uint8_t> bytes() const { return build().bytes(); }
    bool writeFile(const std::string& path) const { return build().writeFile(path); }

private:
    struct Table
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> texts; // name, text
    };
    std::vector<Table> m_tables;
};

} // namespace packkit
