/*
 * Builds a resource library as a table of running offsets with the entries behind it. strings()
 * turns each language into a text entry and then an offsets entry and hands the list to library(),
 * so language i lies at entries 2i and 2i + 1.
 */
#include "packkit/VuvResLibWriter.h"

#include "packkit/VuvPackWriter.h"

namespace packkit {

ByteWriter VuvResLibWriter::library(const std::vector<std::vector<uint8_t>>& entries)
{
    ByteWriter out;
    // One offset more than there are entries, so the last entry has an end too: entries of 3 and 5
    // bytes give count 3 and offsets 0, 3, 8.
    out.int16(int16_t(entries.size() + 1));
    int32_t offset = 0;
    out.int32(offset);
    for (const auto& entry : entries)
        out.int32(offset += int32_t(entry.size()));
    for (const auto& entry : entries)
        out.raw(entry);
    return out;
}

std::vector<uint8_t> VuvResLibWriter::textEntry(const std::vector<std::string>& texts)
{
    std::vector<uint8_t> out;
    for (const std::string& text : texts) {
        const std::vector<uint8_t> units = VuvPackWriter::utf16(text);
        out.insert(out.end(), units.begin(), units.end());
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> VuvResLibWriter::offsetsEntry(const std::vector<std::string>& texts)
{
    ByteWriter out;
    out.int16(int16_t(texts.size()));
    size_t offset = 0;
    for (const std::string& text : texts) {
        // The 2 bytes are the zero unit textEntry() appends: "ab" and "c" give 6 and 10.
        offset += VuvPackWriter::utf16(text).size() + 2;
        // Byte offsets are 16-bit and wrap; the reader undoes the wrap.
        out.int16(int16_t(uint16_t(offset)));
    }
    return out.bytes();
}

ByteWriter VuvResLibWriter::strings(const std::vector<std::vector<std::string>>& languages)
{
    std::vector<std::vector<uint8_t>> entries;
    for (const auto& texts : languages) {
        entries.push_back(textEntry(texts));
        entries.push_back(offsetsEntry(texts));
    }
    return library(entries);
}

} // namespace packkit
