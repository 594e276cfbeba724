#pragma once
// The static geometry of a scene-file geometry record: one buffer per
// buffer record, over the file's own vertex and index data. A buffer whose
// records do not hold together is left out (logged, its slot null), so the
// rest of the mesh still draws.

#include "core/array.h"
#include "scene/IColladaMesh.h"

namespace engine {
namespace scene {

class CColladaMeshBuffer;

class CColladaMesh : public IColladaMesh
{
public:
    CColladaMesh(const collada::CColladaDatabase& database, const collada::SGeometry& geometry);
    ~CColladaMesh() override;

    u32 getMeshBufferCount() const override { return m_buffers.size(); }
    // Null for a buffer that was left out.
    IMeshBuffer* getMeshBuffer(u32 index) const override;
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    void setBoundingBox(const core::aabbox3df& box) override { m_box = box; }
    // The buffers' own materials are drawn only with read-only materials.
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override { }
    E_TYPE getType() const override { return STATIC; }

    const collada::SGeometry& getGeometry() const { return *m_geometry; }

private:
    const collada::SGeometry* m_geometry;
    core::aabbox3df m_box;
    core::array<CColladaMeshBuffer*> m_buffers;
};

} // namespace scene
} // namespace engine
