/*
 * Builds the projection matrix of a scene camera node from near and far planes, a viewport, and
 * either a field of view or an orthographic size. The setters only store their value and mark the
 * projection dirty; the work waits for UpdateProjectionMatrix. That call checks the values, builds
 * the matrix, adds the landscape turn and hands the result to the node. Values that fail the check
 * are logged and the node keeps its previous matrix. Two static functions convert between field of
 * view and focal length on one common film size.
 */
#include "Game/Camera/GenericCamera.h"

#include "Core/Logs.h"
#include "core/CMatrix4.h"
#include "core/engineMath.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <cassert>
#include <cmath>

namespace {

// Single precision, as the turn has always been built.
constexpr float kNarrowestFov = 1e-4f;

// Without a driver the rectangle is empty, and a perspective projection is refused until
// SetViewport supplies a real one.
engine::core::rect<int> ScreenViewport(engine::scene::ISceneManager* sceneManager)
{
    const engine::video::IVideoDriver* driver = sceneManager ? sceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return engine::core::rect<int>();
    const engine::core::dimension2d<int>& size = driver->getScreenSize();
    return engine::core::rect<int>(0, 0, size.Width, size.Height);
}

// +90 degrees about the view axis for orientation 1, -90 for any other.
engine::core::matrix4 LandscapeTurn(engine::scene::ISceneManager* sceneManager)
{
    const engine::video::IVideoDriver* driver = sceneManager->getVideoDriver();
    const bool positive = driver && driver->getOrthoOrientation() == engine::video::EOO_90;
    engine::core::matrix4 turn;
    turn.setRotationRadians(
        engine::core::vector3df(0.0f, 0.0f, positive ? engine::core::HALF_PI : -engine::core::HALF_PI));
    return turn;
}

bool IsPositiveSize(float value)
{
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

// Half the film over the tangent of half the angle: 90 degrees gives half of FILM_SIZE, and a
// wider view a shorter length.
float GenericCamera::FocalLengthFromFov(float fov) noexcept
{
    return FILM_SIZE / (2.0f * std::tan(fov * 0.5f));
}

float GenericCamera::FovFromFocalLength(float focalLength) noexcept
{
    return 2.0f * std::atan(FILM_SIZE / (2.0f * focalLength));
}

// NaN fails both comparisons and is refused too. The lower bound keeps the tangent of the half
// angle away from zero, by which the conversions divide.
bool GenericCamera::IsUsableFov(float fov) noexcept
{
    return fov >= kNarrowestFov && fov < engine::core::PI;
}

GenericCamera::GenericCamera(engine::scene::ISceneManager* sceneManager)
    : GenericCamera(sceneManager,
                    sceneManager->addCameraSceneNode(nullptr, engine::core::vector3df(0.0f, 0.0f, 0.0f),
                                                     engine::core::vector3df(0.0f, 0.0f, 100.0f), -1))
{
}

GenericCamera::GenericCamera(engine::scene::ISceneManager* sceneManager, engine::scene::ICameraSceneNode* node)
    : m_sceneManager(sceneManager), m_camera(node), m_viewport(ScreenViewport(sceneManager))
{
    assert(sceneManager && "a camera needs its scene manager");
    // The orthographic volume covers the viewport unless told otherwise.
    m_orthoWidth = static_cast<float>(m_viewport.getWidth());
    m_orthoHeight = static_cast<float>(m_viewport.getHeight());
}

void GenericCamera::SetSceneManager(engine::scene::ISceneManager* sceneManager)
{
    if (!sceneManager || !m_camera)
        return;
    sceneManager->getRootSceneNode()->addChild(m_camera);
    // A node joining another manager rebuilds its own projection from the
    // engine's defaults; ours has to replace it again.
    MarkProjectionDirty();
}

void GenericCamera::UpdateViewMatrix()
{
    if (m_camera)
        m_camera->updateAbsolutePosition(false);
}

void GenericCamera::UpdateProjectionMatrix()
{
    if (!IsProjectionDirty() || !m_camera)
        return;
    // Cleared before the check, so bad values are logged once and not on every call; the next
    // setter call brings a new attempt.
    m_dirtyFlags &= ~kProjectionDirty;
    if (const char* problem = ProblemWithProjection()) {
        Logs::errorf("camera projection refused: %s; the previous one stays", problem);
        return;
    }
    // The matrix starts without defined contents; BuildProjection clears all sixteen entries
    // first.
    engine::core::matrix4 projection(engine::core::matrix4::EM4CONST_NOTHING);
    BuildProjection(projection);
    m_camera->setProjectionMatrix(projection * LandscapeTurn(m_sceneManager), m_isOrthogonal);
}

// Returns the reason for a refusal, or null. The field of view and the viewport are checked only
// for a perspective projection, as the orthographic one does not use them.
const char* GenericCamera::ProblemWithProjection() const
{
    // Equal planes would make BuildProjection divide by zero.
    if (!std::isfinite(m_near) || !std::isfinite(m_far) || m_near == m_far)
        return "the near and far planes are equal or not finite";
    if (m_isOrthogonal)
        return IsPositiveSize(m_orthoWidth) && IsPositiveSize(m_orthoHeight) ? nullptr
                                                                             : "the orthographic volume has no size";
    if (!IsUsableFov(m_fov))
        return "the field of view is not inside (0, pi) or too narrow";
    if (m_viewport.getWidth() <= 0 || m_viewport.getHeight() <= 0)
        return "the viewport is empty";
    return nullptr;
}

// Expects values that ProblemWithProjection has passed, since it divides by sizes, by the depth
// range and by tangents without checking them.
void GenericCamera::BuildProjection(engine::core::matrix4& p) const
{
    for (unsigned i = 0; i < 16; ++i)
        p[i] = 0.0f;
    if (m_isOrthogonal) {
        p[0] = 2.0f / m_orthoWidth;
        p[5] = 2.0f / m_orthoHeight;
        // With the offset in p[14], depth runs from 0 at the near plane to 1 at the far one.
        p[10] = 1.0f / (m_far - m_near);
        p[14] = m_near / (m_near - m_far);
        p[15] = 1.0f;
        return;
    }
    // The field of view spans the framebuffer's width; the engine's
    // left-handed projection wants the vertical one.
    const float w = static_cast<float>(m_viewport.getWidth());
    const float h = static_cast<float>(m_viewport.getHeight());
    // Comes down to h / w times the tangent of half the field of view. For 320 by 480 and 90
    // degrees t is 1.5, so yScale is about 0.67 and xScale 1.
    const float t = ((h * h / w) * 0.5f) / ((h * 0.5f) / std::tan(m_fov * 0.5f));
    const float fovy = 2.0f * std::atan(t);
    const float yScale = 1.0f / std::tan(fovy * 0.5f);
    const float xScale = yScale / (w / h);
    p[0] = xScale;
    p[5] = yScale;
    p[10] = m_far / (m_far - m_near);
    // Puts the view depth into w, so the division by w makes distant things smaller and maps near
    // to 0 and far to 1.
    p[11] = 1.0f;
    p[14] = -(m_near * m_far) / (m_far - m_near);
}

void GenericCamera::SetNearValue(float zNear)
{
    m_near = zNear;
    MarkProjectionDirty();
}

void GenericCamera::SetFarValue(float zFar)
{
    m_far = zFar;
    MarkProjectionDirty();
}

// Takes any value; an unusable one is refused later, when the projection is rebuilt.
void GenericCamera::SetFOV(float fov)
{
    m_fov = fov;
    MarkProjectionDirty();
}

// The orthographic size does not follow: it keeps the constructor's viewport size until
// SetOrthoSize changes it.
void GenericCamera::SetViewport(const engine::core::rect<int>& viewport)
{
    m_viewport = viewport;
    MarkProjectionDirty();
}

void GenericCamera::SetOrthogonal(bool orthogonal)
{
    m_isOrthogonal = orthogonal;
    MarkProjectionDirty();
}

void GenericCamera::SetOrthoSize(float width, float height)
{
    m_orthoWidth = width;
    m_orthoHeight = height;
    MarkProjectionDirty();
}
