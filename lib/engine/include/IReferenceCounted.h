#pragma once
// Base of every engine object: one reference count shared by all the
// interfaces an object implements (it is inherited virtually), and an
// onDelete hook that runs while the object is still whole.

#include "MemHint.h"

#include <cassert>

namespace engine {

class IReferenceCounted
{
public:
    IReferenceCounted() = default;
    IReferenceCounted(const IReferenceCounted&) = delete;
    IReferenceCounted& operator=(const IReferenceCounted&) = delete;
    virtual ~IReferenceCounted() = default;

    // A grab once the last reference is gone (from onDelete, say) would
    // leave a reference to a deleted object.
    void grab() const
    {
        assert(m_referenceCounter > 0 && "grab of an object being deleted");
        ++m_referenceCounter;
    }

    // Returns true when this was the last reference and the object is gone.
    bool drop() const
    {
        assert(m_referenceCounter > 0 && "drop of an object with no reference left");
        if (--m_referenceCounter > 0)
            return false;
        IReferenceCounted* self = const_cast<IReferenceCounted*>(this);
        self->onDelete();
        delete self;
        return true;
    }

    s32 getReferenceCount() const { return m_referenceCounter; }
    const c8* getDebugName() const { return m_debugName; }

    // Engine objects live in engine memory however they are created, so the
    // deleting destructor in drop() always hands the block back to its hook.
    static void* operator new(std::size_t size) { return EngineAlloc(size, EMH_DEFAULT); }
    static void* operator new(std::size_t size, MemHint hint) { return EngineAlloc(size, hint); }
    static void operator delete(void* block) noexcept { EngineFree(block); }
    static void operator delete(void* block, MemHint) noexcept { EngineFree(block); }

protected:
    // Detach from other objects here; runs once, just before destruction.
    virtual void onDelete() { }

    void setDebugName(const c8* name) { m_debugName = name; }

private:
    mutable s32 m_referenceCounter = 1;
    const c8* m_debugName = nullptr;
};

} // namespace engine
