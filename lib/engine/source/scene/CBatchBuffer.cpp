#include "scene/CBatchBuffer.h"

#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace scene {

using video::S3DVertexComponentArrays;

namespace {

constexpr u32 PositionBit = 0x1;
constexpr u32 NormalBit = 0x2;
constexpr u32 ColorBit = 0x4;
constexpr u32 TexCoordBit0 = 0x10;
constexpr u32 TexCoordUnits = S3DVertexComponentArrays::MaxTexCoordSets;

core::vector3df ZeroVector3;
core::vector2df ZeroVector2;

// One stored scalar of a component as a float, before scale and offset.
f32 readScalar(u32 type, const u8* p)
{
    switch (type) {
    case video::EVCT_BYTE:
        return f32(s8(*p));
    case video::EVCT_UNSIGNED_BYTE:
        return f32(*p);
    case video::EVCT_SHORT: {
        s16 v;
        std::memcpy(&v, p, sizeof v);
        return f32(v);
    }
    case video::EVCT_UNSIGNED_SHORT: {
        u16 v;
        std::memcpy(&v, p, sizeof v);
        return f32(v);
    }
    default: {
        f32 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

u32 scalarSize(u32 type)
{
    switch (type) {
    case video::EVCT_BYTE:
    case video::EVCT_UNSIGNED_BYTE:
        return 1;
    case video::EVCT_SHORT:
    case video::EVCT_UNSIGNED_SHORT:
        return 2;
    default:
        return 4;
    }
}

// How far a normalised integer normal is scaled to reach unit length.
f32 normalScale(u32 type)
{
    switch (type) {
    case video::EVCT_BYTE:
        return 1.0f / 127.0f;
    case video::EVCT_UNSIGNED_BYTE:
        return 1.0f / 255.0f;
    case video::EVCT_SHORT:
        return 1.0f / 32767.0f;
    case video::EVCT_UNSIGNED_SHORT:
        return 1.0f / 65535.0f;
    default:
        return 1.0f;
    }
}

// Reads n scalars of a component, decoding stored integers as
// offset + scale x value.
template <u32 N>
void readComponent(const S3DVertexComponentArrays::SAccessor& accessor, u32 index, const f32* scale,
                   const f32* offset, f32* out)
{
    const u8* p = static_cast<const u8*>(accessor.Data) + size_t(index) * accessor.Stride;
    if (accessor.Type == video::EVCT_FLOAT) {
        std::memcpy(out, p, N * sizeof(f32));
        return;
    }
    const u32 size = scalarSize(accessor.Type);
    for (u32 c = 0; c < N; ++c)
        out[c] = offset[c] + scale[c] * readScalar(accessor.Type, p + c * size);
}

bool isDefinitelyIdentity(const core::matrix4& m)
{
    return m.getDefinitelyIdentityMatrix();
}

} // namespace

CBatchBuffer::CBatchBuffer(video::IVideoDriver* driver) : Driver(driver)
{
    setFloatDescription();
    layOut(nullptr);
}

CBatchBuffer::CBatchBuffer(const CBatchBuffer* source) : Driver(source->Driver), Material(source->Material)
{
    setFloatDescription();
    BoundingBox = source->BoundingBox;
    // The source's layout, so that its bytes are read back as they were written.
    commitMaterialChanges(source->Mask);
    const u32 vertexBytes = u32(source->VertexEnd - source->VertexBegin);
    const u32 indexCount = source->getIndexCount();
    setVertexBuffer(nullptr, vertexBytes, true, false);
    setIndexBuffer(nullptr, indexCount * 2, true, false);
    if (vertexBytes) {
        std::memcpy(VertexBegin, source->VertexBegin, vertexBytes);
        VertexEnd = VertexBegin + vertexBytes;
    }
    if (indexCount) {
        std::memcpy(IndexBegin, source->IndexBegin, indexCount * sizeof(u16));
        IndexEnd = IndexBegin + indexCount;
    }
}

CBatchBuffer::~CBatchBuffer()
{
    if (OwnsVertices)
        delete[] VertexBegin;
    if (OwnsIndices)
        delete[] IndexBegin;
}

u32 CBatchBuffer::getMaterialVertexMask(video::IVideoDriver* driver, const video::SMaterial& material)
{
    video::IMaterialRenderer* renderer = driver ? driver->getMaterialRenderer(u32(material.getMaterialType())) : nullptr;
    u32 mask = (renderer ? renderer->getVertexAttributeMask() : 0) | PositionBit;
    if (material.getFlag(video::EMF_LIGHTING)) {
        mask |= NormalBit;
        if (!material.getFlag(video::EMF_COLOR_MATERIAL))
            mask &= ~ColorBit;
    }
    for (u32 i = 0; i < video::SMaterial::MaxTextureLayers; ++i) {
        if (!material.getTexture(i))
            mask &= ~(TexCoordBit0 << i);
    }
    // Texture-coordinate bits of stages above 3 never reach GL.
    return mask & (PositionBit | NormalBit | ColorBit | (0xFu * TexCoordBit0));
}

void CBatchBuffer::setFloatDescription()
{
    Arrays = S3DVertexComponentArrays();
    Arrays.Position = { video::EVCT_FLOAT, nullptr, 12 };
    Arrays.Normal = { video::EVCT_FLOAT, nullptr, 12 };
    for (auto& unit : Arrays.TexCoord) {
        unit.Accessor = { video::EVCT_FLOAT, nullptr, 8 };
        unit.Scale = unit.Offset = core::vector3df(0.0f, 0.0f, 0.0f);
    }
    Arrays.Color = { video::EVCT_UNSIGNED_BYTE, nullptr, 4 };
    Arrays.Extra = { video::EVCT_UNSIGNED_BYTE, nullptr, 4 };
    Arrays.PositionScale = Arrays.PositionOffset = core::vector3df(0.0f, 0.0f, 0.0f);
}

void CBatchBuffer::commitMaterialChanges(u32 mask)
{
    Mask = mask;
    layOut(VertexBegin);
}

void CBatchBuffer::layOut(u8* base)
{
    // Offsets first; pointers only over a real block.
    u32 offset = 12;
    const u32 normalOffset = offset;
    if (Mask & NormalBit)
        offset += 12;
    const u32 colorOffset = offset;
    if (Mask & ColorBit)
        offset += 4;
    u32 texOffset[TexCoordUnits];
    for (u32 i = 0; i < TexCoordUnits; ++i) {
        texOffset[i] = offset;
        if (Mask & (TexCoordBit0 << i))
            offset += 8;
    }
    VertexSize = offset;

    const auto at = [base](u32 o) -> void* { return base ? base + o : nullptr; };
    Arrays.Position.Data = at(0);
    if (Mask & NormalBit)
        Arrays.Normal.Data = at(normalOffset);
    Arrays.Color.Data = (Mask & ColorBit) ? at(colorOffset) : nullptr;
    for (u32 i = 0; i < TexCoordUnits; ++i)
        Arrays.TexCoord[i].Accessor.Data = (Mask & (TexCoordBit0 << i)) ? at(texOffset[i]) : nullptr;

    Arrays.Position.Stride = Arrays.Normal.Stride = Arrays.Color.Stride = Arrays.Extra.Stride = VertexSize;
    for (auto& unit : Arrays.TexCoord)
        unit.Accessor.Stride = VertexSize;
}

void CBatchBuffer::setVertexBuffer(void* storage, u32 capacityBytes, bool own, bool keep)
{
    u8* block = static_cast<u8*>(storage);
    if (!block && own && capacityBytes) {
        const bool reuse = OwnsVertices && VertexBegin && getVertexCapacityBytes() == capacityBytes;
        block = reuse ? VertexBegin : new u8[capacityBytes];
    }
    const u32 usedBytes = std::min(u32(VertexEnd - VertexBegin), block ? capacityBytes : 0u);
    if (OwnsVertices && VertexBegin != block)
        delete[] VertexBegin;
    if (!block)
        capacityBytes = 0;

    if (keep) {
        // Same layout over the new block: every pointer keeps its distance
        // from the position.
        const u8* oldPosition = static_cast<const u8*>(Arrays.Position.Data);
        const auto move = [&](void*& data) {
            if (data && oldPosition)
                data = block ? block + (static_cast<u8*>(data) - oldPosition) : nullptr;
        };
        move(Arrays.Normal.Data);
        move(Arrays.Color.Data);
        for (auto& unit : Arrays.TexCoord)
            move(unit.Accessor.Data);
        Arrays.Position.Data = block;
        VertexBegin = block;
        VertexEnd = block ? block + usedBytes : nullptr;
    } else {
        VertexBegin = VertexEnd = block;
        layOut(block);
    }
    VertexLimit = block ? block + capacityBytes : nullptr;
    OwnsVertices = own && block;
}

void CBatchBuffer::setIndexBuffer(void* storage, u32 capacityBytes, bool own, bool keep)
{
    const u32 capacity = (capacityBytes + 1) / 2;
    u16* block = static_cast<u16*>(storage);
    if (!block && own && capacity) {
        const bool reuse = OwnsIndices && IndexBegin && u32(IndexLimit - IndexBegin) == capacity;
        block = reuse ? IndexBegin : new u16[capacity];
    }
    const u32 used = keep ? std::min(getIndexCount(), block ? capacity : 0u) : 0u;
    if (OwnsIndices && IndexBegin != block)
        delete[] IndexBegin;
    IndexBegin = block;
    IndexEnd = block ? block + used : nullptr;
    IndexLimit = block ? block + capacity : nullptr;
    OwnsIndices = own && block;
}

void CBatchBuffer::clear()
{
    VertexEnd = VertexBegin;
    IndexEnd = IndexBegin;
}

u32 CBatchBuffer::getVertexCount() const
{
    return VertexSize ? u32(VertexEnd - VertexBegin) / VertexSize : 0;
}

u32 CBatchBuffer::append(const S3DVertexComponentArrays& source, u16 start, u16 end)
{
    const u32 first = getVertexCount();
    if (end <= start || !VertexEnd)
        return first;
    overwrite(source, start, end, VertexEnd, Mask, &Material);
    VertexEnd += size_t(end - start) * VertexSize;
    return first;
}

u32 CBatchBuffer::getTriangleIndexCount(E_PRIMITIVE_TYPE type, u32 primitiveCount)
{
    switch (type) {
    case EPT_TRIANGLES:
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN:
        return primitiveCount * 3;
    default:
        return 0;
    }
}

u32 CBatchBuffer::append(const u16* indices, u16 vertexStart, u32 primitiveCount, E_PRIMITIVE_TYPE type)
{
    const u32 position = getIndexCount();
    if (!indices || !IndexEnd || !primitiveCount)
        return position;
    const s32 base = s32(getVertexCount()) - s32(vertexStart);
    u32 count = 0;
    switch (type) {
    case EPT_TRIANGLES:
    case EPT_TRIANGLE_FAN:
        count = primitiveCount * 3;
        break;
    case EPT_TRIANGLE_STRIP:
        count = primitiveCount + 2;
        break;
    default:
        return position;
    }
    IndexEnd += overwrite(indices, base, count, type, IndexEnd);
    return position;
}

u32 CBatchBuffer::overwrite(const u16* source, s32 base, u32 count, E_PRIMITIVE_TYPE type, u16* destination)
{
    const auto at = [source, base](u32 k) { return u16(s32(source[k]) + base); };
    switch (type) {
    case EPT_TRIANGLES:
        if (base == 0) {
            std::memcpy(destination, source, count * sizeof(u16));
        } else {
            for (u32 k = 0; k < count; ++k)
                destination[k] = at(k);
        }
        return count;
    case EPT_TRIANGLE_STRIP: {
        if (count < 3)
            return 0;
        const u32 triangles = count - 2;
        for (u32 k = 0; k < triangles; ++k, destination += 3) {
            // Odd triangles swap their first two corners to keep the winding.
            const bool odd = k & 1;
            destination[0] = at(odd ? k + 1 : k);
            destination[1] = at(odd ? k : k + 1);
            destination[2] = at(k + 2);
        }
        return triangles * 3;
    }
    case EPT_TRIANGLE_FAN: {
        const u32 triangles = count / 3;
        for (u32 k = 0; k < triangles; ++k, destination += 3) {
            destination[0] = at(0);
            destination[1] = at(k + 1);
            destination[2] = at(k + 2);
        }
        return triangles * 3;
    }
    default:
        return 0;
    }
}

void CBatchBuffer::overwrite(const S3DVertexComponentArrays& source, u16 start, u16 end, u8* destination,
                             u32 mask, const video::SMaterial* material)
{
    if (end <= start || !destination || !VertexBegin)
        return;
    mask &= Mask;
    const u32 count = end - start;
    const u32 stride = VertexSize;
    const bool ownMaterial = material == &Material;
    const video::SMaterial& governing = material ? *material : Material;

    const core::matrix4& world = Driver ? Driver->getTransform(video::ETS_WORLD) : core::IdentityMatrix;
    const bool worldIdentity = isDefinitelyIdentity(world);

    if ((mask & PositionBit) && source.Position.Data) {
        const f32* scale = &source.PositionScale.X;
        const f32* offset = &source.PositionOffset.X;
        u8* out = destination;
        for (u32 k = 0; k < count; ++k, out += stride) {
            core::vector3df p;
            readComponent<3>(source.Position, start + k, scale, offset, &p.X);
            if (!worldIdentity)
                world.transformVect(p);
            std::memcpy(out, &p, sizeof p);
        }
    }

    if ((mask & NormalBit) && source.Normal.Data) {
        const u32 at = u32(static_cast<u8*>(Arrays.Normal.Data) - VertexBegin);
        const f32 s = normalScale(source.Normal.Type);
        const f32 scale[3] = { s, s, s };
        const f32 offset[3] = { 0.0f, 0.0f, 0.0f };
        u8* out = destination + at;
        for (u32 k = 0; k < count; ++k, out += stride) {
            core::vector3df n;
            readComponent<3>(source.Normal, start + k, scale, offset, &n.X);
            if (!worldIdentity)
                world.rotateVect(n);
            std::memcpy(out, &n, sizeof n);
        }
    }

    if (mask & ColorBit) {
        const u32 at = u32(static_cast<u8*>(Arrays.Color.Data) - VertexBegin);
        u8* out = destination + at;
        const bool copyColors = source.Color.Data
            && (!governing.getFlag(video::EMF_LIGHTING) || governing.getColorMaterialSetting());
        if (copyColors) {
            const u8* in = static_cast<const u8*>(source.Color.Data) + size_t(start) * source.Color.Stride;
            for (u32 k = 0; k < count; ++k, out += stride, in += source.Color.Stride)
                std::memcpy(out, in, 4);
        } else {
            if (ownMaterial && !Material.getColorMaterialSetting())
                Material.setFlag(video::EMF_COLOR_MATERIAL, true);
            const video::SColor diffuse = governing.getDiffuseColor();
            for (u32 k = 0; k < count; ++k, out += stride)
                std::memcpy(out, &diffuse, 4);
        }
    }

    for (u32 i = 0; i < TexCoordUnits; ++i) {
        const S3DVertexComponentArrays::STexCoords& unit = source.TexCoord[i];
        if (!(mask & (TexCoordBit0 << i)) || !unit.Accessor.Data)
            continue;
        const core::matrix4* matrix = &core::IdentityMatrix;
        if (ownMaterial && Driver)
            matrix = &Driver->getTransform(video::E_TRANSFORMATION_STATE(video::ETS_TEXTURE_0 + i));
        else if (material)
            matrix = &material->getTextureMatrix(i);
        const bool identity = isDefinitelyIdentity(*matrix);
        const f32* m = matrix->pointer();
        const u32 at = u32(static_cast<u8*>(Arrays.TexCoord[i].Accessor.Data) - VertexBegin);
        u8* out = destination + at;
        for (u32 k = 0; k < count; ++k, out += stride) {
            f32 uv[2];
            readComponent<2>(unit.Accessor, start + k, &unit.Scale.X, &unit.Offset.X, uv);
            if (!identity) {
                const f32 u = uv[0], v = uv[1];
                uv[0] = m[0] * u + m[4] * v + m[8];
                uv[1] = m[1] * u + m[5] * v + m[9];
            }
            std::memcpy(out, uv, sizeof uv);
        }
    }
}

void CBatchBuffer::getBoundingBox(u32 first, u32 end, core::aabbox3df& box) const
{
    if (!VertexBegin)
        return;
    end = std::min(end, getVertexCount());
    if (first >= end) {
        box = core::aabbox3df(0, 0, 0, 0, 0, 0);
        return;
    }
    const f32* scale = &Arrays.PositionScale.X;
    const f32* offset = &Arrays.PositionOffset.X;
    core::vector3df p;
    readComponent<3>(Arrays.Position, first, scale, offset, &p.X);
    box = core::aabbox3df(p);
    for (u32 i = first + 1; i < end; ++i) {
        readComponent<3>(Arrays.Position, i, scale, offset, &p.X);
        box.addInternalPoint(p);
    }
}

void* CBatchBuffer::componentAddress(const S3DVertexComponentArrays::SAccessor& accessor, u32 i) const
{
    if (accessor.Type != video::EVCT_FLOAT || !accessor.Data || i >= getVertexCount())
        return nullptr;
    return static_cast<u8*>(accessor.Data) + size_t(i) * accessor.Stride;
}

const core::vector3df& CBatchBuffer::getPosition(u32 i) const
{
    void* p = componentAddress(Arrays.Position, i);
    return p ? *static_cast<const core::vector3df*>(p) : ZeroVector3;
}

core::vector3df& CBatchBuffer::getPosition(u32 i)
{
    void* p = componentAddress(Arrays.Position, i);
    return p ? *static_cast<core::vector3df*>(p) : (ZeroVector3 = core::vector3df());
}

const core::vector3df& CBatchBuffer::getNormal(u32 i) const
{
    void* p = (Mask & NormalBit) ? componentAddress(Arrays.Normal, i) : nullptr;
    return p ? *static_cast<const core::vector3df*>(p) : ZeroVector3;
}

core::vector3df& CBatchBuffer::getNormal(u32 i)
{
    void* p = (Mask & NormalBit) ? componentAddress(Arrays.Normal, i) : nullptr;
    return p ? *static_cast<core::vector3df*>(p) : (ZeroVector3 = core::vector3df());
}

const core::vector2df& CBatchBuffer::getTCoords(u32 i, u32 layer) const
{
    void* p = layer < TexCoordUnits ? componentAddress(Arrays.TexCoord[layer].Accessor, i) : nullptr;
    return p ? *static_cast<const core::vector2df*>(p) : ZeroVector2;
}

core::vector2df& CBatchBuffer::getTCoords(u32 i, u32 layer)
{
    void* p = layer < TexCoordUnits ? componentAddress(Arrays.TexCoord[layer].Accessor, i) : nullptr;
    return p ? *static_cast<core::vector2df*>(p) : (ZeroVector2 = core::vector2df());
}

void CBatchBuffer::appendTriangleList(const u16* indices, u32 indexCount)
{
    if (!indices || !IndexEnd)
        return;
    const u32 count = indexCount - indexCount % 3;
    IndexEnd += overwrite(indices, s32(getVertexCount()), count, EPT_TRIANGLES, IndexEnd);
}

void CBatchBuffer::append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount)
{
    if (!vertices)
        return;
    appendTriangleList(indices, indexCount);
    append(*static_cast<const S3DVertexComponentArrays*>(vertices), 0, u16(std::min(vertexCount, 0xFFFFu)));
}

void CBatchBuffer::append(const IMeshBuffer* other)
{
    if (!other)
        return;
    S3DVertexComponentArrays source;
    source.assign(other->getVertices(), other->getVertexType());
    appendTriangleList(other->getIndices(), other->getIndexCount());
    append(source, 0, u16(std::min(other->getVertexCount(), 0xFFFFu)));
}

void CBatchBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType)
{
    if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
        MappingHint = hint;
}

void CBatchBuffer::setDirty(E_BUFFER_TYPE bufferType)
{
    if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
        ++ChangedID;
}

} // namespace scene
} // namespace engine
