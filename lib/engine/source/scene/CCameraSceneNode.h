#pragma once
// The engine's camera. The world is right-handed: the view's x axis is the
// view direction crossed with the up vector, and the projection puts
// positive eye-space z in front of the camera, depth 0 at the near plane
// and 1 at the far one. Only the active camera registers for drawing, but
// every visible camera refreshes its view and frustum each frame.

#include "scene/ICameraSceneNode.h"

namespace engine {
namespace scene {

class CCameraSceneNode : public ICameraSceneNode
{
public:
    CCameraSceneNode(s32 id, const core::vector3df& position = core::vector3df(),
                     const core::vector3df& lookat = core::vector3df(0, 0, 100));

    void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) override;
    const core::matrix4& getProjectionMatrix() const override;
    const core::matrix4& getViewMatrix() const override;
    bool OnEvent(const SEvent& event) override;

    void setTarget(const core::vector3df& position) override { m_target = position; }
    const core::vector3df& getTarget() const override { return m_target; }
    void setUpVector(const core::vector3df& position) override { m_upVector = position; }
    const core::vector3df& getUpVector() const override { return m_upVector; }

    f32 getNearValue() const override { return m_zNear; }
    f32 getFarValue() const override { return m_zFar; }
    f32 getAspectRatio() const override { return m_aspect; }
    f32 getFOV() const override { return m_fovy; }
    // Near equal to far, and an aspect of 0, are refused with a warning:
    // they give no projection.
    void setNearValue(f32 zNear) override;
    void setFarValue(f32 zFar) override;
    void setAspectRatio(f32 aspect) override;
    void setFOV(f32 fovy) override;

    const SViewFrustum* getViewFrustum() const override { return &m_viewArea; }
    void setInputReceiverEnabled(bool enabled) override { m_inputReceiverEnabled = enabled; }
    bool isInputReceiverEnabled() const override { return m_inputReceiverEnabled; }

    // Half the height of the orthogonal view volume in world units.
    virtual void setMAG(f32 magnification);
    virtual void recalculateProjectionMatrix();

    void OnRegisterSceneNode() override;
    // Hands projection and view to the driver.
    void render(void* data) override;
    const core::aabbox3df& getBoundingBox() const override { return m_viewArea.boundingBox; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA; }
    void onChangedSceneManager() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    // Planes and box from the view-projection of the last registration.
    void recalculateViewArea();

protected:
    // The view matrix from position, target and up; false (nothing changed)
    // when the target is the position, which gives no direction.
    bool recalculateViewMatrix();
    // The render target's width / height, 4/3 without a manager or driver.
    f32 aspectOfRenderTarget() const;
    bool acceptsDepthRange(f32 zNear, f32 zFar) const;

    core::vector3df m_target;
    core::vector3df m_upVector = core::vector3df(0, 1, 0);
    f32 m_fovy = core::PI / 2.5f;
    f32 m_aspect = 4.0f / 3.0f;
    f32 m_zNear = 1.0f;
    f32 m_zFar = 3000.0f;
    SViewFrustum m_viewArea;
    bool m_inputReceiverEnabled = true;
};

} // namespace scene
} // namespace engine
