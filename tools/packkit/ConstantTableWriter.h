#pragma once
// Writes a constant table ("system_pycst.bin"): classes of named integers.

#include "packkit/ByteWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace packkit {

class ConstantTableWriter
{
public:
    // Adds a class; members added next belong to it.
    ConstantTableWriter& addClass(const std::string& name);
    ConstantTableWriter& addMember(const std::string& name, int32_t value);
    ByteWriter build() const;
    std::vector<uint8_t> bytes() const { return build().bytes(); }
    bool writeFile(const std::string& path) const { return build().writeFile(path); }

private:
    struct Class
    {
        std::string name;
        std::vector<std::pair<std::string, int32_t>> members;
    };
    std::vector<Class> m_classes;
};

} // namespace packkit
