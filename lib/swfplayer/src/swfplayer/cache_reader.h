#pragma once
// Reads the values of a definition's cached data (see cache_writer.h). A
// count is believed only as far as the bytes left in the file can hold its
// entries, so hostile data never makes the reader allocate more than the
// file backs; the first short read or unbelievable count fails the reader,
// and every later read gives 0.

#include "base/array.h"

#include <cstdint>

namespace swfplayer {

class tu_file;

class cache_reader
{
public:
    // Reads from the file's current position to its end.
    explicit cache_reader(tu_file* in);

    int32_t read_int();
    float read_float();
    uint8_t read_byte();
    // A count of entries of at least entry_bytes bytes each; 0 on failure.
    int read_count(int entry_bytes);
    // A count, then that many floats.
    bool read_floats(array<float>* values);

    bool failed() const { return m_failed; }

private:
    bool take(void* dst, int bytes);

    tu_file* m_in;
    int m_bytes_left;
    bool m_failed = false;
};

} // namespace swfplayer
