/*
 * Packs the components of a mask into one interleaved vertex, in two steps that share the
 * accessors' Data field. getStrides puts byte offsets there and returns the vertex size, then
 * assignPointers adds the base to them and sets the stride. Both take the same short cut for
 * positions with or without normals, so they must be called in this order and with the same mask.
 */
#include "video/ProcessBufferLayout.h"

#include <cstdint>

namespace engine {
namespace video {
namespace detail {

namespace {

constexpr u32 PositionBit = 0x1;
constexpr u32 NormalBit = 0x2;
constexpr u32 ColorBit = 0x4;
constexpr u32 TexCoordBit0 = 0x10;

void* offsetAsPointer(u32 offset)
{
    return reinterpret_cast<void*>(std::uintptr_t(offset));
}

// Data must still hold the plain offset: a second call on the same accessor would add the base
// twice.
void addBase(S3DVertexComponentArrays::SAccessor& accessor, unsigned char* base, u32 stride)
{
    accessor.Data = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(base)
                                            + reinterpret_cast<std::uintptr_t>(accessor.Data));
    accessor.Stride = stride;
}

} // namespace

// Mask 0x15 puts the position at 0, the colour at 12 and texture unit 0 at 16, and returns 24.
u32 getStrides(u32 mask, S3DVertexComponentArrays& arrays)
{
    if (mask == PositionBit || mask == (PositionBit | NormalBit)) {
        const u32 stride = mask == PositionBit ? 12 : 24;
        arrays.Position.Stride = stride;
        if (mask & NormalBit)
            arrays.Normal.Stride = stride;
        return stride;
    }
    u32 offset = 0;
    const auto place = [&offset](S3DVertexComponentArrays::SAccessor& accessor, u32 size) {
        // The size alone picks the type, since the colour is the only component of 4 bytes.
        accessor.Type = size == 4 ? EVCT_UNSIGNED_BYTE : EVCT_FLOAT;
        accessor.Data = offsetAsPointer(offset);
        offset += size;
    };
    if (mask & PositionBit)
        place(arrays.Position, 12);
    if (mask & NormalBit)
        place(arrays.Normal, 12);
    if (mask & ColorBit)
        place(arrays.Color, 4);
    for (u32 i = 0; i < S3DVertexComponentArrays::MaxTexCoordSets; ++i) {
        if (mask & (TexCoordBit0 << i))
            place(arrays.TexCoord[i].Accessor, 8);
    }
    return offset;
}

void assignPointers(unsigned char* base, u32 stride, u32 mask, S3DVertexComponentArrays& arrays)
{
    if (mask == PositionBit || mask == (PositionBit | NormalBit)) {
        arrays.Position = { EVCT_FLOAT, base, stride };
        if (mask & NormalBit)
            arrays.Normal = { EVCT_FLOAT, base + 12, stride };
        return;
    }
    if (mask & PositionBit)
        addBase(arrays.Position, base, stride);
    if (mask & NormalBit)
        addBase(arrays.Normal, base, stride);
    if (mask & ColorBit)
        addBase(arrays.Color, base, stride);
    for (u32 i = 0; i < S3DVertexComponentArrays::MaxTexCoordSets; ++i) {
        if (mask & (TexCoordBit0 << i))
            addBase(arrays.TexCoord[i].Accessor, base, stride);
    }
}

} // namespace detail
} // namespace video
} // namespace engine
