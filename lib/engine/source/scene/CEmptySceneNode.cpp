/*
 * Constructs and copies a node that carries a box; both clone overloads go through copyUnder and
 * differ in the parent and manager they pass.
 */
#include "scene/CEmptySceneNode.h"

namespace engine {
namespace scene {

CEmptySceneNode::CEmptySceneNode(s32 id) : ISceneNode(id) { }

CEmptySceneNode::CEmptySceneNode(ISceneNode* parent, ISceneManager* manager, s32 id) : ISceneNode(parent, manager, id)
{
}

CEmptySceneNode* CEmptySceneNode::copyUnder(ISceneNode* parent, ISceneManager* manager)
{
    CEmptySceneNode* copy = new CEmptySceneNode(parent, manager, m_id);
    copy->setAutomaticCulling(EAC_OFF);
    copy->cloneMembers(this);
    copy->m_box = m_box;
    return copy;
}

ISceneNode* CEmptySceneNode::clone()
{
    return copyUnder(nullptr, nullptr);
}

ISceneNode* CEmptySceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    CEmptySceneNode* copy = copyUnder(newParent ? newParent : m_parent, newManager ? newManager : m_sceneManager);
    // A parent holds the copy, so the creation reference is released; without one, that reference
    // stays with the caller.
    if (copy->getParent())
        copy->drop();
    return copy;
}

} // namespace scene
} // namespace engine
