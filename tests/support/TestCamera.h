#pragma once
// The engine's camera at position looking at target, its view built at
// once (x = view x up, y = x x view).

#include "scene/CCameraSceneNode.h"

namespace testsupport {

class TestCamera : public engine::scene::CCameraSceneNode
{
public:
    TestCamera(const engine::core::vector3df& position, const engine::core::vector3df& target,
               const engine::core::vector3df& up = engine::core::vector3df(0, 1, 0))
        : CCameraSceneNode(-1, position, target)
    {
        setUpVector(up);
        updateAbsolutePosition(false);
        OnRegisterSceneNode();
    }
};

} // namespace testsupport
