#pragma once
// A chase-camera target whose every answer is a field the test sets. It
// starts as a skater standing on flat ground, facing +Y with no tilt (the
// orientation of an unturned skater is (0, 0, 180)).

#include "Game/Camera/ChaseTargetState.h"
#include "Game/Camera/ITargetable.h"

namespace testsupport {

class TestTarget : public ITargetable
{
public:
    TestTarget() { setGrounded(true); }

    // Ray 0 and the two board rays touch, or none does.
    void setGrounded(bool grounded)
    {
        const float fraction = grounded ? 0.05f : 1.0f;
        state.ground.rayFraction0 = state.ground.rayFraction4 = state.ground.rayFraction5 = fraction;
    }

    engine::core::vector3df GetTargetPosition() const override { return position; }
    engine::core::vector3df GetTargetDirection() const override { return direction; }
    engine::core::vector3df GetTargetVelocity() const override { return velocity; }
    engine::core::vector3df GetTargetOrientation() const override { return orientation; }
    engine::scene::ISceneNode* GetTargetSceneNode() const override { return node; }
    engine::core::vector3df GetFront() const override { return front; }
    engine::core::vector3df GetRight() const override { return right; }
    engine::core::vector3df GetOffset() const override { return offset; }
    void ResetOffset() override { offset = engine::core::vector3df(); }
    void SetOffset(const engine::core::vector3df& value) override { offset = value; }
    ITargetable* _GetTarget() const override { return target; }
    void _SetTarget(ITargetable* value) override { target = value; }
    float GetSpeed() const override { return speed; }
    int _GetType() const override { return -1; }
    const ChaseTargetState& GetChaseState() const override { return state; }

    engine::core::vector3df position;
    engine::core::vector3df direction;
    engine::core::vector3df velocity;
    engine::core::vector3df orientation{ 0.0f, 0.0f, 180.0f };
    engine::core::vector3df front{ 0.0f, 1.0f, 0.0f };
    engine::core::vector3df right{ 1.0f, 0.0f, 0.0f };
    engine::core::vector3df offset;
    engine::scene::ISceneNode* node = nullptr;
    ITargetable* target = nullptr;
    float speed = 0.0f;
    ChaseTargetState state;
};

} // namespace testsupport
