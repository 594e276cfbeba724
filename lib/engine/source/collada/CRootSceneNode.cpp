#include "collada/CRootSceneNode.h"

#include "CColladaSkinnedMesh.h"

#include "collada/CResFile.h"
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"

namespace engine {
namespace collada {

CRootSceneNode::CRootSceneNode(const CColladaDatabase& database)
    : IRootSceneNode(database), CSceneNode(database, nullptr)
{
}

const c8* CRootSceneNode::getUID() const
{
    const CResFile* resource = CSceneNode::getDatabase().getResFile();
    return resource ? resource->getPath().c_str() : nullptr;
}

namespace {

void attach(scene::IColladaMesh* mesh, scene::ISceneNode* node)
{
    if (auto* skin = dynamic_cast<scene::CColladaSkinnedMesh*>(mesh))
        skin->attach(node);
}

} // namespace

void CRootSceneNode::setConstructed()
{
    for (scene::IColladaMesh* mesh : SkinnedMeshes)
        attach(mesh, this);
    m_constructed = true;
}

void CRootSceneNode::addSkinnedMesh(scene::IColladaMesh* mesh)
{
    IRootSceneNode::addSkinnedMesh(mesh);
    if (m_constructed)
        attach(mesh, this);
}

void CRootSceneNode::setStill(f32 blockSize)
{
    m_stillBlockSize = blockSize > 0.0f ? blockSize : 0.0f;
    // One whole pass places every node, for the blocks' boxes and for good:
    // the nodes above the blocks are not animated again.
    CSceneNode::OnAnimate(m_lastAnimationTime);
    m_stillBlocks.build(*this, m_stillBlockSize);
}

void CRootSceneNode::OnAnimate(u32 timeMs)
{
    if (m_stillBlockSize > 0.0f) {
        animateStill(timeMs);
        return;
    }
    if (m_animationMode == 1)
        CSceneNode::OnAnimate(timeMs);
    else
        updateAbsolutePosition(false);
    m_lastAnimationTime = timeMs;
}

// A still scene that moved after all, or whose children changed, is
// animated whole and grouped again.
void CRootSceneNode::animateStill(u32 timeMs)
{
    m_lastAnimationTime = timeMs;
    if (!isVisible())
        return;
    updateAbsolutePosition(false);
    if ((getStateFlags() & scene::ESNS_ABSOLUTE_CHANGED) || !m_stillBlocks.holds(*this)) {
        CSceneNode::OnAnimate(timeMs);
        m_stillBlocks.build(*this, m_stillBlockSize);
    }
}

// Mode 0 defers animation to registration, and skips both for a scene
// whose box is out of view.
void CRootSceneNode::OnRegisterSceneNode()
{
    if (m_stillBlockSize > 0.0f) {
        registerStill();
        return;
    }
    if (m_animationMode != 0) {
        CSceneNode::OnRegisterSceneNode();
        return;
    }
    scene::ISceneManager* manager = getSceneManager();
    if (manager && manager->isCulled(transformedSceneBox(), scene::EAC_FRUSTUM_BOX))
        return;
    CSceneNode::OnAnimate(m_lastAnimationTime);
    CSceneNode::OnRegisterSceneNode();
}

// Children changed since the last animation step: the blocks wait for the
// next one, and meanwhile the scene is walked whole.
void CRootSceneNode::registerStill()
{
    scene::ISceneManager* manager = getSceneManager();
    if (!isVisible() || !manager)
        return;
    if (m_stillBlocks.holds(*this)) {
        m_stillBlocks.animateAndRegister(*manager, m_lastAnimationTime);
        return;
    }
    CSceneNode::OnAnimate(m_lastAnimationTime);
    CSceneNode::OnRegisterSceneNode();
}

core::aabbox3df CRootSceneNode::transformedSceneBox() const
{
    core::aabbox3df box = m_box;
    getAbsoluteTransformation().transformBoxEx(box);
    return box;
}

void CRootSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    CSceneNode::serializeAttributes(out, options);
    out->addString("Source", getUID());
}

} // namespace collada
} // namespace engine
