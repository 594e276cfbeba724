/*
 * Keeps a light record in step with the node's absolute transform and submits it to the video
 * driver. Registration recalculates the record and the box, then queues a visible node for the
 * light pass, where render hands the record over. Render itself recalculates nothing, so a later
 * move of the node needs another doLightRecalc before it shows in the record.
 */
#include "scene/CLightSceneNode.h"

#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

namespace engine {
namespace scene {

namespace {

// Reads the key only when the store has it, so older files keep the value.
void readIfPresent(io::IAttributes* in, const c8* key, f32& value)
{
    if (in->existsAttribute(key))
        value = in->getAttributeAsFloat(key);
}

} // namespace

CLightSceneNode::CLightSceneNode(s32 id, const core::vector3df& position, const video::SColorf& color, f32 radius)
    : ILightSceneNode(id, position), m_lightData(color, radius)
{
    doLightRecalc();
}

void CLightSceneNode::doLightRecalc()
{
    m_lightData.Transform = getAbsoluteTransformation();
    const video::E_LIGHT_TYPE type = m_lightData.Type;
    if (type == video::ELT_SPOT || type == video::ELT_DIRECTIONAL) {
        // The light points along the node's local z axis. Normalizing removes the node's scale: a
        // scale of 2 turns the axis into (0, 0, 2), which comes back to length 1.
        core::vector3df direction(0.0f, 0.0f, 1.0f);
        m_absoluteTransform.rotateVect(direction);
        m_lightData.Direction = direction.normalize();
    }
    // An ambient light matches neither branch, so its box and culling mode stay as they were.
    if (type == video::ELT_POINT || type == video::ELT_SPOT) {
        // The half extent grows with the square of the radius: radius 10 gives 50, a box from -50
        // to 50 on each axis.
        const f32 extent = m_lightData.Radius * m_lightData.Radius * 0.5f;
        m_box = core::aabbox3df(-extent, -extent, -extent, extent, extent, extent);
        setAutomaticCulling(EAC_BOX);
        m_lightData.Position = getAbsolutePosition();
    } else if (type == video::ELT_DIRECTIONAL) {
        // A directional light has no place, so its box is just the origin. Culling has to be off,
        // or a view away from that point could drop the light.
        m_box = core::aabbox3df(core::vector3df());
        setAutomaticCulling(EAC_OFF);
    }
}

void CLightSceneNode::OnRegisterSceneNode()
{
    // Comes before registering so that the box and culling mode are current, and outside the
    // visibility test so that a hidden light's record is refreshed too.
    doLightRecalc();
    if (isVisible() && m_sceneManager)
        m_sceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_LIGHT, nullptr,
                                                 NODE_OWN_RENDERING_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::render(void* data)
{
    (void)data;
    video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    // The lowest bit switches the debug shape on; the light is submitted either way.
    if (m_debugDataVisible & 1)
        drawDebugShape(driver);
    driver->addDynamicLight(m_lightData);
}

void CLightSceneNode::drawDebugShape(video::IVideoDriver* driver)
{
    driver->setTransform(video::ETS_WORLD, m_absoluteTransform);
    video::SMaterial material;
    // Unlit, so that the shape does not depend on the lights in the scene.
    material.setFlag(video::EMF_LIGHTING, false);
    driver->setMaterial(material);
    const video::SColor color = m_lightData.DiffuseColor.toSColor(); // clamped: lights may be brighter than 1
    switch (m_lightData.Type) {
    case video::ELT_POINT:
    case video::ELT_SPOT:
        driver->draw3DBox(m_box, color);
        break;
    case video::ELT_DIRECTIONAL:
        driver->draw3DLine(core::vector3df(), m_lightData.Direction * m_lightData.Radius, color);
        break;
    default:
        break;
    }
}

ISceneNode* CLightSceneNode::clone()
{
    CLightSceneNode* copy = new CLightSceneNode(m_id, m_position, m_lightData.DiffuseColor, m_lightData.Radius);
    copy->cloneMembers(this);
    // The constructor took over just the diffuse colour and radius. Copying the whole record
    // brings the type, cones, attenuation and other colours along, and replaces what the
    // constructor had calculated.
    copy->m_lightData = m_lightData;
    copy->m_box = m_box;
    return copy;
}

ISceneNode* CLightSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    (void)newParent;
    (void)newManager;
    return clone();
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addColorf("AmbientColor", m_lightData.AmbientColor);
    out->addColorf("DiffuseColor", m_lightData.DiffuseColor);
    out->addColorf("SpecularColor", m_lightData.SpecularColor);
    out->addVector3d("Attenuation", m_lightData.Attenuation);
    out->addFloat("Radius", m_lightData.Radius);
    out->addFloat("OuterCone", m_lightData.OuterCone);
    out->addFloat("InnerCone", m_lightData.InnerCone);
    out->addFloat("Falloff", m_lightData.Falloff);
    out->addBool("CastShadows", m_lightData.CastShadows);
    out->addEnum("LightType", m_lightData.Type, video::LightTypeNames);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    m_lightData.AmbientColor = in->getAttributeAsColorf("AmbientColor");
    m_lightData.DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
    m_lightData.SpecularColor = in->getAttributeAsColorf("SpecularColor");
    // Attenuation, cones and falloff keep their present values when the key is absent, while the
    // colours, radius and shadow flag are assigned without that test.
    if (in->existsAttribute("Attenuation"))
        m_lightData.Attenuation = in->getAttributeAsVector3d("Attenuation");
    readIfPresent(in, "OuterCone", m_lightData.OuterCone);
    readIfPresent(in, "InnerCone", m_lightData.InnerCone);
    readIfPresent(in, "Falloff", m_lightData.Falloff);
    m_lightData.Radius = in->getAttributeAsFloat("Radius");
    m_lightData.CastShadows = in->getAttributeAsBool("CastShadows");
    const s32 type = in->getAttributeAsEnumeration("LightType", video::LightTypeNames);
    // The number is kept signed and checked before the cast, so a result outside the range, such
    // as a negative one, leaves the present type in place.
    if (type >= video::ELT_POINT && type <= video::ELT_AMBIENT)
        m_lightData.Type = video::E_LIGHT_TYPE(type);
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace engine
