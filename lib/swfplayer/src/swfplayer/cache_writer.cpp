/*
 * Writes values as raw bytes with no tags or padding, so a reader must ask for the same types in
 * the same order.
 */
#include "swfplayer/cache_writer.h"

#include "base/tu_file.h"

namespace swfplayer {

void cache_writer::write_int(int32_t value)
{
    m_out->write_bytes(&value, sizeof(value));
}

void cache_writer::write_float(float value)
{
    m_out->write_bytes(&value, sizeof(value));
}

void cache_writer::write_byte(uint8_t value)
{
    m_out->write_bytes(&value, sizeof(value));
}

void cache_writer::write_floats(const array<float>& values)
{
    // Written even when 0, so the reader finds an empty list.
    write_int(values.size());
    if (!values.empty())
        m_out->write_bytes(values.begin(), int(sizeof(float)) * values.size());
}

} // namespace swfplayer
