#pragma once
// A pointer field of a relocated scene-file block: 32 bits, as in the file,
// holding the target's address minus the field's own address (0 is null).
// The form stays valid wherever the block lies in memory and whatever the
// width of native pointers, so records are read in place.
//
// A Ptr lives only inside a block: it is never copied, since a copy would
// point elsewhere.

#include "EngineTypes.h"

namespace engine {
namespace res {

template <class T>
class Ptr
{
public:
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;

    T* get() const
    {
        if (!m_offset)
            return nullptr;
        const u8* self = reinterpret_cast<const u8*>(this);
        return reinterpret_cast<T*>(const_cast<u8*>(self + m_offset));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return m_offset != 0; }

    // Points the field at target (null for none); target lies in the block.
    void set(const void* target)
    {
        m_offset = target ? s32(static_cast<const u8*>(target) - reinterpret_cast<const u8*>(this)) : 0;
    }
    // The stored value: a self-relative offset, or before processing the
    // index that the post-load pass turns into one.
    s32& raw() { return m_offset; }
    const s32& raw() const { return m_offset; }

protected:
    Ptr() = default;

private:
    s32 m_offset;
};

// A NUL-terminated text of the block.
class String : public Ptr<const c8>
{
public:
    // The text, or "" for a null field.
    const c8* c_str() const
    {
        const c8* text = get();
        return text ? text : "";
    }
};

} // namespace res
} // namespace engine
