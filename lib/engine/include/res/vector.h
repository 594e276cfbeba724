#pragma once
// A list of a scene-file block: a 32-bit count, then a pointer field to the
// first of count records laid out back to back.

#include "res/Ptr.h"

#include <cassert>

namespace engine {
namespace res {

template <class T>
struct vector
{
    s32 count;
    Ptr<T> data;

    s32 size() const { return count; }
    T* begin() const { return count > 0 ? data.get() : nullptr; }
    T* end() const { return count > 0 ? data.get() + count : nullptr; }
    // The block was checked when it was loaded; callers stay in range.
    T& operator[](s32 index) const
    {
        assert(index >= 0 && index < count);
        return data.get()[index];
    }
    // The element, or null outside the list.
    T* at(s32 index) const { return index >= 0 && index < count ? data.get() + index : nullptr; }
};

} // namespace res
} // namespace engine
