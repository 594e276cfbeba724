#pragma once
// The mesh of a morph controller: a base geometry blended with target
// geometries of the same topology by per-target weights that animations
// change. It owns no geometry: each base buffer has a proxy that shares the
// base buffer's indices and material, and right before a buffer is drawn
// the blend is computed into process memory the driver grants and gives
// back after the draw. Entry 0 is the base (weight 1), entry t target t - 1.
//
// A base that is not a geometry leaves the mesh without buffers; a base
// buffer whose vertex range passes its vertices is left out; a target whose
// buffer does not match the base's vertex range takes no part in that
// buffer's blend. All are logged when the mesh is built.

#include "CFloatComponents.h"
#include "core/array.h"
#include "scene/IColladaMesh.h"

namespace engine {
namespace collada {

class CMeshBufferProxy;

class CColladaMorphingMesh : public scene::IColladaMesh
{
public:
    struct STarget
    {
        scene::IColladaMesh* Mesh; // grabbed; null when it could not be built
        f32 Weight;
    };

    // dynamic: process memory is asked for at each draw; otherwise it is
    // kept by the driver (which is then required) and blended at each
    // registration.
    CColladaMorphingMesh(const CColladaDatabase& db, SController& controller, bool dynamic,
                         video::IVideoDriver* driver);
    ~CColladaMorphingMesh() override;

    // Builds the base and target list; false without a base.
    bool instanciateMesh();
    void prepareMorphBuffers(bool dynamic, video::IVideoDriver* driver);
    // The blend of one buffer into its proxy's present memory.
    void morph(u32 buffer);

    u32 getMeshBufferCount() const override { return m_proxies.size(); }
    // Null for a base buffer that was left out.
    scene::IMeshBuffer* getMeshBuffer(u32 index) const override;
    scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    // The base's box; the blend never changes it.
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df&) override { }
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override { }
    E_TYPE getType() const override { return MORPHING; }
    u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 buffer) override;
    void releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer) override;

    // The base and the targets; animators write the weights.
    u32 getTargetCount() const { return m_targets.size(); }
    f32* getWeight(u32 entry) override { return entry < m_targets.size() ? &m_targets[entry].Weight : nullptr; }
    const SMorphData& getMorphData() const { return *m_morph; }

private:
    scene::IColladaMesh* base() const { return m_targets.empty() ? nullptr : m_targets[0].Mesh; }
    // 3 (positions and normals) when the buffer is lit and its base has
    // normals, else 1.
    u32 maskOf(u32 buffer) const;
    // Of entry for buffer: what it blends from, or nothing when it takes no part.
    const CFloatComponents& sourceOf(u32 entry, u32 buffer) const
    {
        return m_sources[entry * m_proxies.size() + buffer];
    }
    // The proxy of a base buffer; null for none, or for one whose vertex
    // range passes its vertices (logged).
    CMeshBufferProxy* proxyOf(scene::IMeshBuffer* buffer);
    void prepareSources();
    // The weight of each entry for this blend in m_weights: the base's
    // follows the method.
    void currentWeights();

    SMorphData* m_morph;
    core::array<STarget> m_targets;
    core::array<CMeshBufferProxy*> m_proxies;
    // Per entry and base buffer, entry-major.
    core::array<CFloatComponents> m_sources;
    core::array<f32> m_weights;
    core::aabbox3df m_noBox;
};

} // namespace collada
} // namespace engine
