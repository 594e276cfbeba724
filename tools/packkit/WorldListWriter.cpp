/*
 * Lays the fields out in one fixed order; only the areas are counted, as the four strings after
 * them are always written.
 */
#include "packkit/WorldListWriter.h"

namespace packkit {

ByteWriter WorldListWriter::build() const
{
    ByteWriter w(ByteWriter::BIG);
    w.int32(static_cast<int32_t>(areaFiles.size()));
    for (const std::string& file : areaFiles)
        w.string(file);
    w.string(skyFile).string(startName).string(startLevel).string(lastText);
    return w;
}

} // namespace packkit
