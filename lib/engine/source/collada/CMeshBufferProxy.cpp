/*
 * Forwards hardware mapping and dirty marks to the source buffer, so the proxy keeps no such state
 * of its own; only the vertex arrays are separate.
 */
#include "CMeshBufferProxy.h"

#include "VertexElements.h"

namespace engine {
namespace collada {

CMeshBufferProxy::CMeshBufferProxy(scene::IMeshBuffer* source, const core::aabbox3df* box)
    : m_source(source), m_box(box)
{
    // Copies the array descriptions, not the vertices: components not pointed elsewhere still read
    // the source's memory. The source must not be null.
    if (const video::S3DVertexComponentArrays* arrays = arraysOf(*source))
        m_vertices = *arrays;
    setDynamic(true);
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
    // Only the proxy's own pointers are cleared; the source keeps its data, and texture
    // coordinates remain usable.
    m_vertices.Position.Data = nullptr;
    m_vertices.Normal.Data = nullptr;
}

} // namespace collada
} // namespace engine
