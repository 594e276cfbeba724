/*
 * Keeps a camera's projection and view matrices in its view frustum and hands them to the driver.
 * The setters refuse values that would make the projection divide by zero and otherwise rebuild it
 * at once. The view matrix and the frustum planes are rebuilt from position, target and up vector
 * whenever the visible camera is registered, and only the active camera is then queued for
 * render(). m_fovy serves both projections: an angle in radians for the perspective one, half the
 * view height for the orthogonal one.
 */
#include "scene/CCameraSceneNode.h"

#include "io/IAttributes.h"
#include "os/Printer.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeAnimator.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace engine {
namespace scene {

namespace {

// A zero vector comes back as zero, which callers test for to detect a missing direction.
core::vector3df normalizedOrZero(core::vector3df v)
{
    if (v.getLength() != 0.0f)
        v.normalize();
    return v;
}

// Moves an up vector off the view direction: the component in which the
// view direction is smallest grows by 0.5 (x for the usual up (0, 1, 0)
// looking straight up). The view direction has at most 1/sqrt(3) along
// that axis, so the result leaves the view line for an up vector on it and
// for the zero vector alike.
core::vector3df nudgedOffAxis(core::vector3df up, const core::vector3df& view)
{
    const f32 x = std::fabs(view.X), y = std::fabs(view.Y), z = std::fabs(view.Z);
    if (x <= y && x <= z)
        up.X += 0.5f;
    else if (y <= z)
        up.Y += 0.5f;
    else
        up.Z += 0.5f;
    return up;
}

video::IVideoDriver* driverOf(ISceneManager* manager)
{
    return manager ? manager->getVideoDriver() : nullptr;
}

} // namespace

CCameraSceneNode::CCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat)
    : ICameraSceneNode(id, position), m_target(lookat)
{
    // Only the projection is built here; the view matrix first follows in OnRegisterSceneNode().
    recalculateProjectionMatrix();
}

// The given matrix lasts until the next recalculateProjectionMatrix(), which any accepted setter
// call triggers and which overwrites it. The orthogonal flag stays and decides which projection is
// built then.
void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
    m_orthogonal = isOrthogonal;
    m_viewArea.matrices[SViewFrustum::EM_PROJECTION] = projection;
}

const core::matrix4& CCameraSceneNode::getProjectionMatrix() const
{
    return m_viewArea.matrices[SViewFrustum::EM_PROJECTION];
}

const core::matrix4& CCameraSceneNode::getViewMatrix() const
{
    return m_viewArea.matrices[SViewFrustum::EM_VIEW];
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
    if (!m_inputReceiverEnabled)
        return false;
    // The first enabled animator that handles the event ends the search, so later ones do not see
    // it.
    for (ISceneNodeAnimator* animator : getAnimators())
        if (animator && animator->isEventReceiverEnabled() && animator->OnEvent(event))
            return true;
    return false;
}

// Both projections divide by the difference of the planes. Only equality is refused; the order of
// the two is not checked.
bool CCameraSceneNode::acceptsDepthRange(f32 zNear, f32 zFar) const
{
    if (zNear != zFar)
        return true;
    os::Printer::log("Camera near and far planes must differ; the change was refused", getName(), ELL_WARNING);
    return false;
}

void CCameraSceneNode::setNearValue(f32 zNear)
{
    if (!acceptsDepthRange(zNear, m_zFar))
        return;
    m_zNear = zNear;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zFar)
{
    if (!acceptsDepthRange(m_zNear, zFar))
        return;
    m_zFar = zFar;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
    // The aspect ratio is a divisor in both projections.
    if (aspect == 0.0f) {
        os::Printer::log("Camera aspect ratio 0 was refused", getName(), ELL_WARNING);
        return;
    }
    m_aspect = aspect;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
    // Outside (0, pi) the perspective divides by zero or turns inside out.
    if (!(fovy > 0.0f && fovy < core::PI)) {
        os::Printer::log("Camera field of view outside (0, pi) was refused", getName(), ELL_WARNING);
        return;
    }
    m_fovy = fovy;
    recalculateProjectionMatrix();
}

// Writes the same member as setFOV(), so it is meant for a camera in orthogonal mode; in
// perspective mode the value would be taken as an angle.
void CCameraSceneNode::setMAG(f32 magnification)
{
    // The orthogonal view is 2 x magnification high: it must have a size.
    if (!(magnification > 0.0f && std::isfinite(magnification))) {
        os::Printer::log("Camera magnification that is not a positive size was refused", getName(), ELL_WARNING);
        return;
    }
    m_fovy = magnification;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::recalculateProjectionMatrix()
{
    core::matrix4& projection = m_viewArea.matrices[SViewFrustum::EM_PROJECTION];
    f32* m = projection.pointer(); // clears the identity flag
    for (u32 i = 0; i < 16; ++i)
        m[i] = 0.0f;
    // Depth maps to 0 at the near plane and 1 at the far plane. With magnification 5 and aspect 2
    // the view is 20 by 10, so the scales are 0.1 and 0.2; with planes 1 and 101, m[10] is 0.01
    // and m[14] is -0.01, which takes 1 to 0 and 101 to 1.
    if (isOrthogonal()) {
        const f32 width = 2.0f * m_fovy * m_aspect;
        const f32 height = 2.0f * m_fovy;
        m[0] = 2.0f / width;
        m[5] = 2.0f / height;
        m[10] = 1.0f / (m_zFar - m_zNear);
        m[14] = m_zNear / (m_zNear - m_zFar);
        m[15] = 1.0f;
    } else {
        const f64 h = 1.0 / std::tan(f64(m_fovy) * 0.5);
        m[0] = f32(h / f64(m_aspect));
        m[5] = f32(h);
        m[10] = m_zFar / (m_zFar - m_zNear);
        // Puts the view depth into w for the perspective divide; m[15] stays 0. With planes 1 and
        // 101, depth 101 gives 1.01 x 101 - 1.01 = 101, and divided by w = 101 that is 1.
        m[11] = 1.0f;
        m[14] = -m_zNear * m_zFar / (m_zFar - m_zNear);
    }
    // The driver adjusts the matrix in place for the screen orientation. As all 16 elements were
    // rebuilt above, the adjustment does not add up over repeated calls.
    if (video::IVideoDriver* driver = driverOf(getSceneManager()))
        driver->Orientation3DProjectionTransform(m, driver->getOrientation3D());
    m_viewArea.setTransformState(video::ETS_PROJECTION);
}

// Returns false, with the old matrix untouched, when the target lies on the camera's position and
// there is no direction to look in.
bool CCameraSceneNode::recalculateViewMatrix()
{
    const core::vector3df position = getAbsolutePosition();
    const core::vector3df z = normalizedOrZero(m_target - position);
    if (z.getLength() == 0.0f)
        return false;
    core::vector3df up = normalizedOrZero(m_upVector);
    // An up vector that is zero or along the view line would give a zero cross product and no x
    // axis. The nudge changes only the local copy, not m_upVector.
    if (up.getLength() == 0.0f || std::fabs(std::fabs(up.dotProduct(z)) - 1.0f) <= 1e-6f)
        up = nudgedOffAxis(up, z);
    // For z (0, 0, 1) and up (0, 1, 0) this gives x (-1, 0, 0) and y (0, 1, 0). y needs no
    // normalizing, as x and z are perpendicular unit vectors.
    const core::vector3df x = normalizedOrZero(z.crossProduct(up));
    const core::vector3df y = x.crossProduct(z);

    core::matrix4& view = m_viewArea.matrices[SViewFrustum::EM_VIEW];
    f32* m = view.pointer();
    m[0] = x.X, m[4] = x.Y, m[8] = x.Z;
    m[1] = y.X, m[5] = y.Y, m[9] = y.Z;
    m[2] = z.X, m[6] = z.Y, m[10] = z.Z;
    m[3] = m[7] = m[11] = 0.0f;
    // The translation takes the camera's position to the origin. From (0, 0, -10) looking along
    // +z, m[14] is 10, so the world origin lies 10 ahead.
    m[12] = -x.dotProduct(position);
    m[13] = -y.dotProduct(position);
    m[14] = -z.dotProduct(position);
    m[15] = 1.0f;
    if (video::IVideoDriver* driver = driverOf(getSceneManager()))
        driver->Orientation3DViewTransform(m, driver->getOrientation3D());
    return true;
}

void CCameraSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    // A camera on its own target keeps the view and frustum it had rather
    // than planes of NaN that would cull everything.
    if (recalculateViewMatrix()) {
        m_viewArea.setTransformState(video::ETS_VIEW);
        recalculateViewArea();
    }
    // Every visible camera updates its matrices above, but only the active one is queued, so the
    // others do not overwrite the driver's transforms.
    ISceneManager* manager = getSceneManager();
    if (manager && manager->getActiveCamera() == this)
        manager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_CAMERA, nullptr, NODE_OWN_RENDERING_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

void CCameraSceneNode::render(void*)
{
    video::IVideoDriver* driver = driverOf(getSceneManager());
    if (!driver)
        return;
    driver->setTransform(video::ETS_PROJECTION, m_viewArea.matrices[SViewFrustum::EM_PROJECTION]);
    driver->setTransform(video::ETS_VIEW, m_viewArea.matrices[SViewFrustum::EM_VIEW]);
}

void CCameraSceneNode::recalculateViewArea()
{
    m_viewArea.recalculatePlanesAndBox(getAbsolutePosition());
}

// Falls back to 4:3 when there is no driver or the target has no area, so the result is positive
// and can be used as a divisor.
f32 CCameraSceneNode::aspectOfRenderTarget() const
{
    if (video::IVideoDriver* driver = driverOf(getSceneManager())) {
        const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
        if (size.Width > 0 && size.Height > 0)
            return f32(size.Width) / f32(size.Height);
    }
    return 4.0f / 3.0f;
}

// Replaces any aspect set by setAspectRatio() with that of the new manager's render target.
void CCameraSceneNode::onChangedSceneManager()
{
    m_aspect = aspectOfRenderTarget();
    recalculateProjectionMatrix();
    recalculateViewArea();
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addVector3d("Target", m_target);
    out->addVector3d("UpVector", m_upVector);
    // In orthogonal mode this is the magnification. The mode itself is not written here, so the
    // reading camera must already be in the same one.
    out->addFloat("Fovy", m_fovy);
    out->addFloat("Aspect", m_aspect);
    out->addFloat("ZNear", m_zNear);
    out->addFloat("ZFar", m_zFar);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    ISceneNode::deserializeAttributes(in, options);
    m_target = in->getAttributeAsVector3d("Target");
    m_upVector = in->getAttributeAsVector3d("UpVector");
    // Checked as the setters check it; a missing value keeps the current one.
    if (!in->existsAttribute("Fovy"))
        os::Printer::log("Camera attributes without Fovy: the field of view is kept", getName(), ELL_WARNING);
    else if (isOrthogonal())
        setMAG(in->getAttributeAsFloat("Fovy"));
    else
        setFOV(in->getAttributeAsFloat("Fovy"));
    // The stored aspect belonged to another screen.
    m_aspect = aspectOfRenderTarget();
    const f32 zNear = in->getAttributeAsFloat("ZNear");
    const f32 zFar = in->getAttributeAsFloat("ZFar");
    // The pair is checked and stored together, because one at a time could refuse a valid change:
    // with far at 10, going to near 10 and far 100 would fail at the first step.
    if (acceptsDepthRange(zNear, zFar)) {
        m_zNear = zNear;
        m_zFar = zFar;
    }
    // Needed even after setFOV() or setMAG(), which rebuilt the matrix before the new aspect and
    // planes were stored.
    recalculateProjectionMatrix();
    recalculateViewArea();
}

} // namespace scene
} // namespace engine
