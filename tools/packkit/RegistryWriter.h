#pragma once
// Writes a resource registry ("zzzz_mapping.bin"): entries in id order.

#include "packkit/ByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class RegistryWriter
{
public:
    // Adds the entry with the next id; returns that id.
    int add(const std::string& cstName, const std::string& path, int32_t size, const std::vector<int32_t>& extra = {},
            int32_t reserved = 0);
    ByteWriter build() const;
    std::vector<uint8_t> bytes() const { return build().bytes(); }
    bool writeFile(const std::string& path) const { return build().writeFile(path); }

private:
    struct Entry
    {
        std::string cstName;
        std::string path;
        int32_t size;
        std::vector<int32_t> extra;
        int32_t reserved;
    };
    std::vector<Entry> m_entries;
};

} // namespace packkit
