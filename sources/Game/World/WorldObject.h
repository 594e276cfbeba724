#pragma once
// The transform of every placed thing of the world: position, rotation and
// scale.

#include "core/quaternion.h"
#include "core/vector3d.h"

class WorldObject
{
public:
    WorldObject() = default;
    virtual ~WorldObject() = default;

    const engine::core::vector3df& GetPosition() const { return m_position; }
    const engine::core::quaternion& GetRotation() const { return m_rotation; }
    const engine::core::vector3df& GetScale() const { return m_scale; }

protected:
    engine::core::vector3df m_position{ 0.0f, 0.0f, 0.0f };
    engine::core::quaternion m_rotation;
    engine::core::vector3df m_scale{ 1.0f, 1.0f, 1.0f };
    float m_reserved[3] = {};
};
