/*
 * Builds a static mesh from a geometry record. The constructor has findFault judge each buffer
 * record, then stores either a new buffer or null in its slot. Slots keep the numbering of the
 * records, and MaterialBindings follows the same numbering.
 */
#include "CColladaMesh.h"

#include "CColladaMeshBuffer.h"
#include "os/Printer.h"

namespace engine {
namespace scene {

CColladaMesh::CColladaMesh(const collada::CColladaDatabase& database, const collada::SGeometry& geometry)
    : IColladaMesh(database), m_geometry(&geometry), m_box(-1, -1, -1, 1, 1, 1)
{
    setId(geometry.id.c_str());
    const collada::SMesh& mesh = *geometry.mesh;
    const u32 count = u32(mesh.buffers.count);
    m_buffers.reallocate(count);
    MaterialBindings.set_used(count);
    for (u32 i = 0; i < count; ++i) {
        // Null means that no material is bound yet; scene nodes then fall back to the buffer's
        // own.
        MaterialBindings[i] = nullptr;
        const collada::SMeshBuffer& record = mesh.buffers[s32(i)];
        const c8* fault = CColladaMeshBuffer::findFault(record, mesh);
        if (fault) {
            core::stringc where(getId());
            where += " buffer ";
            where += core::stringc(i);
            os::Printer::log((core::stringc("Mesh buffer left out (") + fault + ")").c_str(), where.c_str(), ELL_ERROR);
        }
        // Pushing null keeps later indices in place: if record 1 of three is faulty, record 2 is
        // still buffer 2.
        m_buffers.push_back(fault ? nullptr : new CColladaMeshBuffer(record, mesh));
    }
    const f32* box = mesh.box;
    m_box = core::aabbox3df(box[0], box[1], box[2], box[3], box[4], box[5]);
}

CColladaMesh::~CColladaMesh()
{
    for (u32 i = 0; i < m_buffers.size(); ++i)
        if (m_buffers[i])
            m_buffers[i]->drop();
}

IMeshBuffer* CColladaMesh::getMeshBuffer(u32 index) const
{
    // The index is not checked here and must be below getMeshBufferCount().
    return m_buffers[index];
}

} // namespace scene
} // namespace engine
