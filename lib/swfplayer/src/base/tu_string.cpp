/*
 * Stores, changes, hashes and walks UTF-8 texts held either inside the object or in a counted
 * block. Apart from assign's short path, length changes go through resize, which picks the layout
 * and leaves a heap text with one user, so writing through mutable_chars is allowed only after it.
 * resize keeps m_hash, so the writers reset it and get_hash refills it on demand. take and share
 * hand blocks between strings without copying text, and drop_block ends one use. The character
 * functions decode from the start, because a character index gives no byte offset.
 */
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

// Runs from the last byte to the first and folds ASCII capitals, so texts that differ only in case
// get one hash: "A" and "a" both give (5381 * 33) ^ 97 = 177604. Case-insensitive keys depend on
// this folding.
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
    // The C functions are defined only for unsigned char values and EOF, so larger code points
    // must not reach them.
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

tu_string::tu_string(tu_string&& other) noexcept
{
    take(other);
}

tu_string& tu_string::assign_shared(const tu_string& other)
{
    if (this == &other)
        return *this;
    // The self check has to come first: releasing the only use of a block would free the text
    // about to be shared. If two different strings share one block, other's use keeps it alive
    // here.
    release_heap();
    if (other.is_heap())
        share(other);
    else
        m_inline = other.m_inline;
    m_hash = other.m_hash;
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
    assign(text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0);
    return *this;
}

void tu_string::assign(const char* text, int length)
{
    if (!text || length < 0)
        length = 0;
    // A short text over a short one, the common case of a script's names:
    // one copy (text may lie in this string), no block to consider.
    if (!is_heap() && length <= MAX_INLINE_LENGTH) {
        if (length > 0)
            std::memmove(m_inline.m_chars, text, length);
        m_inline.m_chars[length] = 0;
        m_inline.m_size = static_cast<signed char>(length + 1);
        m_hash = NO_HASH;
        return;
    }
    // Here resize could free or move the very bytes to be copied, so they go into a temporary
    // string first, whose text is then moved in with its unset hash.
    if (length > 0 && points_into(text, c_str(), size())) {
        *this = tu_string(text, length);
        return;
    }
    resize(length);
    if (length > 0)
        std::memcpy(mutable_chars(), text, length);
    m_hash = NO_HASH;
}

// Expects this string to hold no block, since the union is overwritten without a drop. The user
// count stays the same: other's use passes to this string, and other becomes an empty inline text
// so that its destructor drops nothing.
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

char* tu_string::new_block(int capacity)
{
    // The pointer handed out lies behind the header, so freeing and reallocating must step back by
    // BLOCK_HEADER. The text bytes are not initialised.
    char* text = static_cast<char*>(SwfAlloc(BLOCK_HEADER + capacity, swf::MEMHINT_NONE)) + BLOCK_HEADER;
    block_users(text) = 1;
    block_capacity(text) = capacity;
    return text;
}

void tu_string::drop_block(char* text)
{
    assert(block_users(text) > 0);
    if (--block_users(text) == 0)
        SwfFree(text - BLOCK_HEADER);
}

char* tu_string::mutable_chars()
{
    assert(!is_heap() || block_users(m_heap.m_buffer) == 1);
    return is_heap() ? m_heap.m_buffer : m_inline.m_chars;
}

void tu_string::unshare(int n)
{
    assert(n > MAX_INLINE_LENGTH);
    char* shared = m_heap.m_buffer;
    // length() reads m_heap.m_size, so it must be taken before that field changes. When growing,
    // only the old text is copied.
    const int kept = n < length() ? n : length();
    m_heap.m_buffer = new_block(heap_capacity_for(n));
    std::memcpy(m_heap.m_buffer, shared, kept);
    m_heap.m_size = n + 1;
    m_heap.m_buffer[n] = 0;
    drop_block(shared);
}

void tu_string::release_heap()
{
    if (is_heap()) {
        drop_block(m_heap.m_buffer);
        // With the flag byte overwritten, is_heap() answers false, and a later release cannot drop
        // the same block twice. The callers set m_hash.
        m_inline.m_size = 1;
        m_inline.m_chars[0] = 0;
    }
}

void tu_string::resize(int n)
{
    assert(n >= 0);
    if (n < 0)
        return;
    const bool shared = is_heap() && block_users(m_heap.m_buffer) > 1;
    if (n == length() && !shared)
        return;

    if (is_heap()) {
        const int room = block_capacity(m_heap.m_buffer);
        // Stays in place unless the block is over four times the room needed. With room 64, a cut
        // to 3 bytes stays, as 4 * 16 = 64; with room 80 it moves inline. A heap text can
        // therefore be shorter than MAX_INLINE_LENGTH.
        if (!shared && n < room && room <= 4 * heap_capacity_for(n)) {
            const int old_length = length();
            if (n > old_length)
                std::memset(m_heap.m_buffer + old_length, 0, n - old_length);
            m_heap.m_size = n + 1;
            m_heap.m_buffer[n] = 0;
            return;
        }
        if (n <= MAX_INLINE_LENGTH) {
            // The inline characters overlay m_buffer, so the pointer is saved before they are
            // written. Reading n bytes is within the block even when n exceeds the old length, as
            // a block has room for at least 16.
            char* block = m_heap.m_buffer;
            m_inline.m_size = static_cast<signed char>(n + 1);
            std::memcpy(m_inline.m_chars, block, n);
            m_inline.m_chars[n] = 0;
            drop_block(block);
            return;
        }
        if (shared) {
            unshare(n);
            return;
        }
        const int capacity = heap_capacity_for(n);
        // The header moves along with the text, so the count of one user is kept, but the stored
        // room is the old one and must be set again.
        char* moved = static_cast<char*>(SwfRealloc(m_heap.m_buffer - BLOCK_HEADER, BLOCK_HEADER + capacity,
                                                    BLOCK_HEADER + room, swf::MEMHINT_NONE));
        m_heap.m_buffer = moved + BLOCK_HEADER;
        block_capacity(m_heap.m_buffer) = capacity;
        m_heap.m_size = n + 1;
        m_heap.m_buffer[n] = 0;
        return;
    }

    if (n > MAX_INLINE_LENGTH) {
        const int old_length = length();
        const int capacity = heap_capacity_for(n);
        // The block is filled before any m_heap field is set, because those fields overlay the
        // inline characters being copied.
        char* block = new_block(capacity);
        std::memcpy(block, m_inline.m_chars, old_length);
        std::memset(block + old_length, 0, capacity - old_length);
        m_heap.m_flag = HEAP_FLAG;
        m_heap.m_size = n + 1;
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
    // An offset survives the move where a pointer would not. Appending "ab" to itself keeps offset
    // 0, grows the length to 4 and copies two bytes from the new place, giving "abab".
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
    // A text whose real hash equals NO_HASH is simply hashed again at each call, with the same
    // result.
    if (m_hash == NO_HASH)
        m_hash = compute_hash(c_str(), length());
    return m_hash;
}

bool tu_string::operator==(const tu_string& other) const
{
    // Compares bytes with case, unlike the hash, so equal hashes do not mean equal strings.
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
        // Tested after decoding, so the decoder may read beyond byte_length to finish a character;
        // the text must be readable that far.
        if (cursor - text >= byte_length)
            break;
    }
    return count;
}

void tu_string::encode_utf8_from_wchar(tu_string* out, const unsigned short* text)
{
    // The first pass measures and the second encodes, so one resize is enough. A null text gives
    // length 0 and empties out.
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
    // The start is noted before character first is decoded, the end after character limit - 1. For
    // "aéb" with first 1 and limit 3, start is byte 1 and the cursor ends at byte 4, giving "éb".
    // If first equals the character count, start and cursor both rest on the terminator and the
    // result is empty.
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

// Builds the result by decoding and encoding again, so malformed bytes come out as U+FFFD and the
// byte length can change.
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
