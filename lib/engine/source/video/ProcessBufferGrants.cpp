/*
 * Hands out memory for run-time vertices, either from the process heap for one draw or from an
 * array kept in the binding, and points the component accessors into it. Both grants call
 * getStrides before assignPointers, because the first leaves in the accessors what the second
 * turns into addresses. The base is moved back by start vertices, so callers index with the mesh's
 * own vertex numbers.
 */
#include "video/ProcessBufferGrants.h"

#include "CProcessBufferHeap.h"
#include "video/ProcessBufferLayout.h"
#include "video/SProcessBufferBindingBase.h"

#include <cstdint>

namespace engine {
namespace video {
namespace detail {

u8* rebased(const void* base, s64 bytes)
{
    return reinterpret_cast<u8*>(reinterpret_cast<std::uintptr_t>(base) + std::uintptr_t(bytes));
}

u32 grantScratch(const SProcessBufferBindingBase* binding, u32 start, u32 end, u32 mask,
                 S3DVertexComponentArrays& arrays)
{
    if (binding && (binding->ProcessArray || binding->BatchList))
        return EPBR_NONE;
    if (end <= start || !mask)
        return EPBR_NOTHING;
    const u32 stride = getStrides(mask, arrays);
    void* block = allocProcessBuffer(size_t(end - start) * stride);
    if (!block)
        return EPBR_NONE;
    // With start 100 and a stride of 24 the base lies 2400 bytes below the block, so vertex 100
    // falls on its first byte.
    assignPointers(rebased(block, -s64(start) * stride), stride, mask, arrays);
    return EPBR_FILL;
}

void releaseScratch(void* data, u32 start, u32 stride)
{
    if (data)
        releaseProcessBuffer(rebased(data, s64(start) * stride));
}

u32 grantPersistent(SProcessBufferBindingBase& binding, u32 start, u32 end, u32 mask, S3DVertexComponentArrays& arrays,
                    bool allocate)
{
    const bool empty = end <= start || !mask;
    // Reuse needs an exact match of range and mask; a smaller range inside the kept one does not
    // count.
    if (binding.ProcessArray && binding.Start == start && binding.End == end && binding.Mask == mask) {
        if (empty)
            return EPBR_FILL;
        const u32 stride = getStrides(mask, arrays);
        assignPointers(rebased(binding.ProcessArray, -s64(start) * stride), stride, mask, arrays);
        return EPBR_FILL;
    }
    if (!allocate)
        return binding.ProcessArray ? EPBR_MISMATCH : EPBR_NONE;
    binding.freeArray();
    if (empty)
        return EPBR_NOTHING;
    const u32 stride = getStrides(mask, arrays);
    binding.ProcessArray = new u8[size_t(end - start) * stride];
    binding.Start = start;
    binding.End = end;
    binding.Mask = mask;
    binding.Stride = stride;
    assignPointers(rebased(binding.ProcessArray, -s64(start) * stride), stride, mask, arrays);
    return EPBR_FILL;
}

} // namespace detail
} // namespace video
} // namespace engine
