#include "video/ProcessBufferLayout.h"

#include "video/IMaterialRenderer.h"
#include "video/S3DVertexComponentArrays.h"

#include <cstdint>

namespace engine {
namespace video {
namespace detail {

namespace {

constexpr u32 ComponentBits[ELC_COUNT] = { EVA_POSITION, EVA_NORMAL, EVA_COLOR, EVA_TEXCOORD0, EVA_TEXCOORD1 };
constexpr u32 ComponentBytes[ELC_COUNT] = { 12, 12, 4, 8, 8 };

S3DVertexComponentArrays::SAccessor& accessorOf(S3DVertexComponentArrays& arrays, u32 component)
{
    switch (component) {
    case ELC_POSITION:
        return arrays.Position;
    case ELC_NORMAL:
        return arrays.Normal;
    case ELC_COLOR:
        return arrays.Color;
    default:
        return arrays.TexCoord[component - ELC_TEXCOORD0].Accessor;
    }
}

bool isPositionsOnlyOrWithNormals(u32 mask)
{
    return mask == EVA_POSITION || mask == (EVA_POSITION | EVA_NORMAL);
}

// Integer arithmetic, so that a base re-based below its block stays defined.
void* addressAt(unsigned char* base, std::uintptr_t offset)
{
    return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(base) + offset);
}

} // namespace

u32 getComponentOffsets(u32 mask, u32 offsets[ELC_COUNT])
{
    u32 size = 0;
    for (u32 component = 0; component < ELC_COUNT; ++component) {
        offsets[component] = (mask & ComponentBits[component]) ? size : NoComponent;
        if (mask & ComponentBits[component])
            size += ComponentBytes[component];
    }
    return size;
}

u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays)
{
    if (isPositionsOnlyOrWithNormals(mask)) {
        const u32 size = mask == EVA_POSITION ? ComponentBytes[ELC_POSITION]
                                              : ComponentBytes[ELC_POSITION] + ComponentBytes[ELC_NORMAL];
        arrays.Position.Stride = size;
        if (mask & EVA_NORMAL)
            arrays.Normal.Stride = size;
        return size;
    }
    u32 offsets[ELC_COUNT];
    const u32 size = getComponentOffsets(mask, offsets);
    for (u32 component = 0; component < ELC_COUNT; ++component) {
        if (offsets[component] == NoComponent)
            continue;
        S3DVertexComponentArrays::SAccessor& accessor = accessorOf(arrays, component);
        accessor.Type = component == ELC_COLOR ? EVCT_UNSIGNED_BYTE : EVCT_FLOAT;
        accessor.Data = reinterpret_cast<void*>(std::uintptr_t(offsets[component]));
    }
    return size;
}

void assignPointers(unsigned char* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays)
{
    if (isPositionsOnlyOrWithNormals(mask)) {
        arrays.Position = { EVCT_FLOAT, base, stride };
        if (mask & EVA_NORMAL)
            arrays.Normal = { EVCT_FLOAT, addressAt(base, ComponentBytes[ELC_POSITION]), stride };
        return;
    }
    for (u32 component = 0; component < ELC_COUNT; ++component) {
        if (!(mask & ComponentBits[component]))
            continue;
        S3DVertexComponentArrays::SAccessor& accessor = accessorOf(arrays, component);
        accessor.Data = addressAt(base, reinterpret_cast<std::uintptr_t>(accessor.Data));
        accessor.Stride = stride;
    }
}

} // namespace detail
} // namespace video
} // namespace engine
