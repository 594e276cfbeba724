#pragma once
// Makes scene nodes by type code or type name, for scene files and for
// addSceneNode.

#include "IReferenceCounted.h"
#include "scene/ESceneNodeTypes.h"

namespace engine {
namespace scene {

class ISceneNode;

class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
    // The new node is attached under parent (the root when null) and
    // borrowed by the caller; null when this factory does not make the type.
    virtual ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = nullptr) = 0;
    virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) = 0;

    virtual u32 getCreatableSceneNodeTypeCount() const = 0;
    virtual ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const = 0;
    // Null for an index past the end or a type this factory does not make.
    virtual const c8* getCreateableSceneNodeTypeName(u32 index) const = 0;
    virtual const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const = 0;
};

} // namespace scene
} // namespace engine
