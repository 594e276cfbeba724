/*
 * Builds an engine light from a scene-file light record. lightDataOf first fills in defaults, then
 * the record's type decides which of them its colour and parameters replace; the constructor
 * installs the result over the placeholder colour and radius given to the base class.
 */
#include "collada/CLightSceneNode.h"

namespace engine {
namespace collada {

CLightSceneNode::CLightSceneNode(const CColladaDatabase& database, SLight& light)
    : scene::CLightSceneNode(-1, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 100.0f), IObject(database),
      m_record(&light)
{
    setId(light.id.c_str());
    setLightData(lightDataOf(light));
    // Comes after setLightData so that the recalculation works on the record's values.
    doLightRecalc();
}

// A light without parameters keeps the engine defaults for attenuation,
// cone and falloff.
video::SLight CLightSceneNode::lightDataOf(const SLight& light)
{
    video::SLight data;
    data.AmbientColor = video::SColorf(0, 0, 0, 1);
    data.DiffuseColor = video::SColorf(1, 1, 1, 1);
    data.Attenuation = core::vector3df(1, 0, 0);
    data.Radius = 100.0f;
    data.OuterCone = 45.0f;
    data.InnerCone = 0.0f;
    data.Falloff = 2.0f;
    data.CastShadows = true;
    data.Type = video::ELT_POINT;
    // Brings the colour to the engine's scale: a component of 128 at intensity 1 becomes about
    // 0.5, and at intensity 2 about 1.0. Nothing is clamped, and the fourth component is scaled
    // too.
    const f32 k = light.intensity / 255.0f;
    const video::SColorf color(light.color[0] * k, light.color[1] * k, light.color[2] * k, light.color[3] * k);
    // Set ahead of the switch, so it holds for each type except ambient, which clears it again.
    data.SpecularColor = color;
    const SLightParameters* parameters = light.parameters.get();
    switch (light.type) {
    case SLight::AMBIENT:
        data.Type = video::ELT_AMBIENT;
        data.AmbientColor = color;
        data.DiffuseColor = video::SColorf(0, 0, 0, 0);
        data.SpecularColor = video::SColorf(0, 0, 0, 0);
        break;
    case SLight::POINT:
    case SLight::SPOT:
        data.Type = light.type == SLight::SPOT ? video::ELT_SPOT : video::ELT_POINT;
        data.DiffuseColor = color;
        if (parameters) {
            data.Attenuation =
                core::vector3df(parameters->attenuation[0], parameters->attenuation[1], parameters->attenuation[2]);
            // Only the outer cone and falloff come from the record; the inner cone stays 0.
            if (light.type == SLight::SPOT) {
                data.OuterCone = parameters->outerCone;
                data.Falloff = parameters->falloff;
            }
        }
        break;
    // Parameters are not read here, so attenuation stays at (1, 0, 0).
    case SLight::DIRECTIONAL:
        data.Type = video::ELT_DIRECTIONAL;
        data.DiffuseColor = color;
        break;
    // An unknown type stays a point light with white diffuse; only its specular colour follows the
    // record.
    default:
        break;
    }
    return data;
}

} // namespace collada
} // namespace engine
