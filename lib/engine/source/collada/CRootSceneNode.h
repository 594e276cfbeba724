#pragma once
// The root of every scene built from a file. Its UID is the file's absolute
// path. In animation mode 1 it animates and registers its subtree like any
// node; in mode 0 it first tests the scene's box against the view and
// animates and registers the subtree only when it is visible. A still scene
// defers animation to registration too, block by block.

#include "collada/CSceneNode.h"
#include "collada/CStillBlocks.h"
#include "collada/IRootSceneNode.h"

namespace engine {
namespace collada {

class CRootSceneNode : public IRootSceneNode, public CSceneNode
{
public:
    explicit CRootSceneNode(const CColladaDatabase& database);

    const c8* getUID() const override;
    void OnAnimate(u32 timeMs) override;
    void OnRegisterSceneNode() override;
    // Adds "Source": the file's path.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESCENE_NODE_TYPE(ESNT_COLLADA_ROOT); }

    // Marks the scene complete: the skinned meshes gathered so far are
    // attached to it, and any added later at once.
    void setConstructed();
    void addSkinnedMesh(scene::IColladaMesh* mesh) override;
    void setStill(f32 blockSize) override;
    bool isConstructed() const { return m_constructed; }
    s32 getAnimationMode() const { return m_animationMode; }
    void setAnimationMode(s32 mode) { m_animationMode = mode; }
    core::aabbox3df& getSceneBox() { return m_box; }

private:
    // The scene box through the absolute transformation.
    core::aabbox3df transformedSceneBox() const;
    void animateStill(u32 timeMs);
    void registerStill();

    bool m_constructed = false;
    s32 m_animationMode = 1;
    u32 m_lastAnimationTime = 0;
    core::aabbox3df m_box;
    // Positive once the scene is still.
    f32 m_stillBlockSize = 0.0f;
    CStillBlocks m_stillBlocks;
};

} // namespace collada
} // namespace engine
