/*
 * Decodes SWF primitives from a tu_file whose position is the first byte not yet fetched; bits
 * left over from a fetched byte live only in m_current_byte and m_bits_left. Whole-byte reads drop
 * those bits first, then build the value byte by byte, so the host's byte order does not matter.
 * Numbers go through read_raw, which notes a short input, while strings take bytes straight from
 * the file and simply stop. open_tag pushes where a tag ends and close_tag pops that and seeks
 * there, so the calls must pair up, innermost tag first.
 */
#include "swfplayer/swfplayer_stream.h"

#include "base/membuf.h"
#include "base/tu_file.h"
#include "base/tu_string.h"

#include <algorithm>
#include <cstring>

namespace swfplayer {

namespace {

// Collects string bytes in a geometrically growing buffer and hands them to
// the string once, so a long string costs linear time (the string's own
// block grows by 16 bytes at a time).
class string_builder
{
public:
    explicit string_builder(tu_string* str) : m_str(str) { }
    // The target is written only here, so it keeps its old content until the reading function
    // returns, and it must outlive the builder.
    ~string_builder() { *m_str = tu_string(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()); }

    void add(char c) { m_bytes.append(static_cast<unsigned char>(c)); }

private:
    tu_string* m_str;
    membuf m_bytes;
};

// Starts at the highest byte: 34 12 gives 0x12, then 0x1200 | 0x34 = 0x1234. A count above 4 would
// push high bytes out.
uint32_t little_endian(const uint8_t* b, int count)
{
    uint32_t v = 0;
    for (int i = count - 1; i >= 0; i--)
        v = (v << 8) | b[i];
    return v;
}

} // namespace

stream::stream(tu_file* input) : m_input(input), m_current_byte(0), m_bits_left(0) { }

stream::~stream() = default;

void stream::clear_bits()
{
    m_current_byte = 0;
    m_bits_left = 0;
}

void stream::align()
{
    clear_bits();
}

void stream::read_raw(void* dst, int count)
{
    const int got = m_input->read_bytes(dst, count);
    if (got >= count)
        return;
    m_read_past_end = true;
    // With 1 byte of 4 delivered, bytes 1 to 3 are zeroed. A negative result counts as nothing
    // read.
    std::memset(static_cast<uint8_t*>(dst) + (got > 0 ? got : 0), 0, count - (got > 0 ? got : 0));
}

// Builds the value from its top bits down. To read 5 bits with 101 left over: they go in as 10100
// and bitcount drops to 2; the next byte, starting with 11, adds 11 for 10111 = 23 and keeps 6
// bits. A width of zero or less gives 0 and consumes nothing.
int stream::read_uint(int bitcount)
{
    if (bitcount > 32)
        bitcount = 32;
    uint32_t result = 0;
    while (bitcount > 0) {
        if (m_bits_left == 0) {
            read_raw(&m_current_byte, 1);
            m_bits_left = 8;
        } else if (bitcount < m_bits_left) {
            result |= uint32_t(m_current_byte) >> (m_bits_left - bitcount);
            m_bits_left = uint8_t(m_bits_left - bitcount);
            // Clears the bits just taken; otherwise they would turn up again in the next result.
            m_current_byte &= uint8_t((1u << m_bits_left) - 1);
            return int(result);
        } else {
            // Reduced before the shift, so the bits land above those still to come and the shift
            // stays at 31 or less.
            bitcount -= m_bits_left;
            result |= uint32_t(m_current_byte) << bitcount;
            m_current_byte = 0;
            m_bits_left = 0;
        }
    }
    return int(result);
}

int stream::read_sint(int bitcount)
{
    if (bitcount > 32)
        bitcount = 32;
    uint32_t value = uint32_t(read_uint(bitcount));
    // Extends the sign: 3 bits 110 are 6, bit 2 is set, and filling the bits above gives -2.
    // Widths 0 and 32 are left out because their shifts would be undefined.
    if (bitcount > 0 && bitcount < 32 && (value & (1u << (bitcount - 1))))
        value |= ~0u << bitcount;
    return int(value);
}

bool stream::read_bool()
{
    return read_uint(1) != 0;
}

uint8_t stream::read_u8()
{
    clear_bits();
    uint8_t b;
    read_raw(&b, 1);
    return b;
}

int8_t stream::read_s8()
{
    return int8_t(read_u8());
}

uint16_t stream::read_u16()
{
    clear_bits();
    uint8_t b[2];
    read_raw(b, 2);
    return uint16_t(little_endian(b, 2));
}

int16_t stream::read_s16()
{
    return int16_t(read_u16());
}

int stream::read_u32()
{
    clear_bits();
    uint8_t b[4];
    read_raw(b, 4);
    return int(little_endian(b, 4));
}

uint32_t stream::read_vu32()
{
    clear_bits();
    uint8_t b;
    read_raw(&b, 1);
    uint32_t result = b & 0x7F;
    // Seven bits per byte, lowest group first, with the high bit announcing another byte: AC 02 is
    // 44 + (2 << 7) = 300. Five bytes at most; of the fifth only the low four bits fit.
    for (int shift = 7; shift <= 28 && (b & 0x80); shift += 7) {
        read_raw(&b, 1);
        result |= uint32_t(shift == 28 ? b : (b & 0x7F)) << shift;
    }
    return result;
}

float stream::read_fixed()
{
    // The stale m_current_byte does no harm, since read_uint fetches a new byte when no bits are
    // left.
    m_bits_left = 0;
    uint8_t b[4];
    read_raw(b, 4);
    // 16.16 fixed point, scaled by 1/65536: 0x00018000 is 98304, which gives 1.5. The signed cast
    // comes first so that negative values survive.
    return float(int32_t(little_endian(b, 4))) * 1.52587890625e-05f;
}

float stream::read_float()
{
    m_bits_left = 0;
    uint8_t b[4];
    read_raw(b, 4);
    const uint32_t bits = little_endian(b, 4);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Half precision with an exponent bias of 16: (1 + m / 1024) * 2^(e - 16).
float stream::read_float16()
{
    m_bits_left = 0;
    uint8_t b[2];
    read_raw(b, 2);
    const uint32_t x = little_endian(b, 2);
    const uint32_t sign = (x >> 15) & 1;
    const uint32_t e = (x >> 10) & 0x1F;
    const uint32_t m = x & 0x3FF;
    // Moves the exponent to the bias of 127: a field of 16 becomes 127, so 0x4000 reads as 1.0. A
    // zero field stays zero, which keeps 0 and -0 intact, and 31 is an ordinary exponent, not
    // infinity.
    const uint32_t bits = (sign << 31) | ((e ? e + 111 : 0) << 23) | (m << 13);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double stream::read_double()
{
    m_bits_left = 0;
    uint8_t b[8];
    read_raw(b, 8);
    const uint64_t bits = (uint64_t(little_endian(b + 4, 4)) << 32) | little_endian(b, 4);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

void stream::read_string(tu_string* str)
{
    clear_bits();
    string_builder out(str);
    uint8_t c;
    // The terminating zero is consumed but not stored.
    while (m_input->read_bytes(&c, 1) == 1 && c != 0)
        out.add(char(c));
}

void stream::read_string_with_length(tu_string* str)
{
    const int length = read_u8();
    read_counted_string(length, str);
}

void stream::read_string_with_length(int length, tu_string* str)
{
    clear_bits();
    read_counted_string(length, str);
}

// Zero bytes are not stored; the end of the input ends the string early, so
// a huge count on a short file costs nothing.
void stream::read_counted_string(int length, tu_string* str)
{
    string_builder out(str);
    uint8_t c;
    // Skipped zeros still count towards length: 4 bytes 41 00 42 00 give "AB". A negative length
    // gives an empty string.
    for (int i = 0; i < length && m_input->read_bytes(&c, 1) == 1; i++)
        if (c != 0)
            out.add(char(c));
}

int stream::get_position() const
{
    return m_input->get_position();
}

void stream::set_position(int pos)
{
    // The cached bits belong to the old position. The tag stack is left as it is.
    clear_bits();
    m_read_past_end = false;
    m_input->set_position(pos);
}

int stream::open_tag()
{
    clear_bits();
    const int header = read_u16();
    // The low six bits are the length and the rest the code: 0x0043 is code 1 with 3 bytes. 0x3F
    // means a 32-bit length follows. 64 bits keep body + length from overflowing.
    int64_t length = header & 0x3F;
    if (length == 0x3F)
        length = read_u32();
    const int64_t body = get_position();
    const int64_t end = body + length;
    if (length < 0 || end > INT32_MAX) {
        // Not a tag: a negative or wrapping length ends the input here.
        m_tag_stack.push_back(int(body));
        // An entry was pushed here too, so the caller's close_tag still has its own to pop.
        return 0;
    }
    m_tag_stack.push_back(int(end));
    return header >> 6;
}

void stream::close_tag()
{
    if (m_tag_stack.size() == 0)
        return;
    const int end = m_tag_stack.back();
    m_tag_stack.pop_back();
    // Seeks the file directly, so a short read inside the tag stays recorded after it closes.
    m_input->set_position(end);
    m_bits_left = 0;
}

// A tag may claim more bytes than the input holds, and readers size lists
// and buffers by what is left: the input's end bounds the tag's.
int stream::get_bytes_left()
{
    const int end = m_tag_stack.size() > 0 ? std::min(m_tag_stack.back(), input_end()) : input_end();
    // A loader may have read beyond its tag; that counts as nothing left, not as a negative size.
    return std::max(end - get_position(), 0);
}

// Found once: seeking a compressed input to its end inflates all of it.
int stream::input_end()
{
    if (m_input_end < 0) {
        // The position is put back and the bit state is not touched, so this may be called in the
        // middle of a bit field.
        const int position = get_position();
        m_input->go_to_end();
        m_input_end = m_input->get_position();
        m_input->set_position(position);
    }
    return m_input_end;
}

int stream::get_tag_end_position() const
{
    return m_tag_stack.size() > 0 ? m_tag_stack.back() : get_position();
}

} // namespace swfplayer
