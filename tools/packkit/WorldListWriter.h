#pragma once
// Writes a level's world list ("skateworld.array"), big-endian: the area
// count, each area's descriptor file, then the sky's scene file, the start
// record's name and level file, and a last text.

#include "packkit/ByteWriter.h"

#include <string>
#include <vector>

namespace packkit {

class WorldListWriter
{
public:
    std::vector<std::string> areaFiles;
    std::string skyFile;
    std::string startName;
    std::string startLevel;
    std::string lastText;

    ByteWriter build() const;
    std::vector<uint8_t> bytes() const { return build().bytes(); }
};

} // namespace packkit
