#pragma once

namespace swfplayer {

// The player's string: zero-terminated UTF-8 bytes with a cached hash. Texts
// of up to 14 bytes live inside the object; longer ones move to a block from
// the allocation hooks whose text room is the smallest multiple of 16 above
// the length. Copies share a block and count its users; a change to a shared
// text first gives the changing string a block of its own, so a long text
// passed from value to value allocates only where it is changed. The count
// is a plain integer: the player's strings belong to the player's thread.
// The objects are relocatable by a plain memory copy (containers rely on
// it): they hold no pointer into themselves.
class tu_string
{
public:
    static constexpr int MAX_INLINE_LENGTH = 14;

    // Inline: every script value holds a string, made and destroyed with it.
    tu_string()
    {
        m_inline.m_size = 1;
        m_inline.m_chars[0] = 0;
    }
    tu_string(const char* text);
    tu_string(const char* text, int length);
    // Copies are inline: script values copy their texts at every action, and
    // a short text is one plain copy of its bytes.
    tu_string(const tu_string& other)
    {
        if (other.is_heap())
            share(other);
        else
            m_inline = other.m_inline;
        m_hash = other.m_hash;
    }
    tu_string(tu_string&& other) noexcept;
    ~tu_string()
    {
        if (is_heap())
            drop_block(m_heap.m_buffer);
    }

    tu_string& operator=(const tu_string& other)
    {
        // The cache travels as it is: hashing here would cost a pass over
        // every long text that is only copied.
        if (is_heap() || other.is_heap())
            return assign_shared(other);
        m_inline = other.m_inline;
        m_hash = other.m_hash;
        return *this;
    }
    tu_string& operator=(tu_string&& other) noexcept;
    tu_string& operator=(const char* text);

    const char* c_str() const { return is_heap() ? m_heap.m_buffer : m_inline.m_chars; }
    // Bytes without the terminator.
    int length() const { return size() - 1; }
    // Bytes with the terminator.
    int size() const { return is_heap() ? m_heap.m_size : m_inline.m_size; }
    bool empty() const { return length() == 0; }
    // Bytes the text may use including its terminator before it must move.
    int capacity() const { return is_heap() ? block_capacity(m_heap.m_buffer) : MAX_INLINE_LENGTH + 1; }
    bool is_heap() const { return m_inline.m_size == HEAP_FLAG; }
    // Strings whose text is this one's block, 1 for a block of its own; 0 inline.
    int share_count() const { return is_heap() ? block_users(m_heap.m_buffer) : 0; }

    char operator[](int index) const { return c_str()[index]; }

    // Sets the length to n and writes the terminator there, on a block of
    // this string's own. Bytes between the old and new terminator are the
    // caller's to write; the cached hash is left alone (callers that change
    // the text reset it).
    void resize(int n);

    // Replaces the text with length bytes of text, in this string's own
    // block when it has one with room (a text of the same length costs no
    // allocation).
    void assign(const char* text, int length);
    void append(const char* text, int length);
    tu_string& operator+=(const char* text);
    tu_string& operator+=(const tu_string& other);
    // Appends the UTF-8 encoding of code point c.
    void append_wide_char(unsigned int c);

    // Case-insensitive for ASCII letters, cached until the text changes.
    int get_hash() const;

    bool operator==(const tu_string& other) const;
    bool operator!=(const tu_string& other) const { return !(*this == other); }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

    // strcasecmp: ASCII letters compare without case.
    static int stricmp(const char* a, const char* b);
    // Characters in the first byte_length bytes; one that straddles the end counts.
    static int utf8_char_count(const char* text, int byte_length);
    // Replaces out's text with the UTF-8 encoding of a zero-terminated 16-bit
    // text, one code point per unit (surrogate halves are not paired).
    static void encode_utf8_from_wchar(tu_string* out, const unsigned short* text);

    int utf8_length() const { return utf8_char_count(c_str(), length()); }
    // Code point of character index, 0 past the end.
    unsigned int utf8_char_at(int index) const;
    // Characters first to limit - 1.
    tu_string utf8_substring(int first, int limit) const;
    tu_string utf8_to_lower() const;
    tu_string utf8_to_upper() const;

private:
    static constexpr signed char HEAP_FLAG = -1;
    static constexpr int NO_HASH = -1;

    // The smallest multiple of 16 above the length: the room a new block gets.
    static int heap_capacity_for(int length) { return (length + 16) & ~15; }

    // The two layouts share their first byte: length + 1 inline, HEAP_FLAG on the heap.
    struct inline_layout
    {
        signed char m_size;
        char m_chars[MAX_INLINE_LENGTH + 1];
    };
    struct heap_layout
    {
        signed char m_flag;
        int m_size;
        char* m_buffer;
    };

    // The users count and the text room sit in front of a block's text.
    static constexpr int BLOCK_HEADER = 8;
    static int& block_users(char* text) { return *reinterpret_cast<int*>(text - BLOCK_HEADER); }
    static int& block_capacity(char* text) { return *reinterpret_cast<int*>(text - BLOCK_HEADER + sizeof(int)); }
    // A block of one user with room for capacity bytes of text.
    static char* new_block(int capacity);
    // Forgets one user of the block, freeing it after the last.
    static void drop_block(char* text);

    // Only after resize, which leaves a heap text unshared.
    char* mutable_chars();
    // Gives a shared heap text a block of its own holding its first n bytes
    // (n > MAX_INLINE_LENGTH).
    void unshare(int n);
    void take(tu_string& other);
    // Makes this string, which holds no block, another user of other's block.
    void share(const tu_string& other)
    {
        m_heap = other.m_heap;
        ++block_users(m_heap.m_buffer);
    }
    // operator= where either text is in a block.
    tu_string& assign_shared(const tu_string& other);
    void release_heap();
    tu_string mapped(int (*map)(int)) const;

    static_assert(sizeof(inline_layout) == MAX_INLINE_LENGTH + 2, "length byte, characters and terminator");
    static_assert(sizeof(heap_layout) <= sizeof(inline_layout), "a heap text costs no more room than an inline one");

    union
    {
        inline_layout m_inline;
        heap_layout m_heap;
    };
    mutable int m_hash = NO_HASH;
};

} // namespace swfplayer
