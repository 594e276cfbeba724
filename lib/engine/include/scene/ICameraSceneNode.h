#pragma once
// A camera: where it looks from and to, its up direction, its projection,
// the view frustum culling tests against, and input for its animators.

#include "IEventReceiver.h"
#include "scene/ISceneNode.h"
#include "scene/SViewFrustum.h"

namespace engine {
namespace scene {

class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
    using ISceneNode::ISceneNode;

    // Stores the matrix as the projection; no screen orientation is applied.
    virtual void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal = false) = 0;
    virtual const core::matrix4& getProjectionMatrix() const = 0;
    // Columns 0, 1 and 2 of the 3x3 (elements i, 4 + i, 8 + i) are the
    // view's x, y and z axes in world space.
    virtual const core::matrix4& getViewMatrix() const = 0;

    // Gives the event to the node's animators that take events, in order;
    // true when one took it. False while input is switched off.
    bool OnEvent(const SEvent& event) override = 0;

    // The point looked at, in world space; takes effect at the next
    // registration.
    virtual void setTarget(const core::vector3df& position) = 0;
    virtual const core::vector3df& getTarget() const = 0;
    virtual const ISceneNode* getTargetNode() const { return nullptr; }
    virtual ISceneNode* getTargetNode() { return nullptr; }
    virtual void setUpVector(const core::vector3df& position) = 0;
    virtual const core::vector3df& getUpVector() const = 0;

    virtual f32 getNearValue() const = 0;
    virtual f32 getFarValue() const = 0;
    virtual f32 getAspectRatio() const = 0;
    // Vertical field of view in radians (the magnification when orthogonal).
    virtual f32 getFOV() const = 0;
    // Each recomputes the projection at once.
    virtual void setNearValue(f32 zNear) = 0;
    virtual void setFarValue(f32 zFar) = 0;
    virtual void setAspectRatio(f32 aspect) = 0;
    virtual void setFOV(f32 fovy) = 0;

    virtual const SViewFrustum* getViewFrustum() const = 0;

    virtual void setInputReceiverEnabled(bool enabled) = 0;
    virtual bool isInputReceiverEnabled() const = 0;

    virtual bool isOrthogonal() const { return m_orthogonal; }

protected:
    // Set by setProjectionMatrix, and by derived cameras before they set
    // their projection.
    bool m_orthogonal = false;
};

} // namespace scene
} // namespace engine
