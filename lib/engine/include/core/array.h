#pragma once
// The engine's growable array. Grows to 2n+1 elements, rounded up to a
// multiple of its granularity, so appends are amortised constant time and a
// caller can keep capacities at multiples of a fixed block. Remembers whether
// it is sorted so that searches sort only when needed.

#include "core/allocator.h"
#include "core/heapsort.h"

#include <cassert>
#include <utility>

namespace engine {
namespace core {

template <class T, class TAlloc = allocator<T>>
class array
{
public:
    array() = default;

    explicit array(u32 startCapacity) { reallocate(startCapacity); }

    array(const array& other) { *this = other; }

    array(array&& other) noexcept { takeStorage(other); }

    ~array() { releaseStorage(); }

    array& operator=(const array& other)
    {
        if (this == &other)
            return *this;
        clear();
        m_granularity = other.m_granularity;
        reallocate(other.m_used);
        for (u32 i = 0; i < other.m_used; ++i)
            m_allocator.construct(m_data + i, other.m_data[i]);
        m_used = other.m_used;
        m_sorted = other.m_sorted;
        return *this;
    }

    array& operator=(array&& other) noexcept
    {
        if (this != &other) {
            clear();
            takeStorage(other);
        }
        return *this;
    }

    // The element may live inside this array: it is set aside before any
    // reallocation or shift.
    void push_back(const T& element) { insertElement(element, m_used); }
    void push_back(T&& element) { insertElement(std::move(element), m_used); }
    void push_front(const T& element) { insertElement(element, 0); }
    void insert(const T& element, u32 index = 0) { insertElement(element, index); }

    // New storage of count elements, rounded up to the granularity; keeps
    // the first min(used, count) elements and destroys the rest.
    void reallocate(u32 count)
    {
        count = roundToGranularity(count);
        if (count == m_allocated)
            return;
        T* block = count ? m_allocator.allocate(count) : nullptr;
        const u32 kept = m_used < count ? m_used : count;
        for (u32 i = 0; i < kept; ++i)
            m_allocator.construct(block + i, std::move(m_data[i]));
        releaseStorage();
        m_freeWhenDestroyed = true;
        m_data = block;
        m_allocated = count;
        m_used = kept;
    }

    // Destroys every element and lets go of the block (leaving it to its new
    // owner when the free-when-destroyed flag is clear).
    void clear()
    {
        releaseStorage();
        m_data = nullptr;
        m_allocated = 0;
        m_used = 0;
        m_sorted = true;
        m_freeWhenDestroyed = true;
    }

    // Changes the count, default-constructing new elements and destroying
    // dropped ones; the storage grows when needed and is kept otherwise.
    void set_used(u32 count)
    {
        if (count > m_allocated)
            reallocate(count);
        for (u32 i = m_used; i < count; ++i)
            new (static_cast<void*>(m_data + i)) T;
        destroyRange(count, m_used);
        m_used = count;
    }

    void erase(u32 index) { erase(index, 1); }

    void erase(u32 index, u32 count)
    {
        assert(index <= m_used && count <= m_used - index);
        for (u32 i = index + count; i < m_used; ++i)
            m_data[i - count] = std::move(m_data[i]);
        destroyRange(m_used - count, m_used);
        m_used -= count;
    }

    void sort()
    {
        if (!m_sorted && m_used > 1)
            heapsort(m_data, m_used);
        m_sorted = true;
    }

    // Sorts first when needed; the index of an equal element, -1 when none.
    s32 binary_search(const T& element)
    {
        sort();
        return m_used ? binary_search(element, 0, s32(m_used) - 1) : -1;
    }

    // Searches the sorted range [left, right]; the first equal element.
    s32 binary_search(const T& element, s32 left, s32 right) const
    {
        if (left < 0)
            left = 0;
        if (right >= s32(m_used))
            right = s32(m_used) - 1;
        s32 end = right + 1;
        while (left < end) {
            const s32 middle = left + (end - left) / 2;
            if (m_data[middle] < element)
                left = middle + 1;
            else
                end = middle;
        }
        return (left <= right && !(element < m_data[left])) ? left : -1;
    }

    s32 linear_search(const T& element) const
    {
        for (u32 i = 0; i < m_used; ++i)
            if (m_data[i] == element)
                return s32(i);
        return -1;
    }

    s32 linear_reverse_search(const T& element) const
    {
        for (u32 i = m_used; i-- > 0;)
            if (m_data[i] == element)
                return s32(i);
        return -1;
    }

    T& operator[](u32 index)
    {
        assert(index < m_used);
        return m_data[index];
    }
    const T& operator[](u32 index) const
    {
        assert(index < m_used);
        return m_data[index];
    }

    T& getLast()
    {
        assert(m_used > 0);
        return m_data[m_used - 1];
    }
    const T& getLast() const
    {
        assert(m_used > 0);
        return m_data[m_used - 1];
    }

    bool operator==(const array& other) const
    {
        if (m_used != other.m_used)
            return false;
        for (u32 i = 0; i < m_used; ++i)
            if (!(m_data[i] == other.m_data[i]))
                return false;
        return true;
    }
    bool operator!=(const array& other) const { return !(*this == other); }

    T* pointer() { return m_data; }
    const T* const_pointer() const { return m_data; }
    u32 size() const { return m_used; }
    u32 allocated_size() const { return m_allocated; }
    bool empty() const { return m_used == 0; }

    void set_sorted(bool sorted) { m_sorted = sorted; }

    // With the flag clear, destruction and clear() leave the block and its
    // elements to whoever took them over through pointer().
    void set_free_when_destroyed(bool freeWhenDestroyed) { m_freeWhenDestroyed = freeWhenDestroyed; }

    // Capacities are kept at multiples of this (values 0 and 1 mean none).
    void set_granularity(u32 granularity) { m_granularity = granularity; }

private:
    u32 roundToGranularity(u32 count) const
    {
        if (m_granularity <= 1)
            return count;
        return (count + m_granularity - 1) / m_granularity * m_granularity;
    }

    template <class U>
    void insertElement(U&& element, u32 index)
    {
        assert(index <= m_used);
        if (index == m_used && m_used < m_allocated) {
            m_allocator.construct(m_data + m_used, std::forward<U>(element));
        } else {
            T aside(std::forward<U>(element));
            if (m_used == m_allocated)
                reallocate(2 * m_used + 1);
            if (index == m_used) {
                m_allocator.construct(m_data + m_used, std::move(aside));
            } else {
                m_allocator.construct(m_data + m_used, std::move(m_data[m_used - 1]));
                for (u32 i = m_used - 1; i > index; --i)
                    m_data[i] = std::move(m_data[i - 1]);
                m_data[index] = std::move(aside);
            }
        }
        ++m_used;
        m_sorted = false;
    }

    void destroyRange(u32 first, u32 end)
    {
        for (u32 i = first; i < end; ++i)
            m_allocator.destruct(m_data + i);
    }

    void releaseStorage()
    {
        if (!m_freeWhenDestroyed)
            return;
        destroyRange(0, m_used);
        m_allocator.deallocate(m_data);
    }

    void takeStorage(array& other)
    {
        m_data = other.m_data;
        m_allocated = other.m_allocated;
        m_used = other.m_used;
        m_freeWhenDestroyed = other.m_freeWhenDestroyed;
        m_sorted = other.m_sorted;
        m_granularity = other.m_granularity;
        other.m_data = nullptr;
        other.m_allocated = 0;
        other.m_used = 0;
        other.m_freeWhenDestroyed = true;
        other.m_sorted = true;
    }

    T* m_data = nullptr;
    u32 m_allocated = 0;
    u32 m_used = 0;
    bool m_freeWhenDestroyed = true;
    bool m_sorted = true;
    TAlloc m_allocator;
    u32 m_granularity = 1;
};

} // namespace core
} // namespace engine
