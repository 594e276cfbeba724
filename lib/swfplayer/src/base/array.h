#pragma once

#include "base/hook_allocated.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <utility>

namespace swfplayer {

// Growable array. A resize beyond the capacity reserves n + n/2 elements.
// Elements are moved bytewise when the buffer moves, so T must be relocatable
// by a plain memory copy (every player type is: no pointers into itself).
template <class T>
class array : public hook_allocated
{
public:
    array() = default;
    array(const array& other) { *this = other; }
    array(array&& other) noexcept : m_buffer(other.m_buffer), m_size(other.m_size), m_buffer_size(other.m_buffer_size)
    {
        other.m_buffer = nullptr;
        other.m_size = 0;
        other.m_buffer_size = 0;
    }
    ~array() { clear(); }

    array& operator=(const array& other)
    {
        if (this != &other) {
            resize(other.m_size);
            for (int i = 0; i < m_size; ++i)
                m_buffer[i] = other.m_buffer[i];
        }
        return *this;
    }

    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int capacity() const { return m_buffer_size; }

    T& operator[](int index)
    {
        assert(index >= 0 && index < m_size);
        return m_buffer[index];
    }
    const T& operator[](int index) const
    {
        assert(index >= 0 && index < m_size);
        return m_buffer[index];
    }
    T& back() { return (*this)[m_size - 1]; }
    const T& back() const { return (*this)[m_size - 1]; }

    T* begin() { return m_buffer; }
    T* end() { return m_buffer + m_size; }
    const T* begin() const { return m_buffer; }
    const T* end() const { return m_buffer + m_size; }

    // Copy-constructs the new element in place.
    void push_back(const T& value)
    {
        if (m_size == m_buffer_size) {
            grow_and_push_back(value);
            return;
        }
        ::new (static_cast<void*>(m_buffer + m_size)) T(value);
        ++m_size;
    }

    void pop_back()
    {
        assert(m_size > 0);
        if (m_size > 0)
            m_buffer[--m_size].~T();
    }

    // Inserts value before element index (index = size appends), moving the
    // later elements up.
    void insert(int index, const T& value)
    {
        assert(index >= 0 && index <= m_size);
        T copy(value);
        if (!resize(m_size + 1))
            return;
        m_buffer[m_size - 1].~T();
        std::memmove(static_cast<void*>(m_buffer + index + 1), m_buffer + index, sizeof(T) * (m_size - 1 - index));
        ::new (static_cast<void*>(m_buffer + index)) T(std::move(copy));
    }

    // Removes element index and moves the later ones down.
    void remove(int index)
    {
        assert(index >= 0 && index < m_size);
        m_buffer[index].~T();
        std::memmove(static_cast<void*>(m_buffer + index), m_buffer + index + 1, sizeof(T) * (m_size - index - 1));
        --m_size;
    }

    // The most elements an array holds: its block stays within 2 GiB.
    static constexpr int max_size() { return static_cast<int>(0x7fffffff / sizeof(T)); }

    // Destroys or default-constructs elements to reach n; growing past the
    // capacity reserves n + n/2 (at most max_size()). Shrinking keeps the
    // buffer. False, with nothing changed, for n outside 0 to max_size().
    bool resize(int n)
    {
        assert(n >= 0);
        if (n < 0 || n > max_size())
            return false;
        for (int i = n; i < m_size; ++i)
            m_buffer[i].~T();
        if (n > m_buffer_size)
            reserve(grown_capacity(n));
        for (int i = m_size; i < n; ++i)
            ::new (static_cast<void*>(m_buffer + i)) T();
        m_size = n;
        return true;
    }

    // Sets the capacity to exactly n (callers keep n at least the size); 0
    // frees the buffer. False, with nothing changed, for n below the size or
    // above max_size().
    bool reserve(int n)
    {
        assert(n >= m_size);
        if (n < m_size || n > max_size())
            return false;
        if (n == 0) {
            SwfFree(m_buffer);
            m_buffer = nullptr;
        } else {
            m_buffer =
                static_cast<T*>(SwfRealloc(m_buffer, sizeof(T) * n, sizeof(T) * m_buffer_size, swf::MEMHINT_NONE));
        }
        m_buffer_size = n;
        return true;
    }

    // Exchanges contents and buffers; nothing is allocated.
    void swap(array& other)
    {
        std::swap(m_buffer, other.m_buffer);
        std::swap(m_size, other.m_size);
        std::swap(m_buffer_size, other.m_buffer_size);
    }

    // Destroys every element and frees the buffer.
    void clear()
    {
        resize(0);
        reserve(0);
    }

private:
    // push_back into a full buffer, kept apart so that push_back inlines.
    void grow_and_push_back(const T& value)
    {
        // The value may be an element of this array, which growing moves.
        if (&value >= begin() && &value < end()) {
            T copy(value);
            grow_and_push_back(copy);
            return;
        }
        if (m_size == max_size())
            return;
        reserve(grown_capacity(m_size + 1));
        ::new (static_cast<void*>(m_buffer + m_size)) T(value);
        ++m_size;
    }

    static int grown_capacity(int n) { return n + std::min(n / 2, max_size() - n); }

    T* m_buffer = nullptr;
    int m_size = 0;
    int m_buffer_size = 0;
};

} // namespace swfplayer
