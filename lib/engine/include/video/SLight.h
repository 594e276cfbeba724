#pragma once
// A dynamic light as the driver receives it.

#include "EngineTypes.h"
#include "core/CMatrix4.h"
#include "core/vector3d.h"
#include "video/SColorf.h"

namespace engine {
namespace video {

enum E_LIGHT_TYPE : s32
{
    ELT_POINT = 0,
    ELT_SPOT,
    ELT_DIRECTIONAL,
    ELT_AMBIENT
};

// "Point", "Spot", "Directional", "Ambient", then null.
extern const c8* const LightTypeNames[];

struct SLight
{
    SLight() : SLight(SColorf(1.0f, 1.0f, 1.0f, 1.0f), 100.0f) { }
    SLight(const SColorf& color, f32 radius)
        : DiffuseColor(color),
          SpecularColor(0.3f + 0.7f * color.r, 0.3f + 0.7f * color.g, 0.3f + 0.7f * color.b, 0.3f + 0.7f * color.a),
          Radius(radius)
    {
    }

    SColorf AmbientColor = SColorf(0.0f, 0.0f, 0.0f, 1.0f);
    SColorf DiffuseColor;
    SColorf SpecularColor;
    core::vector3df Attenuation = core::vector3df(1.0f, 0.0f, 0.0f); // constant, linear, quadratic
    f32 Radius;
    f32 OuterCone = 45.0f; // degrees
    f32 InnerCone = 0.0f;
    f32 Falloff = 2.0f;
    core::matrix4 Transform; // the owner's absolute transform at the last update
    core::vector3df Position = core::vector3df(0.0f, 0.0f, 0.0f);
    core::vector3df Direction = core::vector3df(0.0f, 0.0f, 1.0f);
    E_LIGHT_TYPE Type = ELT_POINT;
    bool CastShadows = true;
};

} // namespace video
} // namespace engine
