#pragma once
// A dynamic light: each frame it derives the light's world position,
// direction and culling box from its absolute transform, registers in the
// light pass, and hands its record to the driver when that pass is drawn.

#include "scene/ILightSceneNode.h"

namespace engine {
namespace video {
class IVideoDriver;
}
namespace scene {

class CLightSceneNode : public ILightSceneNode
{
public:
    CLightSceneNode(s32 id, const core::vector3df& position, const video::SColorf& color, f32 radius);

    void setLightData(const video::SLight& light) override { m_lightData = light; }
    const video::SLight& getLightData() const override { return m_lightData; }
    video::SLight& getLightData() override { return m_lightData; }

    void OnRegisterSceneNode() override;
    void render(void* data) override;
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_LIGHT; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    // An unattached copy owned by the caller.
    ISceneNode* clone() override;
    // The arguments are ignored: the copy is returned unattached.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

    // Refreshes the record's transform, position, direction, the box and
    // the culling mode from the absolute transform and the light type.
    void doLightRecalc();

private:
    void drawDebugShape(video::IVideoDriver* driver);

    video::SLight m_lightData;
    core::aabbox3df m_box;
};

} // namespace scene
} // namespace engine
