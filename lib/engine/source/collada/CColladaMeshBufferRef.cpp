/*
 * Wraps memory owned by others as a dynamic mesh buffer. The constructor copies only the
 * accessors; the material, indices, box and vertex data must outlive the object.
 */
#include "CColladaMeshBufferRef.h"

namespace engine {
namespace scene {

CColladaMeshBufferRef::CColladaMeshBufferRef(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays,
                                             u32 vertexStart, u32 vertexEnd, u16* indices, u32 indexCount,
                                             const core::aabbox3df& box)
    : m_material(&material), m_vertexStart(vertexStart), m_vertexEnd(vertexEnd), m_indices(indices),
      m_indexCount(indexCount), m_box(&box)
{
    m_vertices = arrays;
    setDynamic(true);
}

} // namespace scene
} // namespace engine
