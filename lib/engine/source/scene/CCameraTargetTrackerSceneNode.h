#pragma once
// A camera that follows a node: in the camera pass it takes the target's
// world position as its look-at point (used from the next frame's view) and
// turns itself to face it, so that its children point where it looks.

#include "scene/CCameraSceneNode.h"

namespace engine {
namespace scene {

class CCameraTargetTrackerSceneNode : public CCameraSceneNode
{
public:
    // Grabs target (may be null) for the camera's lifetime.
    CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position, ISceneNode* target);
    ~CCameraTargetTrackerSceneNode() override;

    void render(void* data) override;
    ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA_TRACKER; }
    const ISceneNode* getTargetNode() const override { return m_targetNode; }
    ISceneNode* getTargetNode() override { return m_targetNode; }

private:
    ISceneNode* m_targetNode;
};

} // namespace scene
} // namespace engine
