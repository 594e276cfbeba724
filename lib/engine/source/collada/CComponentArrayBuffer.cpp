/*
 * Turns a component array and a vertex index into a reference to that vertex's element, for
 * reading or writing. The accessors are taken from m_vertices at each call, so an array pointed at
 * other memory takes effect at once.
 */
#include "CComponentArrayBuffer.h"

#include "VertexElements.h"

namespace engine {
namespace collada {

namespace {

// A layer at or past MaxTexCoordSets gives a default accessor, so TexCoord is not indexed past its
// end.
SAccessor layerOf(const video::S3DVertexComponentArrays& arrays, u32 layer)
{
    return layer < video::S3DVertexComponentArrays::MaxTexCoordSets ? arrays.TexCoord[layer].Accessor : SAccessor{};
}

} // namespace

const core::vector3df& CComponentArrayBuffer::getPosition(u32 i) const
{
    return vectorAt(m_vertices.Position, i);
}

core::vector3df& CComponentArrayBuffer::getPosition(u32 i)
{
    return vectorAt(m_vertices.Position, i);
}

const core::vector3df& CComponentArrayBuffer::getNormal(u32 i) const
{
    return vectorAt(m_vertices.Normal, i);
}

core::vector3df& CComponentArrayBuffer::getNormal(u32 i)
{
    return vectorAt(m_vertices.Normal, i);
}

const core::vector2df& CComponentArrayBuffer::getTCoords(u32 i, u32 layer) const
{
    return coordsAt(layerOf(m_vertices, layer), i);
}

core::vector2df& CComponentArrayBuffer::getTCoords(u32 i, u32 layer)
{
    return coordsAt(layerOf(m_vertices, layer), i);
}

} // namespace collada
} // namespace engine
