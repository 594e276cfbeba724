/*
 * Keeps a counted reference to the followed node and, when drawn, copies that node's world
 * position and turns the camera before the base class renders.
 */
#include "scene/CCameraTargetTrackerSceneNode.h"

#include "scene/SceneNodeTracking.h"

namespace engine {
namespace scene {

CCameraTargetTrackerSceneNode::CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position,
                                                             ISceneNode* target)
    : CCameraSceneNode(id, position, core::vector3df(0, 0, 100)), m_targetNode(target)
{
    if (m_targetNode)
        m_targetNode->grab();
}

CCameraTargetTrackerSceneNode::~CCameraTargetTrackerSceneNode()
{
    if (m_targetNode)
        m_targetNode->drop();
    m_targetNode = nullptr;
}

void CCameraTargetTrackerSceneNode::render(void*)
{
    if (m_targetNode) {
        setTarget(m_targetNode->getAbsolutePosition());
        // setTarget has to come first, because the turn reads the point back through getTarget.
        turnTowards(*this, getTarget());
    }
    CCameraSceneNode::render(nullptr);
}

} // namespace scene
} // namespace engine
