#pragma once
// The catalogue's "window": buffer records, each a 32-bit little-endian
// length and that many bytes (an encoded image).

#include "packkit/ByteWriter.h"

#include <vector>

namespace packkit {

class VuvWindowWriter
{
public:
    static ByteWriter window(const std::vector<std::vector<uint8_t>>& images);
};

} // namespace packkit
