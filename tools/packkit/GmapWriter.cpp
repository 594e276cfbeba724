/*
 * Keeps each record in its own big-endian writer so that build can prefix its final size; a
 * reference from record lasts until the next record call, which may move the vector's elements.
 */
#include "packkit/GmapWriter.h"

namespace packkit {

ByteWriter& GmapWriter::record()
{
    m_records.emplace_back(ByteWriter::BIG);
    return m_records.back();
}

ByteWriter GmapWriter::build() const
{
    ByteWriter w(ByteWriter::BIG);
    w.int32(static_cast<int32_t>(m_records.size()));
    for (const ByteWriter& r : m_records)
        w.int32(static_cast<int32_t>(r.size())).append(r);
    return w;
}

} // namespace packkit
