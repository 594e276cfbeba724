#pragma once
// Writes the values of a definition's cached data: 4-byte integers and
// floats and single bytes, in the machine's byte order.

#include "base/array.h"

#include <cstdint>

namespace swfplayer {

class tu_file;

class cache_writer
{
public:
    explicit cache_writer(tu_file* out) : m_out(out) { }

    void write_int(int32_t value);
    void write_float(float value);
    void write_byte(uint8_t value);
    // The count, then the values.
    void write_floats(const array<float>& values);

private:
    tu_file* m_out;
};

} // namespace swfplayer
