/*
 * Writes the descriptor's four length-prefixed texts and five integers, big-endian, in the fixed
 * order of the calls.
 */
#include "packkit/CarouselDescriptorWriter.h"

namespace packkit {

ByteWriter CarouselDescriptorWriter::build() const
{
    ByteWriter w(ByteWriter::BIG);
    w.string(cameraFile).string(animationFile).string(modelFile).string(slotFormat);
    w.int32(slotCount).int32(left).int32(right).int32(top).int32(bottom);
    return w;
}

} // namespace packkit
