#pragma once
// Writes an area descriptor (".array"), big-endian, 21 fields: integer 1,
// texts 1 to 4, integer 2, texts 5 to 12, integer 3, texts 13 to 18. An
// empty text names no scene.

#include "packkit/ByteWriter.h"

#include <string>
#include <vector>

namespace packkit {

class AreaDescriptorWriter
{
public:
    // Text n (1 to 18); integer n (1 to 3).
    AreaDescriptorWriter& text(int n, const std::string& value);
    AreaDescriptorWriter& integer(int n, int32_t value);

    ByteWriter build() const;
    std::vector<uint8_t> bytes() const { return build().bytes(); }

private:
    int32_t m_integers[3] = {};
    std::string m_texts[18];
};

} // namespace packkit
