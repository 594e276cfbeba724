#pragma once
// In-place heap sort over operator<: no allocation, O(n log n) worst case,
// not stable (equal elements may change places).

#include "EngineTypes.h"

#include <utility>

namespace engine {
namespace core {

// Lets data[node] sink until it is no smaller than its children.
template <class T>
void heapsink(T* data, u32 node, u32 count)
{
    for (;;) {
        u32 child = 2 * node + 1;
        if (child >= count)
            return;
        if (child + 1 < count && data[child] < data[child + 1])
            ++child;
        if (!(data[node] < data[child]))
            return;
        std::swap(data[node], data[child]);
        node = child;
    }
}

template <class T>
void heapsort(T* data, u32 count)
{
    for (u32 node = count / 2; node-- > 0;)
        heapsink(data, node, count);
    for (u32 end = count; end-- > 1;) {
        std::swap(data[0], data[end]);
        heapsink(data, 0, end);
    }
}

} // namespace core
} // namespace engine
