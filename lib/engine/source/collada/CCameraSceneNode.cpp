#include "collada/CCameraSceneNode.h"

#include "collada/CSceneNode.h"

#include <cmath>

namespace engine {
namespace collada {

namespace {

const f64 DEGREES_TO_RADIANS = 0.017453292;

} // namespace

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& database, SCamera& camera)
    : scene::CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100)), IObject(database),
      m_record(&camera)
{
    setId(camera.id.c_str());
    setUpVectorFromFile();
    if (camera.orthographic) {
        m_orthogonal = true;
        setAspectRatio(camera.aspectRatio);
        setMAG(camera.fovOrMagnification / camera.aspectRatio);
        return;
    }
    // The file gives the horizontal field of view; the camera takes the
    // vertical one.
    const f64 halfHorizontal = camera.fovOrMagnification * DEGREES_TO_RADIANS * 0.5;
    setFOV(f32(2.0 * std::atan(std::tan(halfHorizontal) / camera.aspectRatio)));
}

CCameraSceneNode::~CCameraSceneNode()
{
    releaseTarget();
}

void CCameraSceneNode::setUpVectorFromFile()
{
    const SCollada* root = getDatabase().getRoot();
    switch (root ? root->upAxis : -1) {
    case SCollada::X_UP:
        setUpVector(core::vector3df(1, 0, 0));
        break;
    case SCollada::Y_UP:
        setUpVector(core::vector3df(0, 1, 0));
        break;
    case SCollada::Z_UP:
        setUpVector(core::vector3df(0, 0, 1));
        break;
    default:
        break;
    }
}

scene::ESCENE_NODE_TYPE CCameraSceneNode::getType() const
{
    return scene::ESCENE_NODE_TYPE(ESNT_COLLADA_CAMERA);
}

void CCameraSceneNode::setTargetNode(scene::ISceneNode* node)
{
    if (node)
        node->grab();
    releaseTarget();
    m_targetNode = node;
    // An ancestor already outlives the camera below it; a reference would
    // only keep both alive through each other.
    m_targetHeld = node && !isSelfOrAncestor(node);
    if (node && !m_targetHeld)
        node->drop();
}

void CCameraSceneNode::releaseTarget()
{
    if (m_targetNode && m_targetHeld)
        m_targetNode->drop();
    m_targetNode = nullptr;
}

// With a target node the camera looks at it; without one it looks down its
// own -z axis.
void CCameraSceneNode::OnRegisterSceneNode()
{
    if (isVisible()) {
        if (m_targetNode) {
            m_target = m_targetNode->getAbsolutePosition();
        } else {
            getAbsoluteTransformation().transformVect(m_target, core::vector3df(0, 0, -100));
        }
    }
    scene::CCameraSceneNode::OnRegisterSceneNode();
}

} // namespace collada
} // namespace engine
