/*
 * Reads cached values through one checked path, take, which tracks the bytes left and makes a
 * failure permanent.
 */
#include "swfplayer/cache_reader.h"

#include "base/tu_file.h"

#include <algorithm>
#include <cstring>

namespace swfplayer {

cache_reader::cache_reader(tu_file* in) : m_in(in)
{
    const int position = in->get_position();
    in->go_to_end();
    // Measured by seeking to the end; the position is then restored so reading starts where the
    // caller left it.
    m_bytes_left = std::max(in->get_position() - position, 0);
    in->set_position(position);
}

bool cache_reader::take(void* dst, int bytes)
{
    if (!m_failed && (bytes > m_bytes_left || m_in->read_bytes(dst, bytes) != bytes))
        m_failed = true;
    if (m_failed) {
        // Zeroing gives callers a defined value even after a partial read.
        std::memset(dst, 0, bytes);
        return false;
    }
    m_bytes_left -= bytes;
    return true;
}

int32_t cache_reader::read_int()
{
    int32_t value;
    take(&value, sizeof(value));
    return value;
}

float cache_reader::read_float()
{
    float value;
    take(&value, sizeof(value));
    return value;
}

uint8_t cache_reader::read_byte()
{
    uint8_t value;
    take(&value, sizeof(value));
    return value;
}

int cache_reader::read_count(int entry_bytes)
{
    const int32_t count = read_int();
    // Multiplied in 64 bits: 0x40000000 entries of 4 bytes would wrap to 0 in 32.
    if (count < 0 || int64_t(count) * entry_bytes > m_bytes_left) {
        m_failed = true;
        return 0;
    }
    return count;
}

bool cache_reader::read_floats(array<float>* values)
{
    const int count = read_count(sizeof(float));
    values->resize(count);
    // A count of 0 means an empty list or a failure; m_failed tells which.
    return count == 0 ? !m_failed : take(values->begin(), int(sizeof(float)) * count);
}

} // namespace swfplayer
