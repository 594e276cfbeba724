#pragma once
// Makes animators by type name, for scene files.

#include "IReferenceCounted.h"

namespace engine {
namespace scene {

class ISceneNode;
class ISceneNodeAnimator;

class ISceneNodeAnimatorFactory : public virtual IReferenceCounted
{
public:
    // A new animator added to target (when not null), with one reference
    // for the caller; null when this factory does not make the type.
    virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) = 0;

    virtual u32 getCreatableSceneNodeAnimatorTypeCount() const = 0;
    virtual s32 getCreateableSceneNodeAnimatorType(u32 index) const = 0;
    // Null for an index past the end or a type this factory does not make.
    virtual const c8* getCreateableSceneNodeAnimatorTypeName(u32 index) const = 0;
    virtual const c8* getCreateableSceneNodeAnimatorTypeNameOf(s32 type) const = 0;
};

} // namespace scene
} // namespace engine
