#pragma once
// The game's wrapper over one engine camera node. It owns the projection
// parameters (near and far planes, field of view, viewport, orthographic
// switch) and builds the projection itself, with the quarter turn of the
// landscape presentation folded in: the framebuffer is 320x480 and shown
// turned, so the field of view is measured across the framebuffer's short
// side, which is the screen's vertical. The screen's size and orientation
// are those of the scene manager's driver.
//
// Whoever changes a projection parameter marks the projection out of date;
// UpdateProjectionMatrix rebuilds it then, once. A parameter set that gives
// no projection (a field of view outside (0, pi), an empty viewport, equal
// planes) is refused with a logged error and the node keeps the projection
// it had. The node belongs to the scene graph, not to the camera.

#include "core/rect.h"
#include "core/vector3d.h"

namespace engine {
namespace core {
template <class T>
class CMatrix4;
}
namespace scene {
class ICameraSceneNode;
class ISceneManager;
} // namespace scene
} // namespace engine

class GenericCamera
{
public:
    // Width of 35 mm film: focal length and field of view convert through it.
    static constexpr float FILM_SIZE = 35.0f;
    // m_dirtyFlags bits.
    static constexpr unsigned kViewDirty = 1;
    static constexpr unsigned kProjectionDirty = 2;

    static float FocalLengthFromFov(float fov) noexcept;
    static float FovFromFocalLength(float focalLength) noexcept;
    // A field of view the projection can be built from: inside (0, pi),
    // and not so narrow (under 1e-4) that the projection overflows.
    static bool IsUsableFov(float fov) noexcept;

    // Creates its node under the manager's root at (0, 0, 0) looking at
    // (0, 0, 100); the viewport is the manager's driver's screen.
    explicit GenericCamera(engine::scene::ISceneManager* sceneManager);
    // Wraps a node that exists, or none yet: a derived camera finds its own
    // (the wrapper's node calls then do nothing).
    GenericCamera(engine::scene::ISceneManager* sceneManager, engine::scene::ICameraSceneNode* node);
    virtual ~GenericCamera() = default;
    GenericCamera(const GenericCamera&) = delete;
    GenericCamera& operator=(const GenericCamera&) = delete;

    // Moves the node under the new manager's root; the camera keeps the
    // manager it was made with.
    virtual void SetSceneManager(engine::scene::ISceneManager* sceneManager);
    // The node refreshes its transformation, from which it builds its view.
    void UpdateViewMatrix();
    // Rebuilds the projection when it is out of date; nothing otherwise.
    virtual void UpdateProjectionMatrix();
    // The screen turned: the next UpdateProjectionMatrix turns the picture
    // the new way.
    void OnOrientationChanged() { m_dirtyFlags |= kProjectionDirty; }

    engine::scene::ICameraSceneNode* GetCamera() const { return m_camera; }
    engine::scene::ISceneManager* GetSceneManager() const { return m_sceneManager; }

    void SetNearValue(float zNear);
    void SetFarValue(float zFar);
    void SetFOV(float fov);
    void SetViewport(const engine::core::rect<int>& viewport);
    void SetOrthogonal(bool orthogonal);
    void SetOrthoSize(float width, float height);

    float GetNearValue() const { return m_near; }
    float GetFarValue() const { return m_far; }
    float GetFOV() const { return m_fov; }
    float GetFocalLength() const { return m_focalLength; }
    const engine::core::rect<int>& GetViewport() const { return m_viewport; }
    bool IsOrthogonal() const { return m_isOrthogonal; }
    bool IsProjectionDirty() const { return (m_dirtyFlags & kProjectionDirty) != 0; }

protected:
    void MarkProjectionDirty() { m_dirtyFlags |= kProjectionDirty; }

    engine::scene::ISceneManager* m_sceneManager;
    engine::scene::ICameraSceneNode* m_camera;
    // Kept by subclasses: the free camera's position, the replayed up vector.
    engine::core::vector3df m_nodePosition;
    engine::core::vector3df m_nodeUpVector;
    float m_orthoHeight;
    float m_orthoWidth;
    float m_near = 0.1f;
    float m_far = 10000.0f;
    // Radians. The stored default gives no picture: users set their own.
    float m_fov = 60.0f;
    // FILM_SIZE / (2 tan(m_fov / 2)), kept by the chase camera.
    float m_focalLength = 0.0f;
    engine::core::rect<int> m_viewport;
    bool m_isOrthogonal = false;
    unsigned m_dirtyFlags = kViewDirty | kProjectionDirty;

private:
    // Why the parameters give no projection, or null when they do.
    const char* ProblemWithProjection() const;
    void BuildProjection(engine::core::CMatrix4<float>& projection) const;
};
