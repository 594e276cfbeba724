#include "base/tu_string.h"

#include "base/tu_types.h"
#include "base/utf8.h"

#include <cassert>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <strings.h>

namespace swfplayer {

namespace {

// Smallest multiple of 16 above the length.
int heap_capacity_for(int length)
{
    return (length + 16) & ~15;
}

int compute_hash(const char* text, int length)
{
    uint32_t h = 5381;
    for (int i = length - 1; i >= 0; --i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        h = (h * 33) ^ c;
    }
    return static_cast<int>(h);
}

// Only ASCII letters change, as in the C locale; other code points pass through.
int ascii_lower(int c)
{
    return c < 0x80 ? std::tolower(c) : c;
}

int ascii_upper(int c)
{
    return c < 0x80 ? std::toupper(c) : c;
}

bool points_into(const char* text, const char* begin, int size)
{
    return text >= begin && text < begin + size;
}

} // namespace

tu_string::tu_string()
{
    m_inline.m_size = 1;
    m_inline.m_chars[0] = 0;
}

tu_string::tu_string(const char* text) : tu_string()
{
    if (text)
        assign(text, static_cast<int>(std::strlen(text)));
}

tu_string::tu_string(const char* text, int length) : tu_string()
{
    if (text && length > 0)
        assign(text, length);
}

tu_string::tu_string(const tu_string& other)
{
    if (other.is_heap())
        copy_to_heap(other.c_str(), other.length());
    else
        m_inline = other.m_inline;
    // The cache travels as it is: hashing here would cost a pass over every
    // long text that is only copied.
    m_hash = other.m_hash;
}

tu_string::tu_string(tu_string&& other) noexcept
{
    take(other);
}

tu_string::~tu_string()
{
    release_heap();
}

tu_string& tu_string::operator=(const tu_string& other)
{
    if (this != &other) {
        assign(other.c_str(), other.length());
        m_hash = other.m_hash;
    }
    return *this;
}

tu_string& tu_string::operator=(tu_string&& other) noexcept
{
    if (this != &other) {
        release_heap();
        take(other);
    }
    return *this;
}

tu_string& tu_string::operator=(const char* text)
{
    if (!text)
        text = "";
    if (points_into(text, c_str(), size())) {
        *this = tu_string(text);
        return *this;
    }
    assign(text, static_cast<int>(std::strlen(text)));
    m_hash = NO_HASH;
    return *this;
}

void tu_string::assign(const char* text, int length)
{
    resize(length);
    std::memcpy(mutable_chars(), text, length);
}

void tu_string::take(tu_string& other)
{
    if (other.is_heap())
        m_heap = other.m_heap;
    else
        m_inline = other.m_inline;
    m_hash = other.m_hash;
    other.m_inline.m_size = 1;
    other.m_inline.m_chars[0] = 0;
    other.m_hash = NO_HASH;
}

void tu_string::copy_to_heap(const char* text, int length)
{
    m_heap.m_flag = HEAP_FLAG;
    m_heap.m_size = length + 1;
    m_heap.m_capacity = heap_capacity_for(length);
    m_heap.m_buffer = static_cast<char*>(SwfAlloc(m_heap.m_capacity, swf::MEMHINT_NONE));
    std::memcpy(m_heap.m_buffer, text, length);
    m_heap.m_buffer[length] = 0;
}

void tu_string::release_heap()
{
    if (is_heap()) {
        SwfFree(m_heap.m_buffer);
        m_inline.m_size = 1;
        m_inline.m_chars[0] = 0;
    }
}

void tu_string::resize(int n)
{
    assert(n >= 0);
    if (n < 0 || n == length())
        return;

    if (is_heap()) {
        if (n <= MAX_INLINE_LENGTH) {
            char* block = m_heap.m_buffer;
            m_inline.m_size = static_cast<signed char>(n + 1);
            std::memcpy(m_inline.m_chars, block, n);
            m_inline.m_chars[n] = 0;
            SwfFree(block);
            return;
        }
        const int capacity = heap_capacity_for(n);
        if (capacity != m_heap.m_capacity) {
            m_heap.m_buffer =
                static_cast<char*>(SwfRealloc(m_heap.m_buffer, capacity, m_heap.m_capacity, swf::MEMHINT_NONE));
            m_heap.m_capacity = capacity;
        }
        m_heap.m_size = n + 1;
        m_heap.m_buffer[n] = 0;
        return;
    }

    if (n > MAX_INLINE_LENGTH) {
        const int old_length = length();
        const int capacity = heap_capacity_for(n);
        char* block = static_cast<char*>(SwfAlloc(capacity, swf::MEMHINT_NONE));
        std::memcpy(block, m_inline.m_chars, old_length);
        std::memset(block + old_length, 0, capacity - old_length);
        m_heap.m_flag = HEAP_FLAG;
        m_heap.m_size = n + 1;
        m_heap.m_capacity = capacity;
        m_heap.m_buffer = block;
        return;
    }

    m_inline.m_size = static_cast<signed char>(n + 1);
    m_inline.m_chars[n] = 0;
}

void tu_string::append(const char* text, int added)
{
    if (!text || added <= 0)
        return;
    // The text may be part of this string, whose bytes resize can move.
    const bool own = points_into(text, c_str(), size());
    const long offset = own ? text - c_str() : 0;
    const int old_length = length();
    resize(old_length + added);
    if (own)
        text = c_str() + offset;
    std::memmove(mutable_chars() + old_length, text, added);
    m_hash = NO_HASH;
}

tu_string& tu_string::operator+=(const char* text)
{
    if (text)
        append(text, static_cast<int>(std::strlen(text)));
    return *this;
}

tu_string& tu_string::operator+=(const tu_string& other)
{
    append(other.c_str(), other.length());
    return *this;
}

void tu_string::append_wide_char(unsigned int c)
{
    char bytes[6];
    int count = 0;
    if (encode_unicode_character(bytes, sizeof(bytes), &count, c))
        append(bytes, count);
}

int tu_string::get_hash() const
{
    if (m_hash == NO_HASH)
        m_hash = compute_hash(c_str(), length());
    return m_hash;
}

bool tu_string::operator==(const tu_string& other) const
{
    return length() == other.length() && std::memcmp(c_str(), other.c_str(), length()) == 0;
}

bool tu_string::operator==(const char* text) const
{
    return std::strcmp(c_str(), text ? text : "") == 0;
}

int tu_string::stricmp(const char* a, const char* b)
{
    return strcasecmp(a, b);
}

int tu_string::utf8_char_count(const char* text, int byte_length)
{
    if (!text || byte_length <= 0)
        return 0;
    int count = 0;
    const char* cursor = text;
    while (decode_next_unicode_character(&cursor) != 0) {
        ++count;
        if (cursor - text >= byte_length)
            break;
    }
    return count;
}

void tu_string::encode_utf8_from_wchar(tu_string* out, const unsigned short* text)
{
    int length = 0;
    for (const unsigned short* unit = text; unit && *unit; ++unit)
        length += utf8_encoded_length(*unit);
    out->resize(length);
    out->m_hash = NO_HASH;

    char* buffer = out->mutable_chars();
    int index = 0;
    for (const unsigned short* unit = text; unit && *unit; ++unit)
        encode_unicode_character(buffer, length, &index, *unit);
}

unsigned int tu_string::utf8_char_at(int index) const
{
    const char* cursor = c_str();
    unsigned int c = 0;
    for (int i = 0; i <= index; ++i) {
        c = decode_next_unicode_character(&cursor);
        if (c == 0)
            break;
    }
    return c;
}

tu_string tu_string::utf8_substring(int first, int limit) const
{
    if (first < 0 || first >= limit)
        return tu_string();

    const char* cursor = c_str();
    const char* start = nullptr;
    for (int i = 0;;) {
        if (i == first)
            start = cursor;
        if (decode_next_unicode_character(&cursor) == 0 || ++i == limit)
            break;
    }
    if (!start || cursor <= start)
        return tu_string();
    return tu_string(start, static_cast<int>(cursor - start));
}

tu_string tu_string::mapped(int (*map)(int)) const
{
    tu_string result;
    const char* cursor = c_str();
    for (unsigned int c; (c = decode_next_unicode_character(&cursor)) != 0;)
        result.append_wide_char(static_cast<unsigned int>(map(static_cast<int>(c))));
    return result;
}

tu_string tu_string::utf8_to_lower() const
{
    return mapped(ascii_lower);
}

tu_string tu_string::utf8_to_upper() const
{
    return mapped(ascii_upper);
}

} // namespace swfplayer
