#pragma once
// The mesh of a skin controller: a source geometry (or morph) deformed by a
// skeleton of ordinary scene nodes, found by their scope ids below the node
// the mesh is attached to (its scene root). Each vertex follows up to 255
// weighted influences, packed in the file as a count per vertex and (joint,
// weight) index pairs. Right before a buffer is drawn its vertices are
// skinned into world space in process memory behind a proxy of the source
// buffer. Joint matrices are computed once per animation step:
// J x B x S, the joint's world matrix after its inverse bind matrix after
// the bind shape.
//
// Influence data that does not agree with the joints, weights and source
// is refused when the mesh is built (logged): the mesh then has no source
// and draws nothing. A joint whose node is not found (or a mesh not yet
// attached) counts as a joint at the identity; a vertex without weight
// goes through the bind shape and the attach node's transform.
//
// Skin and modular meshes are in engine::scene, their helpers in
// engine::collada. CColladaSkinnedMesh.cpp holds construction, the check of
// the influences and the prepare, draw and release protocol;
// CColladaSkinnedMesh_Skinning.cpp the joint matrices, the box and the
// skinning of one buffer.

#include "CFloatComponents.h"
#include "core/array.h"
#include "scene/IColladaSkinnedMesh.h"

namespace engine {
namespace collada {
class CMeshBufferProxy;
class IRootSceneNode;
} // namespace collada
namespace scene {

class ISceneNode;

class CColladaSkinnedMesh : public IColladaSkinnedMesh
{
public:
    // skeletons is accepted and not used. dynamic: process memory is asked
    // for at each draw; otherwise it is kept by the driver (then required).
    CColladaSkinnedMesh(const collada::CColladaDatabase& db, collada::SController& controller,
                        res::vector<collada::String>* skeletons, collada::IRootSceneNode* root, bool dynamic,
                        video::IVideoDriver* driver);
    ~CColladaSkinnedMesh() override;

    // Builds the source and checks the influences against it; false when
    // there is none.
    bool instanciateMesh(collada::IRootSceneNode* root);
    void prepareSkinBuffers(bool dynamic, video::IVideoDriver* driver);
    // Joints are searched below node from now on.
    void attach(ISceneNode* node);
    void prepareSkeletonMtxPtrCache() const;
    void prepareSkeletonMtxCache() const;
    // The skeleton's world box: the joints' positions, or their boxes.
    void computeBoundingBox() const;

    u32 getMeshBufferCount() const override { return m_buffers.size(); }
    IMeshBuffer* getMeshBuffer(u32 index) const override;
    const core::aabbox3df& getBoundingBox() const override;
    E_TYPE getType() const override { return SKINNED; }
    void onAnimate(u32 timeMs) override;
    u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 buffer) override;
    void releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer) override;
    void skin(u32 buffer) override;
    void setIsSkinningEnabled(bool enable) override;
    using IColladaSkinnedMesh::getMeshBuffer;

    IColladaMesh* getSource() const { return m_source; }
    const collada::SSkinData& getSkinData() const { return *m_skin; }
    const core::matrix4& getBindShapeMatrix() const { return m_bindShape; }
    bool isBindShapeIdentity() const { return m_bindShapeIdentity; }

private:
    struct SBuffer
    {
        collada::CMeshBufferProxy* Proxy; // null for a source buffer left out
        u32 FirstInfluence; // the buffer's first vertex's first pair
        collada::CFloatComponents Source;
    };

    // Why the influences do not agree with the joints, the weights and the
    // source's vertices, or null.
    const c8* findInfluenceFault() const;
    // How many vertices the influence counts must cover: past every
    // buffer's range, and its start.
    u32 sourceVertexEnd() const;
    void pointProxiesAtSource();
    void clearProxies();

    collada::SSkinData* m_skin;
    core::matrix4 m_bindShape;
    bool m_bindShapeIdentity;
    IColladaMesh* m_source = nullptr;
    ISceneNode* m_attach = nullptr;
    core::array<SBuffer> m_buffers;
    // Per joint its node's world matrix (null when not found) and J x B x S,
    // sixteen floats.
    mutable core::array<const core::matrix4*> m_jointNodes;
    mutable core::array<f32> m_jointMatrices;
    // Where a vertex without weight goes: the attach node's world matrix
    // after the bind shape.
    mutable core::matrix4 m_unweighted;
    mutable core::aabbox3df m_box;
    mutable bool m_skeletonDirty = true;
    // The skeleton moved since the box was computed (skinning a buffer
    // brings the matrices up to date, not the box).
    mutable bool m_boxDirty = true;
    mutable bool m_jointPointersDirty = true;
    bool m_sourceReleasePending = false;
};

} // namespace scene
} // namespace engine
