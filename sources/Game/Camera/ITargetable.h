#pragma once
// What a chase camera follows. Angles are degrees: the orientation's x and y
// are the tilt and z the heading.

#include "core/vector3d.h"

struct ChaseTargetState;

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

class ITargetable
{
public:
    virtual ~ITargetable() = default;

    virtual engine::core::vector3df GetTargetPosition() const = 0;
    virtual engine::core::vector3df GetTargetDirection() const = 0;
    virtual engine::core::vector3df GetTargetVelocity() const = 0;
    virtual engine::core::vector3df GetTargetOrientation() const = 0;
    virtual engine::scene::ISceneNode* GetTargetSceneNode() const = 0;
    // Unit vectors of the target's facing and of its right-hand side.
    virtual engine::core::vector3df GetFront() const = 0;
    virtual engine::core::vector3df GetRight() const = 0;
    virtual engine::core::vector3df GetOffset() const = 0;
    virtual void ResetOffset() = 0;
    virtual void SetOffset(const engine::core::vector3df& offset) = 0;
    // The object this one targets in turn, or null.
    virtual ITargetable* _GetTarget() const = 0;
    virtual void _SetTarget(ITargetable* target) = 0;
    virtual float GetSpeed() const = 0;
    virtual int _GetType() const = 0;

    // What the chase camera reads beyond the operations above.
    virtual const ChaseTargetState& GetChaseState() const = 0;
};
