/*
 * Writes the images one after another, each behind its own length, with no count in front.
 */
#include "packkit/VuvWindowWriter.h"

namespace packkit {

ByteWriter VuvWindowWriter::window(const std::vector<std::vector<uint8_t>>& images)
{
    ByteWriter out;
    for (const auto& image : images)
        out.int32(int32_t(image.size())).raw(image);
    return out;
}

} // namespace packkit
