#pragma once
// A level object that plays named clips of one animation file with one
// animator, without blending: the world's animated scenes and attachable
// objects, the animated camera's carrier, the NPC icon, trigger objects and
// collectables.
//
// The animator is the file's own, on its own timeline, which the scene's
// animation pass moves. A chosen clip plays from its start; one that does
// not loop ends through the end callback, by default marking the object as
// not playing and forgetting the clip. Asking for the current clip again
// changes nothing, not even loop or speed. Without an animator (no
// animation file, or one without animations) animation calls do nothing.

#include "Game/World/LevelObject.h"
#include "collada/CColladaDatabase.h"

#include <string>

namespace engine {
namespace scene {
class ISceneNodeAnimator;
class ITimelineController;
} // namespace scene
} // namespace engine

class SimpleAnimatedWorldObject : public LevelObject
{
public:
    using AnimationCallback = void (*)(engine::scene::ITimelineController* timeline, void* userData);

    explicit SimpleAnimatedWorldObject(int kind);
    ~SimpleAnimatedWorldObject() override;

    using LevelObject::Load;
    // The model (an empty node when it cannot be built) and, as the node's
    // only animator, the animator of the animation file (none when the file
    // cannot be loaded; both logged). Model and animations may be one file.
    void Load(const char* modelFile, const char* animFile);
    void Update(int ms) override;

    // A clip name the file lacks is ignored with a warning.
    virtual void SetAnim(const char* name, bool loop, float speed);
    virtual void PlayCurAnimFromStart();
    // Milliseconds: the current clip's length and the position in it.
    virtual float GetAnimTotalTime();
    virtual float GetAnimCurrentTime();
    virtual void SetScale(float speed);
    virtual void SetAnimationCallback(AnimationCallback callback, bool loop);

    // The end callback SetAnim installs; null: the default.
    void SetEndCallback(AnimationCallback callback) { m_animCallback = callback; }
    // "" without a current clip.
    const char* GetCurrentAnimName() const;
    int GetCurrentAnim() const { return m_currentAnim; }
    bool IsPlaying() const { return m_isPlaying; }
    // Null without an animator.
    engine::scene::ITimelineController* GetTimeline() const;

    // The default end callback: a clip that does not loop has stopped.
    static void SimpleAnimationCallback(engine::scene::ITimelineController* timeline, void* userData);

protected:
    int m_currentAnim = -1;
    bool m_isPlaying = false;
    engine::scene::ISceneNodeAnimator* m_animator = nullptr;
    engine::collada::CColladaDatabase m_animDatabase;
    AnimationCallback m_animCallback = nullptr;

private:
    // The clip name last reported missing.
    std::string m_missingClip;
};
