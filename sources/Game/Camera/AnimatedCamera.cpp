#include "Game/Camera/AnimatedCamera.h"

#include "Core/Logs.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"

AnimatedCamera::AnimatedCamera(engine::scene::ISceneManager* sceneManager, const char* file)
    : GenericCamera(sceneManager, nullptr), m_pivot(new SimpleAnimatedWorldObject(LevelObject::KIND_WORLD))
{
    m_pivot->Load(file, file);
    m_camera =
        static_cast<engine::scene::ICameraSceneNode*>(SceneNodeTraverseTools::FindSceneCamera(m_pivot->GetSceneNode()));
    if (!m_camera)
        Logs::errorf("the camera animation \"%s\" holds no camera", file ? file : "");
    sceneManager->getRootSceneNode()->addChild(m_pivot->GetSceneNode());
    SetNearValue(kNear);
    SetFarValue(kFar);
    if (m_camera) {
        m_camera->setNearValue(m_near);
        m_camera->setFarValue(m_far);
    }
}

AnimatedCamera::~AnimatedCamera()
{
    m_pivot->GetSceneNode()->remove();
    delete m_pivot;
}

void AnimatedCamera::SetSceneManager(engine::scene::ISceneManager* sceneManager)
{
    if (sceneManager)
        sceneManager->getRootSceneNode()->addChild(m_pivot->GetSceneNode());
}

void AnimatedCamera::UpdateProjectionMatrix()
{
    if (!m_camera)
        return;
    m_fov = m_camera->getFOV();
    // A plane change makes the node build a projection of its own: pass on
    // only real changes, so that a refused projection leaves the last one.
    if (m_camera->getNearValue() != m_near)
        m_camera->setNearValue(m_near);
    if (m_camera->getFarValue() != m_far)
        m_camera->setFarValue(m_far);
    m_camera->setUpVector(engine::core::vector3df(0.0f, 0.0f, 1.0f));
    // The field of view is animated: rebuild whether or not a parameter
    // changed.
    MarkProjectionDirty();
    GenericCamera::UpdateProjectionMatrix();
}

void AnimatedCamera::SetAnim(const char* name, bool loop)
{
    m_pivot->SetAnim(name, loop, 1.0f);
    m_pivot->PlayCurAnimFromStart();
}

bool AnimatedCamera::IsCameraAnimOver() const
{
    return !m_pivot->IsPlaying();
}
