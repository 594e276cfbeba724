#pragma once
// Raw element storage for the engine containers, taken from engine memory.
// Keeps allocation apart from construction so that containers can hold spare
// capacity without constructing it.

#include "MemHint.h"

#include <new>
#include <utility>

namespace engine {
namespace core {

template <class T>
class allocator
{
public:
    T* allocate(u32 count) { return static_cast<T*>(operator new(sizeof(T) * std::size_t(count), EMH_DEFAULT)); }
    void deallocate(T* block) { operator delete(block, EMH_DEFAULT); }

    template <class... Args>
    void construct(T* where, Args&&... args)
    {
        new (static_cast<void*>(where)) T(std::forward<Args>(args)...);
    }
    void destruct(T* what) { what->~T(); }
};

} // namespace core
} // namespace engine
