#pragma once
// Makes the node kinds of this engine by name: "empty", "camera", "light",
// "billboard" and "particleSystem", through the scene manager's creation
// operations.

#include "scene/ISceneNodeFactory.h"

namespace engine {
namespace scene {

class ISceneManager;

class CDefaultSceneNodeFactory : public ISceneNodeFactory
{
public:
    // Does not grab the manager, which owns the factory.
    explicit CDefaultSceneNodeFactory(ISceneManager* manager) : m_manager(manager) { }

    ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = nullptr) override;
    ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) override;
    u32 getCreatableSceneNodeTypeCount() const override;
    ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const override;
    const c8* getCreateableSceneNodeTypeName(u32 index) const override;
    const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const override;

private:
    ISceneManager* m_manager;
};

} // namespace scene
} // namespace engine
