#pragma once
// The camera of the world's cut scenes: the camera inside an animation file
// ("./ANIM_CAMERA.bdae"), carried by a pivot object that plays the file's
// clips and hangs under the scene root. Playing a clip moves the camera;
// the projection follows the camera's animated field of view, rebuilt on
// every UpdateProjectionMatrix, with the wrapper's near (200) and far
// (50000) planes and the landscape turn.
//
// A file without a camera is logged: the camera then has no node and its
// projection and plane calls do nothing.

#include "Game/Camera/GenericCamera.h"

class SimpleAnimatedWorldObject;

class AnimatedCamera : public GenericCamera
{
public:
    static constexpr float kNear = 200.0f;
    static constexpr float kFar = 50000.0f;

    AnimatedCamera(engine::scene::ISceneManager* sceneManager, const char* file);
    ~AnimatedCamera() override;

    // The pivot moves under that manager's root (the camera keeps the manager
    // it was made with).
    void SetSceneManager(engine::scene::ISceneManager* sceneManager) override;
    void UpdateProjectionMatrix() override;

    // Plays the clip from its start, also when it is the one playing.
    void SetAnim(const char* name, bool loop);
    // No clip started yet, or a clip that does not loop reached its end.
    bool IsCameraAnimOver() const;

    SimpleAnimatedWorldObject* GetPivot() const { return m_pivot; }

private:
    SimpleAnimatedWorldObject* m_pivot;
};
