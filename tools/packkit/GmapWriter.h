#pragma once
// Writes a descriptor file (".gmap", ".array"): big-endian, a record count,
// then records each prefixed with its byte count.

#include "packkit/ByteWriter.h"

#include <vector>

namespace packkit {

class GmapWriter
{
public:
    // Starts a record and returns the writer of its fields.
    ByteWriter& record();
    ByteWriter build() const;
    std::vector<uint8_t> bytes() const { return build().bytes(); }
    bool writeFile(const std::string& path) const { return build().writeFile(path); }

private:
    std::vector<ByteWriter> m_records;
};

} // namespace packkit
