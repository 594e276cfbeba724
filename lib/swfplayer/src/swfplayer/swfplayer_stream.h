#pragma once
// Reads the primitive encodings of a SWF file: bit fields (most significant
// bit first), little-endian numbers, strings, and nested tags.
//
// Reads past the end of the input give zeros. Every tag that open_tag returns
// with a non-zero code moves the position forwards, and a header that cannot
// be a tag (end of input, a negative or wrapping length) reads as the End tag
// (code 0), so a tag loop always ends.

#include "base/array.h"

#include <cstdint>

namespace swfplayer {

class tu_file;
class tu_string;

class stream
{
public:
    explicit stream(tu_file* input);
    ~stream();

    stream(const stream&) = delete;
    stream& operator=(const stream&) = delete;

    bool read_bool();
    int read_uint(int bitcount);
    int read_sint(int bitcount);
    // Drops the rest of a partly read bit-field byte.
    void align();

    uint8_t read_u8();
    int8_t read_s8();
    uint16_t read_u16();
    int16_t read_s16();
    int read_u32();
    uint32_t read_vu32();
    float read_fixed();
    float read_float();
    float read_float16();
    double read_double();

    void read_string(tu_string* str);
    void read_string_with_length(tu_string* str);
    void read_string_with_length(int length, tu_string* str);

    // The file the stream reads, for data that is not in SWF encodings.
    tu_file* get_underlying_stream() { return m_input; }

    int get_position() const;
    void set_position(int pos);

    int open_tag();
    void close_tag();
    int get_tag_end_position() const;
    bool in_tag() const { return m_tag_stack.size() > 0; }
    // Bytes up to the end of the open tag, or of the input when none is open
    // or the input ends first.
    int get_bytes_left();
    // Whether a read since the last seek asked for bytes past the end of the
    // input and read zeros: a tag may claim more bytes than the file has.
    bool read_past_end() const { return m_read_past_end; }
    // The position at which the input ends (all of it inflated, for a
    // compressed one).
    int input_end();

private:
    void clear_bits();
    // Reads up to count bytes, zero-filling what the input does not deliver.
    void read_raw(void* dst, int count);
    void read_counted_string(int length, tu_string* str);

    tu_file* m_input;
    uint8_t m_current_byte;
    uint8_t m_bits_left;
    bool m_read_past_end = false;
    int m_input_end = -1; // found on first use; the input does not grow
    array<int> m_tag_stack;
};

} // namespace swfplayer
