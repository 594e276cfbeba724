#pragma once
// The engine string: a character array with a 16-element inline buffer, so
// short texts (up to 14 visible characters) never touch the heap. Capacities
// are exact: a reallocation takes exactly the room asked for, no headroom.

#include "core/allocator.h"

#include <cassert>
#include <cstring>
#include <type_traits>
#include <utility>

namespace engine {
namespace core {

template <class T, class TAlloc = allocator<T>>
class string
{
public:
    string() { m_inline[0] = 0; }

    string(const string& other) : string() { assign(other.m_array, other.size()); }

    string(string&& other) noexcept : string() { take(other); }

    template <class B, class BAlloc>
    explicit string(const string<B, BAlloc>& other) : string()
    {
        assign(other.c_str(), other.size());
    }

    template <class B>
    string(const B* text) : string()
    {
        *this = text;
    }

    template <class B>
    string(const B* text, u32 length) : string()
    {
        assign(text, text ? length : 0);
    }

    explicit string(s32 number) : string() { appendNumber(number); }
    explicit string(u32 number) : string() { appendNumber(number); }

    ~string() { releaseStorage(); }

    string& operator=(const string& other)
    {
        if (this != &other)
            assign(other.m_array, other.size());
        return *this;
    }

    string& operator=(string&& other) noexcept
    {
        if (this != &other) {
            m_used = 1;
            m_array[0] = 0;
            take(other);
        }
        return *this;
    }

    template <class B, class BAlloc>
    string& operator=(const string<B, BAlloc>& other)
    {
        return *this = other.c_str();
    }

    // Null empties the string and keeps its storage; the characters are
    // copied before the old block is freed, so the text may lie inside it.
    template <class B>
    string& operator=(const B* text)
    {
        if (!text) {
            m_used = 1;
            m_array[0] = 0;
        } else if (static_cast<const void*>(text) != static_cast<const void*>(m_array)) {
            assign(text, textLength(text));
        }
        return *this;
    }

    string& operator+=(T c) { return append(&c, 1); }
    template <class B>
    string& operator+=(const B* text)
    {
        return text ? append(text, textLength(text)) : *this;
    }
    string& operator+=(const string& other) { return append(other.m_array, other.size()); }
    string& operator+=(s32 number) { return appendNumber(number); }
    string& operator+=(u32 number) { return appendNumber(number); }

    string operator+(const string& other) const { return string(*this) += other; }
    template <class B>
    string operator+(const B* text) const
    {
        return string(*this) += text;
    }

    // Appends length elements of text, converting each; text may lie inside
    // this string's own storage.
    template <class B>
    string& append(const B* text, u32 length)
    {
        const u32 needed = m_used + length;
        if (needed > m_allocated) {
            T* storage = storageFor(needed);
            if (storage != m_array)
                copyElements(storage, m_array, size());
            copyElements(storage + size(), text, length);
            adopt(storage, needed);
        } else {
            copyElements(m_array + size(), text, length);
        }
        m_used = needed;
        m_array[size()] = 0;
        return *this;
    }

    // New storage of exactly count elements (at least the terminator); a
    // shorter text is cut and terminated again.
    void reallocate(u32 count)
    {
        if (count == 0)
            count = 1;
        T* storage = storageFor(count);
        const u32 kept = m_used < count ? m_used : count;
        if (storage != m_array)
            copyElements(storage, m_array, kept);
        adopt(storage, count);
        m_used = kept;
        m_array[m_used - 1] = 0;
    }

    void reserve(u32 count)
    {
        if (count > m_allocated)
            reallocate(count);
    }

    T& operator[](u32 index)
    {
        assert(index < m_used);
        return m_array[index];
    }
    const T& operator[](u32 index) const
    {
        assert(index < m_used);
        return m_array[index];
    }

    const T* c_str() const { return m_array; }
    // Visible characters, the terminator not counted.
    u32 size() const { return m_used - 1; }
    bool empty() const { return m_used == 1; }
    u32 capacity() const { return m_allocated; }

    bool operator==(const string& other) const
    {
        return m_used == other.m_used && std::memcmp(m_array, other.m_array, m_used * sizeof(T)) == 0;
    }
    bool operator==(const T* text) const
    {
        if (!text)
            return false;
        u32 i = 0;
        for (; m_array[i] && text[i]; ++i)
            if (m_array[i] != text[i])
                return false;
        return m_array[i] == text[i];
    }
    bool operator!=(const string& other) const { return !(*this == other); }
    bool operator!=(const T* text) const { return !(*this == text); }

    // Element-wise order of the unsigned values (byte-wise for stringc); a
    // prefix sorts first.
    bool operator<(const string& other) const
    {
        using Unsigned = std::make_unsigned_t<T>;
        for (u32 i = 0; i < m_used && i < other.m_used; ++i)
            if (m_array[i] != other.m_array[i])
                return Unsigned(m_array[i]) < Unsigned(other.m_array[i]);
        return m_used < other.m_used;
    }

    bool equals_ignore_case(const string& other) const
    {
        if (m_used != other.m_used)
            return false;
        for (u32 i = 0; i < m_used; ++i)
            if (lower(m_array[i]) != lower(other.m_array[i]))
                return false;
        return true;
    }

    // True when the first count characters match (both texts must have them).
    bool equalsn(const string& other, u32 count) const
    {
        if (size() < count || other.size() < count)
            return false;
        return std::memcmp(m_array, other.m_array, count * sizeof(T)) == 0;
    }

    void make_lower()
    {
        for (u32 i = 0; i < size(); ++i)
            m_array[i] = lower(m_array[i]);
    }

    void make_upper()
    {
        for (u32 i = 0; i < size(); ++i)
            m_array[i] = upper(m_array[i]);
    }

    // Positions of a character, -1 when absent.
    s32 findFirst(T c) const { return findNext(c, 0); }
    s32 findNext(T c, u32 start) const
    {
        for (u32 i = start; i < size(); ++i)
            if (m_array[i] == c)
                return s32(i);
        return -1;
    }
    s32 findLast(T c) const
    {
        for (u32 i = size(); i-- > 0;)
            if (m_array[i] == c)
                return s32(i);
        return -1;
    }
    // Position of the last character that is one of the count in list.
    s32 findLastChar(const T* list, u32 count) const
    {
        for (u32 i = size(); i-- > 0;)
            for (u32 j = 0; j < count; ++j)
                if (m_array[i] == list[j])
                    return s32(i);
        return -1;
    }

    // Position of the first occurrence of text, -1 when absent.
    s32 find(const T* text) const
    {
        const u32 length = text ? textLength(text) : 0;
        if (length == 0 || length > size())
            return -1;
        for (u32 i = 0; i + length <= size(); ++i)
            if (std::memcmp(m_array + i, text, length * sizeof(T)) == 0)
                return s32(i);
        return -1;
    }

    // Empty when length is not positive or start lies outside the text;
    // otherwise up to length characters from start.
    string subString(s32 start, s32 length) const
    {
        if (length <= 0 || start < 0 || u32(start) >= size())
            return string();
        const u32 available = size() - u32(start);
        return string(m_array + start, u32(length) < available ? u32(length) : available);
    }

    // Removes leading and trailing blanks (space, tab, line breaks).
    string& trim()
    {
        u32 first = 0;
        while (first < size() && isBlank(m_array[first]))
            ++first;
        u32 end = size();
        while (end > first && isBlank(m_array[end - 1]))
            --end;
        std::memmove(m_array, m_array + first, (end - first) * sizeof(T));
        m_used = end - first + 1;
        m_array[size()] = 0;
        return *this;
    }

    void erase(u32 index)
    {
        assert(index < size());
        std::memmove(m_array + index, m_array + index + 1, (m_used - index - 1) * sizeof(T));
        --m_used;
    }

    // While set, this string never frees its heap block (it is owned
    // elsewhere or deliberately kept until process exit).
    void setNoFree(bool noFree) { m_noFree = noFree; }

private:
    // Capacities up to this live in the inline buffer; its sixteenth element
    // is never used.
    static constexpr u32 kInlineCapacity = 15;

    template <class B>
    static u32 textLength(const B* text)
    {
        u32 length = 0;
        while (text[length])
            ++length;
        return length;
    }

    // Forward element copy with conversion; safe when target lies before
    // source in the same buffer.
    template <class B>
    static void copyElements(T* target, const B* source, u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            target[i] = static_cast<T>(source[i]);
    }

    static T lower(T c) { return (c >= 'A' && c <= 'Z') ? T(c - 'A' + 'a') : c; }
    static T upper(T c) { return (c >= 'a' && c <= 'z') ? T(c - 'a' + 'A') : c; }
    static bool isBlank(T c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    T* storageFor(u32 capacity) { return capacity <= kInlineCapacity ? m_inline : m_allocator.allocate(capacity); }

    void releaseStorage()
    {
        if (m_array != m_inline && !m_noFree)
            m_allocator.deallocate(m_array);
    }

    // Switches to storage of the given capacity; the old heap block goes only
    // now, after everything has been copied out of it.
    void adopt(T* storage, u32 capacity)
    {
        if (storage != m_array) {
            releaseStorage();
            m_array = storage;
        }
        m_allocated = capacity;
    }

    template <class B>
    void assign(const B* text, u32 length)
    {
        const u32 needed = length + 1;
        T* storage = storageFor(needed);
        copyElements(storage, text, length);
        storage[length] = 0;
        adopt(storage, needed);
        m_used = needed;
    }

    // Steals other's heap block when it owns one, else copies; other is left
    // empty.
    void take(string& other)
    {
        if (other.m_array == other.m_inline || other.m_noFree) {
            assign(other.m_array, other.size());
        } else {
            releaseStorage();
            m_array = other.m_array;
            m_allocated = other.m_allocated;
            m_used = other.m_used;
            other.m_array = other.m_inline;
            other.m_allocated = 1;
        }
        other.m_used = 1;
        other.m_array[0] = 0;
    }

    string& appendNumber(s32 number)
    {
        // The magnitude is taken unsigned so that the lowest s32 has one.
        return number < 0 ? appendDigits(0u - u32(number), true) : appendDigits(u32(number), false);
    }
    string& appendNumber(u32 number) { return appendDigits(number, false); }

    string& appendDigits(u32 magnitude, bool negative)
    {
        constexpr u32 kMaxDigits = 11;
        c8 digits[kMaxDigits];
        u32 count = 0;
        do {
            digits[kMaxDigits - ++count] = c8('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (negative)
            digits[kMaxDigits - ++count] = '-';
        return append(digits + kMaxDigits - count, count);
    }

    T* m_array = m_inline;
    u32 m_allocated = 1;
    u32 m_used = 1;
    TAlloc m_allocator;
    alignas(T) T m_inline[kInlineCapacity + 1];
    bool m_noFree = false;
};

using stringc = string<c8>;
using stringw = string<wchar_t>;

} // namespace core
} // namespace engine
