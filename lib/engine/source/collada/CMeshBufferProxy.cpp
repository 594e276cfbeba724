#include "CMeshBufferProxy.h"

#include "VertexElements.h"

namespace engine {
namespace collada {

CMeshBufferProxy::CMeshBufferProxy(scene::IMeshBuffer* source, const core::aabbox3df* box)
    : m_source(source), m_box(box)
{
    if (const video::S3DVertexComponentArrays* arrays = arraysOf(*source))
        m_vertices = *arrays;
    setDynamic(true);
}

const core::vector3df& CMeshBufferProxy::getPosition(u32 i) const
{
    return vectorAt(m_vertices.Position, i);
}

core::vector3df& CMeshBufferProxy::getPosition(u32 i)
{
    return vectorAt(m_vertices.Position, i);
}

const core::vector3df& CMeshBufferProxy::getNormal(u32 i) const
{
    return vectorAt(m_vertices.Normal, i);
}

core::vector3df& CMeshBufferProxy::getNormal(u32 i)
{
    return vectorAt(m_vertices.Normal, i);
}

const core::vector2df& CMeshBufferProxy::getTCoords(u32 i, u32 layer) const
{
    return const_cast<CMeshBufferProxy*>(this)->getTCoords(i, layer);
}

core::vector2df& CMeshBufferProxy::getTCoords(u32 i, u32 layer)
{
    return coordsAt(layer < video::S3DVertexComponentArrays::MaxTexCoordSets ? m_vertices.TexCoord[layer].Accessor
                                                                             : SAccessor{},
                    i);
}

scene::E_HARDWARE_MAPPING CMeshBufferProxy::getHardwareMappingHint_Vertex() const
{
    return m_source->getHardwareMappingHint_Vertex();
}

scene::E_HARDWARE_MAPPING CMeshBufferProxy::getHardwareMappingHint_Index() const
{
    return m_source->getHardwareMappingHint_Index();
}

void CMeshBufferProxy::setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE bufferType)
{
    m_source->setHardwareMappingHint(hint, bufferType);
}

void CMeshBufferProxy::setDirty(scene::E_BUFFER_TYPE bufferType)
{
    m_source->setDirty(bufferType);
}

void CMeshBufferProxy::clearComputedData()
{
    m_vertices.Position.Data = nullptr;
    m_vertices.Normal.Data = nullptr;
}

} // namespace collada
} // namespace engine
