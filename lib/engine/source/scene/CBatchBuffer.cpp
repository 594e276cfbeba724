/*
 * Merges vertices and triangle indices from many sources into one interleaved vertex block and one
 * 16-bit index block, and can afterwards re-encode the vertices in a smaller form. The component
 * mask decides the layout, and the same accessors then tell writers where each component goes and
 * readers where to find it. Vertex and index counts are not stored but follow from the block
 * pointers and the stride. Indices are rebased on the current vertex count, so they go in before
 * the vertices they refer to. Once positions are quantised, vertex conversion into the buffer
 * stops, while bounding boxes and copies still work.
 */
#include "scene/CBatchBuffer.h"

#include "os/Printer.h"
#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"
#include "video/ProcessBufferLayout.h"

#include <cassert>
#include <cstring>

namespace engine {
namespace scene {

using video::S3DVertexComponentArrays;
using video::SMaterial;
using video::detail::ELC_COUNT;
using video::detail::NoComponent;
using Accessor = S3DVertexComponentArrays::SAccessor;

namespace {

// Stands in for the world matrix when a buffer has no driver. It has static lifetime, so a
// reference to it can be held just like one to the driver's matrix.
const core::matrix4 Identity;

// Reads through memcpy because components may lie at addresses that are not aligned for T: with
// 16-bit positions and normals, for example, a vertex may hold its fields at any multiple of two.
template <class T>
T load(const u8* bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class T>
void store(u8* bytes, const T& value)
{
    std::memcpy(bytes, &value, sizeof value);
}

core::vector3df loadVector(const u8* bytes)
{
    return core::vector3df(load<f32>(bytes), load<f32>(bytes + 4), load<f32>(bytes + 8));
}

void storeVector(u8* bytes, const core::vector3df& v)
{
    store(bytes, v.X);
    store(bytes + 4, v.Y);
    store(bytes + 8, v.Z);
}

// The stride is the distance between the starts of neighbouring vertices, so the same arithmetic
// serves separate arrays (stride 12 for positions) and interleaved ones (stride of the whole
// vertex).
const u8* sourceAt(const Accessor& accessor, u32 index)
{
    return static_cast<const u8*>(accessor.Data) + index * accessor.Stride;
}

// The limits are tested before the cast, because converting a float outside the integer's range is
// undefined. So 40000.0 gives 32767, -2.7 gives -2, and -32768 is never produced.
s32 toStep(f32 value)
{
    // Truncation toward zero, kept inside the symmetric 16-bit range.
    if (value >= 32767.0f)
        return 32767;
    if (value <= -32767.0f)
        return -32767;
    return s32(value);
}

// The centre and the 16-bit step between the extremes of one coordinate.
struct SQuantizer
{
    f32 Min = 0.0f;
    f32 Max = 0.0f;

    // The first value replaces both zero defaults. Without that, coordinates running from 3 to 7
    // would get a minimum of 0 and waste part of the step range.
    void include(f32 value, bool first)
    {
        Min = first || value < Min ? value : Min;
        Max = first || value > Max ? value : Max;
    }
    f32 offset() const { return (Min + Max) / 2.0f; }
    // Spreads 65535 steps over the range, so values measured from the centre land within about
    // 32767 steps on either side. For 0 to 10 the centre is 5 and a step is about 0.00015.
    f32 scale() const { return (Max - Min) / 65535.0f; }
    // Stored value times scale plus offset gives the coordinate back, to within about a step. With
    // extremes 0 and 10, the value 10 becomes 32767.5 steps, which toStep limits to 32767, and 5
    // becomes 0.
    s16 quantize(f32 value) const
    {
        const f32 step = scale();
        // A coordinate that is equal in all vertices has a step of zero. Storing 0 avoids the
        // division, and decoding still yields the exact value because the offset equals it.
        return step == 0.0f ? 0 : s16(toStep((value - offset()) / step));
    }
};

// Which components a quantised vertex keeps and where they lie in it.
struct SQuantizedLayout
{
    bool Positions16; // positions as 16-bit steps, else floats
    bool Normals16; // normals as 16-bit fractions, else 8-bit ones
    bool Normals;
    bool Colors;
    bool Units[S3DVertexComponentArrays::MaxTexCoordSets];
    u32 NormalOffset;
    u32 ColorOffset;
    u32 UnitOffsets[S3DVertexComponentArrays::MaxTexCoordSets];
    u32 Size;
};

SQuantizedLayout layOutQuantized(const S3DVertexComponentArrays& source, u32 mask, bool normals16, bool positions)
{
    SQuantizedLayout layout{};
    layout.Positions16 = positions;
    layout.Normals16 = normals16;
    // A component is kept only when the mask asks for it and the source really has data, so a
    // masked but absent component takes no bytes.
    layout.Normals = (mask & video::EVA_NORMAL) && source.Normal.Data;
    layout.Colors = (mask & video::EVA_COLOR) && source.Color.Data;
    layout.NormalOffset = positions ? 6 : 12;
    // Offsets follow from what comes before. With 16-bit positions and normals, colour and one
    // texture unit, the normal is at 6, the colour at 12, the unit at 16, and the size is 20.
    layout.ColorOffset = layout.NormalOffset + (layout.Normals ? (normals16 ? 6 : 4) : 0);
    u32 size = layout.ColorOffset + (layout.Colors ? 4 : 0);
    for (u32 unit = 0; unit < S3DVertexComponentArrays::MaxTexCoordSets; ++unit) {
        layout.Units[unit] = (mask & (video::EVA_TEXCOORD0 << unit)) && source.TexCoord[unit].Accessor.Data;
        layout.UnitOffsets[unit] = size;
        size += layout.Units[unit] ? 4 : 0;
    }
    // Float positions stay aligned for getPosition.
    layout.Size = positions ? size : (size + 3) & ~3u;
    return layout;
}

// Positions as 16-bit steps between their extremes on each axis, the steps
// and the centres going into the description; or copied as floats.
void quantizePositions(const S3DVertexComponentArrays& source, u32 count, const SQuantizedLayout& layout, u8* block,
                       S3DVertexComponentArrays& quantized)
{
    quantized.PositionScale = quantized.PositionOffset = core::vector3df(0.0f, 0.0f, 0.0f);
    SQuantizer axes[3];
    // The extremes need a full pass of their own: no position can be encoded before the step and
    // the centre of its axis are final.
    for (u32 i = 0; i < count; ++i) {
        const core::vector3df p = loadVector(sourceAt(source.Position, i));
        axes[0].include(p.X, i == 0);
        axes[1].include(p.Y, i == 0);
        axes[2].include(p.Z, i == 0);
    }
    for (u32 i = 0; i < count; ++i) {
        const u8* in = sourceAt(source.Position, i);
        u8* out = block + i * layout.Size;
        if (!layout.Positions16) {
            std::memcpy(out, in, 12);
            continue;
        }
        const core::vector3df p = loadVector(in);
        store(out, axes[0].quantize(p.X));
        store(out + 2, axes[1].quantize(p.Y));
        store(out + 4, axes[2].quantize(p.Z));
    }
    quantized.Position = { layout.Positions16 ? u32(video::EVCT_SHORT) : u32(video::EVCT_FLOAT), block, layout.Size };
    if (layout.Positions16) {
        quantized.PositionScale = core::vector3df(axes[0].scale(), axes[1].scale(), axes[2].scale());
        quantized.PositionOffset = core::vector3df(axes[0].offset(), axes[1].offset(), axes[2].offset());
    }
}

// Normals as 16-bit fractions or as 8-bit ones padded to four bytes.
void quantizeNormals(const S3DVertexComponentArrays& source, u32 count, const SQuantizedLayout& layout, u8* block,
                     S3DVertexComponentArrays& quantized)
{
    // Type and stride are set even when there are no normals; the null data pointer is what marks
    // the component as absent.
    quantized.Normal = { u32(layout.Normals16 ? video::EVCT_SHORT : video::EVCT_BYTE), nullptr, layout.Size };
    if (!layout.Normals)
        return;
    for (u32 i = 0; i < count; ++i) {
        const core::vector3df n = loadVector(sourceAt(source.Normal, i));
        u8* out = block + i * layout.Size + layout.NormalOffset;
        if (layout.Normals16) {
            // Normals need no scale in the description, since components are taken to lie within
            // -1 to 1. convertNormals undoes this with the fixed factor 1/32767, or 1/127 for the
            // 8-bit form, so both places must change together.
            store(out, s16(toStep(n.X * 32767.0f)));
            store(out + 2, s16(toStep(n.Y * 32767.0f)));
            store(out + 4, s16(toStep(n.Z * 32767.0f)));
        } else {
            const f32 components[3] = { n.X, n.Y, n.Z };
            for (u32 c = 0; c < 3; ++c) {
                const s32 step = toStep(components[c] * 127.0f);
                // toStep limits only to the 16-bit range, so a component slightly longer than 1
                // needs this second limit to avoid wrapping in 8 bits. For example, 1.1 gives 139
                // and is stored as 127, while 0.5 gives 63.
                out[c] = u8(s8(step > 127 ? 127 : step < -127 ? -127 : step));
            }
            // The padding byte is written because the new block starts out uninitialised.
            out[3] = 0;
        }
    }
    quantized.Normal.Data = block + layout.NormalOffset;
}

void copyQuantizedColors(const S3DVertexComponentArrays& source, u32 count, const SQuantizedLayout& layout, u8* block,
                         S3DVertexComponentArrays& quantized)
{
    quantized.Color = { u32(video::EVCT_UNSIGNED_BYTE), nullptr, layout.Size };
    if (!layout.Colors)
        return;
    // Colours are already four bytes each, so they move over unchanged and only their place in the
    // vertex differs.
    for (u32 i = 0; i < count; ++i)
        std::memcpy(block + i * layout.Size + layout.ColorOffset, sourceAt(source.Color, i), 4);
    quantized.Color.Data = block + layout.ColorOffset;
}

// A unit's coordinates as 16-bit steps between their extremes, the steps
// and the centres going into the unit's description.
void quantizeTexCoords(const Accessor& in, u32 count, const SQuantizedLayout& layout, u32 unit, u8* block,
                       S3DVertexComponentArrays::STexCoords& target)
{
    target.Accessor = { u32(video::EVCT_SHORT), nullptr, layout.Size };
    // For a unit that is left out, the scale and offset stay zero and the data pointer stays null.
    target.Scale = target.Offset = core::vector3df(0.0f, 0.0f, 0.0f);
    if (!layout.Units[unit])
        return;
    SQuantizer uv[2];
    for (u32 i = 0; i < count; ++i) {
        uv[0].include(load<f32>(sourceAt(in, i)), i == 0);
        uv[1].include(load<f32>(sourceAt(in, i) + 4), i == 0);
    }
    u8* const first = block + layout.UnitOffsets[unit];
    for (u32 i = 0; i < count; ++i) {
        u8* out = first + i * layout.Size;
        store(out, uv[0].quantize(load<f32>(sourceAt(in, i))));
        store(out + 2, uv[1].quantize(load<f32>(sourceAt(in, i) + 4)));
    }
    target.Accessor.Data = first;
    target.Scale = core::vector3df(uv[0].scale(), uv[1].scale(), 0.0f);
    target.Offset = core::vector3df(uv[0].offset(), uv[1].offset(), 0.0f);
}

// Always writes three floats per vertex, whatever the source format. Source types other than float
// and short leave the destination untouched.
void convertPositions(const S3DVertexComponentArrays& source, u32 start, u32 count, u8* out, u32 stride,
                      const core::matrix4& world)
{
    const Accessor& accessor = source.Position;
    const bool identity = world.getDefinitelyIdentityMatrix();
    if (accessor.Type == video::EVCT_FLOAT) {
        for (u32 i = 0; i < count; ++i, out += stride) {
            const u8* in = sourceAt(accessor, start + i);
            // Without a transformation the twelve bytes are copied as they are, which also keeps
            // the coordinates bit for bit.
            if (identity) {
                std::memcpy(out, in, 12);
                continue;
            }
            core::vector3df p = loadVector(in);
            world.transformVect(p);
            storeVector(out, p);
        }
    } else if (accessor.Type == video::EVCT_SHORT) {
        for (u32 i = 0; i < count; ++i, out += stride) {
            const u8* in = sourceAt(accessor, start + i);
            // Decodes the steps written by quantizePositions. With offset 5 and scale 0.001, a
            // stored -1000 becomes 4. The result is then transformed like any float position.
            core::vector3df p(source.PositionOffset.X + source.PositionScale.X * load<s16>(in),
                              source.PositionOffset.Y + source.PositionScale.Y * load<s16>(in + 2),
                              source.PositionOffset.Z + source.PositionScale.Z * load<s16>(in + 4));
            if (!identity)
                world.transformVect(p);
            storeVector(out, p);
        }
    }
}

void convertNormals(const Accessor& accessor, u32 start, u32 count, u8* out, u32 stride, const core::matrix4& world)
{
    const bool identity = world.getDefinitelyIdentityMatrix();
    for (u32 i = 0; i < count; ++i, out += stride) {
        const u8* in = sourceAt(accessor, start + i);
        core::vector3df n;
        if (accessor.Type == video::EVCT_FLOAT) {
            if (identity) {
                std::memcpy(out, in, 12);
                continue;
            }
            n = loadVector(in);
        } else if (accessor.Type == video::EVCT_SHORT) {
            n = core::vector3df(load<s16>(in), load<s16>(in + 2), load<s16>(in + 4)) * (1.0f / 32767.0f);
        } else if (accessor.Type == video::EVCT_BYTE) {
            n = core::vector3df(s8(in[0]), s8(in[1]), s8(in[2])) * (1.0f / 127.0f);
        } else {
            return;
        }
        // Only the rotating part of the matrix applies, since a direction must not be shifted by
        // the translation.
        if (!identity)
            world.rotateVect(n);
        storeVector(out, n);
    }
}

// A null matrix means the coordinates pass through unchanged. Quantised input is decoded to floats
// first, so the matrix works on real coordinates in either case.
void convertTexCoords(const S3DVertexComponentArrays::STexCoords& unit, u32 start, u32 count, u8* out, u32 stride,
                      const core::matrix4* matrix)
{
    const Accessor& accessor = unit.Accessor;
    for (u32 i = 0; i < count; ++i, out += stride) {
        const u8* in = sourceAt(accessor, start + i);
        f32 u;
        f32 v;
        if (accessor.Type == video::EVCT_FLOAT) {
            if (!matrix) {
                std::memcpy(out, in, 8);
                continue;
            }
            u = load<f32>(in);
            v = load<f32>(in + 4);
        } else if (accessor.Type == video::EVCT_SHORT) {
            u = unit.Offset.X + unit.Scale.X * load<s16>(in);
            v = unit.Offset.Y + unit.Scale.Y * load<s16>(in + 2);
        } else {
            return;
        }
        if (matrix) {
            const core::matrix4& m = *matrix;
            // The translation sits in elements 8 and 9, as if the coordinate were (u, v, 1). With
            // m[0] = 2, m[4] = 0 and m[8] = 0.5, u = 1 becomes 2.5. The new u waits in tu because
            // the next line still needs the old one.
            const f32 tu = m[0] * u + m[4] * v + m[8];
            v = m[1] * u + m[5] * v + m[9];
            u = tu;
        }
        store(out, u);
        store(out + 4, v);
    }
}

void fillColor(video::SColor color, u32 count, u8* out, u32 stride)
{
    for (u32 i = 0; i < count; ++i, out += stride)
        store(out, color);
}

void copyColors(const Accessor& accessor, u32 start, u32 count, u8* out, u32 stride)
{
    for (u32 i = 0; i < count; ++i, out += stride)
        std::memcpy(out, sourceAt(accessor, start + i), 4);
}

// A single object is shared by all buffers. What a caller writes through the returned reference
// stays there and shows up in the next call that falls back to it, so its value means nothing.
core::vector3df& scratchVector()
{
    static core::vector3df scratch;
    return scratch;
}

core::vector2df& scratchTexCoord()
{
    static core::vector2df scratch;
    return scratch;
}

} // namespace

// Until commitMaterialChanges is called, the mask holds only its initial value and the vertex size
// is the 12 bytes set by resetDescription.
CBatchBuffer::CBatchBuffer(video::IVideoDriver* driver) : Driver(driver)
{
    resetDescription();
}

// The mapping hint and the change counter are not taken over; the copy starts with their defaults.
CBatchBuffer::CBatchBuffer(const CBatchBuffer* source)
    : Driver(source->Driver), Material(source->Material), Vertices(source->Vertices),
      ComponentMask(source->ComponentMask), Box(source->Box)
{
    // The copy keeps the source's layout, so its bytes mean the same.
    const u32 vertexBytes = source->getVertexBytes();
    if (vertexBytes) {
        VertexBegin = new u8[vertexBytes];
        std::memcpy(VertexBegin, source->VertexBegin, vertexBytes);
        OwnVertices = true;
    }
    // The limit equals the end, so the copy has no spare room. Appending to it first needs larger
    // blocks through setVertexBuffer and setIndexBuffer.
    VertexEnd = VertexLimit = VertexBegin + vertexBytes;
    Accessor* accessors[] = { &Vertices.Position, &Vertices.Normal, &Vertices.Color, &Vertices.TexCoord[0].Accessor,
                              &Vertices.TexCoord[1].Accessor };
    for (Accessor* accessor : accessors) {
        // Copied accessors still point into the source's block. Each is moved by its distance from
        // that block's start: a colour 24 bytes in is again 24 bytes in here. Without vertices the
        // pointers become null.
        if (accessor->Data && VertexBegin)
            accessor->Data = VertexBegin + (static_cast<const u8*>(accessor->Data) - source->VertexBegin);
        else
            accessor->Data = nullptr;
    }

    const u32 indexCount = source->getIndexCount();
    if (indexCount) {
        IndexBlock.Begin = new u16[indexCount];
        std::memcpy(IndexBlock.Begin, source->IndexBlock.Begin, indexCount * sizeof(u16));
        IndexBlock.Own = true;
    }
    IndexBlock.End = IndexBlock.Limit = IndexBlock.Begin + indexCount;
}

// Frees whichever index block is set at this moment. Since setIndexBlock frees nothing, a block
// that was swapped out must be put back or released by whoever holds it.
CBatchBuffer::~CBatchBuffer()
{
    if (OwnVertices)
        delete[] VertexBegin;
    if (IndexBlock.Own)
        delete[] IndexBlock.Begin;
}

// These strides describe separate, tightly packed arrays: three floats, two floats or four bytes.
// layOut later replaces those of position, normal, colour and texture units with the common vertex
// size.
void CBatchBuffer::resetDescription()
{
    Vertices = S3DVertexComponentArrays();
    Vertices.Position.Stride = 12;
    Vertices.Normal.Stride = 12;
    for (S3DVertexComponentArrays::STexCoords& unit : Vertices.TexCoord) {
        unit.Accessor.Stride = 8;
        unit.Scale = core::vector3df(0.0f, 0.0f, 0.0f);
    }
    Vertices.Color.Type = video::EVCT_UNSIGNED_BYTE;
    Vertices.Color.Stride = 4;
    Vertices.Extra.Type = video::EVCT_UNSIGNED_BYTE;
    Vertices.Extra.Stride = 4;
    Vertices.PositionScale = core::vector3df(0.0f, 0.0f, 0.0f);
}

u32 CBatchBuffer::getMaterialVertexMask(video::IVideoDriver* driver, const SMaterial& material)
{
    // Without a driver or a renderer for this material type, the mask starts from the position
    // alone.
    video::IMaterialRenderer* renderer = driver ? driver->getMaterialRenderer(material.getMaterialType()) : nullptr;
    u32 mask = (renderer ? renderer->getVertexAttributeMask() : 0) | video::EVA_POSITION;
    // Lighting decides about two components. If a renderer reports position and colour, a lit
    // material without colour material ends up with position and normal.
    if (material.getFlag(video::EMF_LIGHTING)) {
        mask |= video::EVA_NORMAL;
        if (!material.getFlag(video::EMF_COLOR_MATERIAL))
            mask &= ~u32(video::EVA_COLOR);
    }
    mask &= 0xFF;
    // This only clears bits. A layer with a texture still gets no coordinates unless the
    // renderer's attributes include that unit.
    for (u32 layer = 0; layer < SMaterial::MaxTextureLayers; ++layer)
        if (!material.getTexture(layer))
            mask &= ~(u32(video::EVA_TEXCOORD0) << layer);
    return mask;
}

// Best done on an empty buffer: the vertex count is the used bytes divided by the new stride, so
// 96 bytes that held 4 vertices of 24 bytes count as 3 once the size is 32.
void CBatchBuffer::commitMaterialChanges(u32 mask)
{
    ComponentMask = mask;
    layOut(mask);
}

void CBatchBuffer::layOut(u32 mask)
{
    u32 offsets[ELC_COUNT];
    const u32 size = video::detail::getComponentOffsets(mask | video::EVA_POSITION, offsets);
    // The order must match the component numbering behind the offsets array, because the loop
    // pairs the two by index.
    Accessor* accessors[] = { &Vertices.Position, &Vertices.Normal, &Vertices.Color, &Vertices.TexCoord[0].Accessor,
                              &Vertices.TexCoord[1].Accessor };
    for (u32 component = 0; component < ELC_COUNT; ++component) {
        Accessor& accessor = *accessors[component];
        const bool present = offsets[component] != NoComponent;
        // The stride is set even without a block, so getVertexSize can be used to work out how
        // many bytes to reserve. The pointers follow when setVertexBuffer lays the components out
        // again.
        accessor.Data = present && VertexBegin ? VertexBegin + offsets[component] : nullptr;
        accessor.Stride = size;
    }
}

void CBatchBuffer::setVertexBuffer(void* storage, u32 capacityBytes, bool own, bool keep)
{
    u8* block = static_cast<u8*>(storage);
    // An owned block of the same capacity is reused, which spares a reallocation. If storage is
    // passed together with own, it is later freed with delete[], so it must come from new u8[].
    if (!block && own && capacityBytes)
        block = OwnVertices && VertexBegin && getVertexCapacityBytes() == capacityBytes ? VertexBegin
                                                                                        : new u8[capacityBytes];
    if (!block)
        capacityBytes = 0;

    // Offsets from the old position pointer, taken before the old block goes.
    Accessor* accessors[] = { &Vertices.Normal, &Vertices.Color, &Vertices.TexCoord[0].Accessor,
                              &Vertices.TexCoord[1].Accessor };
    std::ptrdiff_t offsets[4] = {};
    const u8* oldPosition = static_cast<const u8*>(Vertices.Position.Data);
    // Minus one marks a component that is absent. Zero could not serve, as it is a valid distance.
    for (u32 i = 0; i < 4; ++i)
        offsets[i] = accessors[i]->Data && oldPosition ? static_cast<const u8*>(accessors[i]->Data) - oldPosition : -1;
    const u32 usedBytes = getVertexBytes() < capacityBytes ? getVertexBytes() : capacityBytes;
    const bool moved = keep && oldPosition && block;

    // The comparison keeps a reused block, or the current block passed in again as storage, from
    // being freed while it is about to be set.
    if (OwnVertices && VertexBegin != block)
        delete[] VertexBegin;
    VertexBegin = block;
    VertexLimit = block + capacityBytes;
    OwnVertices = own;

    // A block that starts empty gets its pointers from the stored component mask, so a mask
    // committed before any storage existed takes effect here.
    if (!moved) {
        VertexEnd = block;
        layOut(ComponentMask);
        return;
    }
    VertexEnd = block + usedBytes;
    Vertices.Position.Data = block;
    for (u32 i = 0; i < 4; ++i)
        accessors[i]->Data = offsets[i] >= 0 ? block + offsets[i] : nullptr;
}

void CBatchBuffer::setIndexBuffer(void* storage, u32 capacityBytes, bool own, bool keep)
{
    // Works in whole indices from here on: 7 bytes give room for 4. As with vertices, storage
    // handed over with own is released by delete[] and must come from new u16[].
    u32 capacity = (capacityBytes + 1) / 2;
    u16* block = static_cast<u16*>(storage);
    if (!block && own && capacity)
        block =
            IndexBlock.Own && IndexBlock.Begin && getIndexCapacity() == capacity ? IndexBlock.Begin : new u16[capacity];
    if (!block)
        capacity = 0;
    const u32 kept = keep ? (getIndexCount() < capacity ? getIndexCount() : capacity) : 0;

    if (IndexBlock.Own && IndexBlock.Begin != block)
        delete[] IndexBlock.Begin;
    IndexBlock.Begin = block;
    IndexBlock.End = block + kept;
    IndexBlock.Limit = block + capacity;
    IndexBlock.Own = own;
}

void CBatchBuffer::clear()
{
    VertexEnd = VertexBegin;
    IndexBlock.End = IndexBlock.Begin;
}

u32 CBatchBuffer::getVertexCount() const
{
    const u32 stride = getVertexSize();
    // The count is derived, so it changes with either the used bytes or the stride. The test
    // guards the division against a stride of zero.
    return stride ? getVertexBytes() / stride : 0;
}

u32 CBatchBuffer::append(const S3DVertexComponentArrays& source, u16 start, u16 end)
{
    const u32 first = getVertexCount();
    if (end <= start || !VertexBegin)
        return first;
    // The assertion disappears in builds with NDEBUG, so reserving the room beforehand is a real
    // precondition and not something this call handles.
    assert(u32(end - start) * getVertexSize() <= getFreeVertexBytes() && "the driver reserves the vertices' room");
    // Passing the address of the buffer's own material matters: overwrite compares this pointer to
    // choose the driver's texture matrices and to decide whether it may change the material.
    overwrite(source, start, end, VertexEnd, ComponentMask, &Material);
    VertexEnd += u32(end - start) * getVertexSize();
    return first;
}

u32 CBatchBuffer::getTriangleIndexCount(E_PRIMITIVE_TYPE type, u32 primitiveCount)
{
    switch (type) {
    case EPT_TRIANGLES:
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN:
        // Each strip or fan triangle is written out in full, so 4 strip triangles, read from 6
        // source indices, take 12 indices.
        return 3 * primitiveCount;
    default:
        return 0;
    }
}

u32 CBatchBuffer::append(const u16* indices, u16 vertexStart, u32 primitiveCount, E_PRIMITIVE_TYPE type)
{
    const u32 position = getIndexCount();
    const u32 written = getTriangleIndexCount(type, primitiveCount);
    if (written == 0 || !indices || !IndexBlock.Begin)
        return position;
    // Strips read two indices more than their triangles; fans and lists as many.
    const u32 sourceCount = type == EPT_TRIANGLE_STRIP ? primitiveCount + 2 : written;
    assert(written <= getFreeIndexCount() && "the driver reserves the indices' room");
    // With 100 vertices present and vertexStart 20, the base is 80 and source index 20 becomes
    // 100, the first vertex appended next. If the conversion fails, the end stays put and whatever
    // was written behind it is ignored.
    if (overwrite(indices, s32(getVertexCount()) - s32(vertexStart), sourceCount, type, IndexBlock.End) == written)
        IndexBlock.End += written;
    return position;
}

void CBatchBuffer::overwrite(const S3DVertexComponentArrays& source, u16 start, u16 end, u8* destination, u32 mask,
                             const SMaterial* material)
{
    // The conversions write floats, so a buffer whose positions are quantised takes no more
    // vertices.
    if (end <= start || Vertices.Position.Type != video::EVCT_FLOAT)
        return;
    const u32 count = u32(end - start);
    const u32 stride = getVertexSize();
    const u32 both = mask & ComponentMask;
    const u8* position = static_cast<const u8*>(Vertices.Position.Data);
    // Carries a component's distance from the position over to the destination. This requires
    // destination to point at the start of a vertex, where the position lies.
    auto at = [&](const Accessor& accessor) {
        return destination + (static_cast<const u8*>(accessor.Data) - position);
    };
    const core::matrix4& world = Driver ? Driver->getTransform(video::ETS_WORLD) : Identity;

    if ((both & video::EVA_POSITION) && source.Position.Data)
        convertPositions(source, start, count, destination, stride, world);
    if ((both & video::EVA_NORMAL) && source.Normal.Data && Vertices.Normal.Data)
        convertNormals(source.Normal, start, count, at(Vertices.Normal), stride, world);

    if ((both & video::EVA_COLOR) && Vertices.Color.Data) {
        const SMaterial& governing = material ? *material : Material;
        // Source colours count when the material is unlit or takes its lit colour from the
        // vertices. Otherwise, or when the source has none, every vertex gets the diffuse colour.
        if (source.Color.Data && (!governing.getFlag(video::EMF_LIGHTING) || governing.getColorMaterialSetting())) {
            copyColors(source.Color, start, count, at(Vertices.Color), stride);
        } else {
            // Colour material turns the baked diffuse colour into the lit one.
            if (material == &Material)
                Material.setFlag(video::EMF_COLOR_MATERIAL, true);
            fillColor(governing.getDiffuseColor(), count, at(Vertices.Color), stride);
        }
    }

    for (u32 unit = 0; unit < S3DVertexComponentArrays::MaxTexCoordSets; ++unit) {
        const Accessor& target = Vertices.TexCoord[unit].Accessor;
        if (!(both & (video::EVA_TEXCOORD0 << unit)) || !source.TexCoord[unit].Accessor.Data || !target.Data)
            continue;
        const core::matrix4* matrix = nullptr;
        // The choice is made by address, not by content: a different material with equal values
        // uses its layer matrices. With no material the matrix stays null.
        if (material == &Material && Driver)
            matrix = &Driver->getTransform(video::E_TRANSFORMATION_STATE(video::ETS_TEXTURE_0 + unit));
        else if (material && material->getLayer(unit).hasTextureMatrix())
            matrix = &material->getTextureMatrix(unit);
        // Dropping an identity matrix lets float coordinates take the plain copy in
        // convertTexCoords.
        if (matrix && matrix->getDefinitelyIdentityMatrix())
            matrix = nullptr;
        convertTexCoords(source.TexCoord[unit], start, count, at(target), stride, matrix);
    }
}

u32 CBatchBuffer::overwrite(const u16* source, s32 base, u32 count, E_PRIMITIVE_TYPE type, u16* destination)
{
    // Every result is formed in 32 bits; any bit above 16 marks an index
    // that does not fit.
    u32 outOfRange = 0;
    u16* out = destination;
    auto put = [&](u16 index) {
        // A negative result is caught as well: index 2 with base -3 wraps to 0xFFFFFFFF, whose
        // upper bits are set. Collecting the bits allows one test after the loop instead of one
        // per index.
        const u32 value = u32(s32(index) + base);
        outOfRange |= value >> 16;
        *out++ = u16(value);
    };
    switch (type) {
    case EPT_TRIANGLES:
        // With no shift the values already fit 16 bits, so neither the range test nor the loop is
        // needed.
        if (base == 0) {
            std::memcpy(destination, source, count * sizeof(u16));
            return count;
        }
        for (u32 i = 0; i < count; ++i)
            put(source[i]);
        break;
    case EPT_TRIANGLE_STRIP:
        // Written as k + 2 < count because count - 2 would wrap for fewer than two indices. Every
        // second triangle swaps its first two indices to keep the winding: strip 0 1 2 3 gives 0 1
        // 2 and 2 1 3.
        for (u32 k = 0; k + 2 < count; ++k) {
            const bool odd = (k & 1) != 0;
            put(source[odd ? k + 1 : k]);
            put(source[odd ? k : k + 1]);
            put(source[k + 2]);
        }
        break;
    case EPT_TRIANGLE_FAN:
        // Here count is the number of indices to write, not to read: 6 gives two triangles, 0 1 2
        // and 0 2 3, from four source indices.
        for (u32 k = 0; k < count / 3; ++k) {
            put(source[0]);
            put(source[k + 1]);
            put(source[k + 2]);
        }
        break;
    default:
        return 0;
    }
    // The destination has already been written by now, so the caller must go by the returned 0 and
    // not use those indices.
    if (outOfRange) {
        os::Printer::log("Batch indices out of the 16-bit range, triangles dropped", ELL_ERROR);
        return 0;
    }
    return u32(out - destination);
}

void CBatchBuffer::getBoundingBox(u32 first, u32 end, core::aabbox3df& box) const
{
    if (!VertexBegin)
        return;
    const u32 count = getVertexCount();
    // An end beyond the last vertex is cut back, so callers may pass a larger number to mean the
    // rest of the buffer.
    end = end < count ? end : count;
    if (first >= end) {
        box = core::aabbox3df(0, 0, 0, 0, 0, 0);
        return;
    }
    const Accessor& positions = Vertices.Position;
    if (positions.Type == video::EVCT_FLOAT) {
        box.reset(loadVector(sourceAt(positions, first)));
        for (u32 i = first + 1; i < end; ++i)
            box.addInternalPoint(loadVector(sourceAt(positions, i)));
        return;
    }
    auto stored = [&](u32 i) {
        const u8* in = sourceAt(positions, i);
        return core::vector3df(load<s16>(in), load<s16>(in + 2), load<s16>(in + 4));
    };
    // The box is gathered in stored steps and only its two corners are decoded, instead of every
    // vertex. Steps -1000 to 2000 with scale 0.001 and offset 5 give 4 to 7. The order of the
    // corners holds because a scale is never negative.
    box.reset(stored(first));
    for (u32 i = first + 1; i < end; ++i)
        box.addInternalPoint(stored(i));
    const core::vector3df& scale = Vertices.PositionScale;
    const core::vector3df& offset = Vertices.PositionOffset;
    box.MinEdge = box.MinEdge * scale + offset;
    box.MaxEdge = box.MaxEdge * scale + offset;
}

void CBatchBuffer::quantizeComponents(bool normals16, bool positions)
{
    // Only float data can be quantised, and only once.
    if (Vertices.Position.Type != video::EVCT_FLOAT ||
        (Vertices.Normal.Data && Vertices.Normal.Type != video::EVCT_FLOAT))
        return;
    const u32 count = getVertexCount();
    const SQuantizedLayout layout = layOutQuantized(Vertices, ComponentMask, normals16, positions);
    u8* block = count ? new u8[count * layout.Size] : nullptr;
    // Works on a copy of the description, since the helpers still read the old vertices through
    // the original one. For the same reason the old block is freed only after all components are
    // converted.
    S3DVertexComponentArrays quantized = Vertices;
    quantizePositions(Vertices, count, layout, block, quantized);
    quantizeNormals(Vertices, count, layout, block, quantized);
    copyQuantizedColors(Vertices, count, layout, block, quantized);
    for (u32 unit = 0; unit < S3DVertexComponentArrays::MaxTexCoordSets; ++unit)
        quantizeTexCoords(Vertices.TexCoord[unit].Accessor, count, layout, unit, block, quantized.TexCoord[unit]);

    if (OwnVertices)
        delete[] VertexBegin;
    Vertices = quantized;
    VertexBegin = block;
    // The new block is exactly as large as its contents, so no free vertex bytes remain.
    VertexEnd = VertexLimit = block + count * layout.Size;
    OwnVertices = true;
}

u8* CBatchBuffer::componentAddress(const Accessor& accessor, u32 i) const
{
    return static_cast<u8*>(accessor.Data) + i * accessor.Stride;
}

const core::vector3df& CBatchBuffer::getPosition(u32 i) const
{
    return const_cast<CBatchBuffer*>(this)->getPosition(i);
}

// The reference points straight into the vertex block, so replacing the block or quantising the
// components invalidates it. The index is not compared with the vertex count; the caller must keep
// it in range.
core::vector3df& CBatchBuffer::getPosition(u32 i)
{
    const Accessor& accessor = Vertices.Position;
    if (accessor.Type != video::EVCT_FLOAT || !accessor.Data)
        return scratchVector();
    return *reinterpret_cast<core::vector3df*>(componentAddress(accessor, i));
}

const core::vector3df& CBatchBuffer::getNormal(u32 i) const
{
    return const_cast<CBatchBuffer*>(this)->getNormal(i);
}

core::vector3df& CBatchBuffer::getNormal(u32 i)
{
    const Accessor& accessor = Vertices.Normal;
    if (accessor.Type != video::EVCT_FLOAT || !accessor.Data)
        return scratchVector();
    return *reinterpret_cast<core::vector3df*>(componentAddress(accessor, i));
}

const core::vector2df& CBatchBuffer::getTCoords(u32 i, u32 layer) const
{
    return const_cast<CBatchBuffer*>(this)->getTCoords(i, layer);
}

core::vector2df& CBatchBuffer::getTCoords(u32 i, u32 layer)
{
    // The layer is tested before it is used as an array index, so a unit beyond the supported sets
    // gets the scratch coordinate too.
    if (layer >= S3DVertexComponentArrays::MaxTexCoordSets)
        return scratchTexCoord();
    const Accessor& accessor = Vertices.TexCoord[layer].Accessor;
    if (accessor.Type != video::EVCT_FLOAT || !accessor.Data)
        return scratchTexCoord();
    return *reinterpret_cast<core::vector2df*>(componentAddress(accessor, i));
}

void CBatchBuffer::append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount)
{
    if (!vertices)
        return;
    // Null indices append the vertices alone. Otherwise leftover indices are cut off: 8 become 6,
    // two whole triangles.
    appendChecked(*static_cast<const S3DVertexComponentArrays*>(vertices), vertexCount, indices,
                  indices ? indexCount - indexCount % 3 : 0);
}

void CBatchBuffer::append(const IMeshBuffer* other)
{
    if (!other || other->getIndexType() != video::EIT_16BIT)
        return;
    // The description only gives the other buffer's vertices a common form, whatever their vertex
    // type; the conversion itself happens in appendChecked.
    S3DVertexComponentArrays arrays;
    arrays.assign(other->getVertices(), other->getVertexType());
    const u32 indexCount = other->getIndexCount();
    appendChecked(arrays, other->getVertexCount(), other->getIndices(), indexCount - indexCount % 3);
}

void CBatchBuffer::appendChecked(const S3DVertexComponentArrays& source, u32 vertexCount, const u16* indices,
                                 u32 indexCount)
{
    u32 largestIndex = 0;
    for (u32 i = 0; i < indexCount; ++i)
        largestIndex = indices[i] > largestIndex ? indices[i] : largestIndex;
    const u32 first = getVertexCount();
    // All conditions are checked before anything is written, so a refusal leaves the buffer as it
    // was. The vertex count stops at 0xFFFF because append takes a 16-bit end. As each index is
    // below vertexCount and first + vertexCount is at most 65536, the shifted indices fit 16 bits.
    const bool fits = vertexCount <= 0xFFFF && first + vertexCount <= MaxVertices &&
        u64(vertexCount) * getVertexSize() <= u64(VertexLimit - VertexEnd) &&
        indexCount <= u32(IndexBlock.Limit - IndexBlock.End) && (indexCount == 0 || largestIndex < vertexCount) &&
        Vertices.Position.Type == video::EVCT_FLOAT;
    if (!fits) {
        os::Printer::log("Geometry does not fit the batch buffer, not appended", ELL_ERROR);
        return;
    }
    if (indexCount && overwrite(indices, s32(first), indexCount, EPT_TRIANGLES, IndexBlock.End) == indexCount)
        IndexBlock.End += indexCount;
    append(source, 0, u16(vertexCount));
}

void CBatchBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType)
{
    // A hint for the indices alone is ignored, in keeping with the index getter, which reports
    // EHM_NEVER.
    if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
        MappingHint = hint;
}

// Raises the id that getChangedID_Vertex reports. The appending and overwriting calls do not do
// this themselves, so code that changes vertices and relies on the id must call it. The index id
// stays 0.
void CBatchBuffer::setDirty(E_BUFFER_TYPE bufferType)
{
    if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
        ++ChangedVertex;
}

} // namespace scene
} // namespace engine
