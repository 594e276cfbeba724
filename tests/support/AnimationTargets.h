#pragma once
// One target of every kind an animation track writes (a vector, a rotation,
// a float, a scene node, a light colour, a material, a texture slot), and
// value buffers, chosen by channel type as the animators bind them.

#include "core/quaternion.h"
#include "core/vector3d.h"
#include "scene/CEmptySceneNode.h"
#include "video/SColorf.h"
#include "video/SMaterial.h"

#include <cstring>

namespace testsupport {

struct AnimationTargets
{
    enum Kind
    {
        VECTOR,
        ROTATION,
        FLOAT,
        NODE,
        LIGHT_COLOR,
        MATERIAL,
        SLOT
    };

    static Kind kindOf(engine::s32 type)
    {
        if (type == 5 || type == 9)
            return ROTATION;
        if (type == 15)
            return SLOT;
        if (type == 16)
            return LIGHT_COLOR;
        if (type == 20)
            return NODE;
        if ((type >= 21 && type <= 26) || (type >= 47 && type <= 61) || type >= 257)
            return MATERIAL;
        if (type == 14 || (type >= 28 && type <= 46 && type != 33 && type != 39))
            return FLOAT;
        return VECTOR;
    }

    // What the apply forms of the type's track write into.
    void* target(engine::s32 type)
    {
        switch (kindOf(type)) {
        case ROTATION:
            return &rotation;
        case SLOT:
            return &slot;
        case LIGHT_COLOR:
            return &light;
        case NODE:
            return node;
        case MATERIAL:
            return &material;
        case FLOAT:
            return &weight;
        default:
            return &vector;
        }
    }
    // What the get forms write into: a value buffer, or for transparency
    // (whose value is a whole material) a material.
    void* value(engine::s32 type) { return type == 26 ? static_cast<void*>(&valueMaterial) : buffer; }

    AnimationTargets() { std::memset(buffer, 0, sizeof buffer); }
    ~AnimationTargets() { node->drop(); }
    AnimationTargets(const AnimationTargets&) = delete;
    AnimationTargets& operator=(const AnimationTargets&) = delete;

    engine::core::vector3df vector;
    engine::core::quaternion rotation;
    engine::f32 weight = 0.0f;
    engine::scene::CEmptySceneNode* node = new engine::scene::CEmptySceneNode(-1);
    engine::video::SColorf light;
    engine::video::SMaterial material;
    engine::s32 slot = 0;
    engine::video::SMaterial valueMaterial;
    alignas(16) engine::u8 buffer[32];
};

} // namespace testsupport
