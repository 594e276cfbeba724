#pragma once
// A node that draws nothing: it groups its children under one transform.

#include "scene/ISceneNode.h"

namespace engine {
namespace scene {

class CEmptySceneNode : public ISceneNode
{
public:
    explicit CEmptySceneNode(s32 id);
    CEmptySceneNode(ISceneNode* parent, ISceneManager* manager, s32 id);

    void render(void* data) override { (void)data; }
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_EMPTY; }

    // An unattached copy without a manager (copies of whole trees).
    ISceneNode* clone() override;
    // A copy under newParent (this node's parent when null) in newManager
    // (this node's manager when null). With a parent the parent holds the
    // only reference; without one the caller owns it.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

private:
    CEmptySceneNode* copyUnder(ISceneNode* parent, ISceneManager* manager);

    core::aabbox3df m_box;
};

} // namespace scene
} // namespace engine
