#pragma once
// A level object whose animations come from one animation file, mixed by
// one animator blender from three animator sets over that file: the
// current clip, the previous clip while a cross-fade runs, and a "static"
// clip laid over both. The skater, its board, the NPCs and the NPC effect
// derive from it.
//
// Weights, recomputed by every UpdateWeight: current = mix x (1 - fade),
// previous = fade, static = (1 - mix) x (1 - fade), where mix is the share
// of the current clip against the static one (1 without a static clip)
// and fade falls linearly from 1 to 0 over the blend time of a SetAnim,
// during which the previous clip holds the pose it had at the switch.
// Leaving clip 0 never cross-fades. The loop flag of a set's clip reaches
// its timeline only through SetAnimationCallback, which derived classes
// implement.
//
// A replay participant: each frame it records 36 bytes, three
// little-endian records {int32 clip, int32 time in ms, float32 weight} for
// the current, previous and static set in that order.
//
// Without an animator (the animation file could not be loaded) animation
// calls do nothing and the slice records zeros.

#include "Game/Replay/IReplayable.h"
#include "Game/World/LevelObject.h"

#include <string>

namespace engine {
namespace collada {
class CAnimationSet;
class CSceneNodeAnimatorBlender;
class CSceneNodeAnimatorSet;
} // namespace collada
namespace scene {
class ITimelineController;
}
} // namespace engine

class AnimatedWorldObject : public LevelObject, public IReplayable
{
public:
    // The blender's animators, in its order.
    enum Slot
    {
        CURRENT = 0,
        PREVIOUS = 1,
        STATIC = 2,
        SLOT_COUNT = 3
    };
    static constexpr int kSliceSize = 36;

    explicit AnimatedWorldObject(int kind);
    ~AnimatedWorldObject() override;

    using LevelObject::Load;
    // The model (an empty node when it cannot be built) and, as the node's
    // only animator, the blender of three sets over the animation file (none
    // when the file cannot be loaded; both logged).
    void Load(const char* modelFile, const char* animFile);
    // LevelObject's update, then UpdateWeight.
    void Update(int ms) override;
    // One step of the cross-fade and the weights it gives.
    virtual void UpdateWeight(int ms);

    int CalculateReplaySize() const override { return kSliceSize; }
    void UpdateRecordReplay(BufferStream& out) const override;
    // A slice naming a clip the file lacks or holding a weight outside
    // [0, 1] is refused (logged once) and nothing changes.
    void UpdatePlaybackReplay(BufferStream& in) override;

    // Plays the clip from its start; a cross-fade of blendMs from the
    // clip that was current when it was one above 0. The current clip asked
    // again changes nothing; a clip name the file lacks is ignored with a
    // warning.
    virtual void SetAnim(const char* name, bool loop, int blendMs, float speed);
    virtual void PlayCurAnimFromStart();
    // Lays the clip over the current one, half and half, looping at the
    // current clip's speed.
    virtual void SetStaticAnim(const char* name);
    // The static clip's share.
    virtual void SetStaticAnimWeight(float weight);
    virtual void PlayStaticAnimFromStart();
    virtual void StopStaticAnim();
    // Milliseconds: the current clip's length and the position in it.
    virtual float GetAnimTotalTime();
    virtual float GetAnimCurrentTime();
    // Sets the set timeline's loop flag and end callback; nothing here.
    virtual void SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop);

    // "" without a current clip.
    const char* GetCurrentAnimName() const;
    bool IsLooping() const;
    int GetCurrentAnim() const { return m_currentAnim; }
    // The blender's weight of the slot; 0 without an animator.
    float GetWeight(Slot slot) const;
    // Null without an animator.
    engine::collada::CSceneNodeAnimatorSet* GetAnimatorSet(Slot slot) const;
    // Null for a null set.
    static engine::scene::ITimelineController* GetTimeline(engine::collada::CSceneNodeAnimatorSet* set);

protected:
    engine::scene::ITimelineController* Timeline(Slot slot) const { return GetTimeline(GetAnimatorSet(slot)); }
    // What SetAnimationCallback does in derived classes: the set's timeline
    // loops as asked and calls `callback` with this object at its end.
    void InstallCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop,
                         void (*callback)(engine::scene::ITimelineController*, void*));
    void SetWeight(Slot slot, float weight);

    int m_currentAnim = -1;
    engine::collada::CAnimationSet* m_animationSet = nullptr;
    engine::collada::CSceneNodeAnimatorBlender* m_blender = nullptr;
    // Each holding one reference.
    engine::collada::CSceneNodeAnimatorSet* m_currentAnimSet = nullptr;
    engine::collada::CSceneNodeAnimatorSet* m_previousAnimSet = nullptr;
    engine::collada::CSceneNodeAnimatorSet* m_staticAnimSet = nullptr;
    // Per slot, only the previous one used: the cross-fade's time left (-1
    // for none) and length in ms, and the time its clip is held at.
    float m_blendTimeLeft[SLOT_COUNT] = { -1.0f, -1.0f, -1.0f };
    float m_blendTime[SLOT_COUNT] = {};
    int m_blendAnimTime[SLOT_COUNT] = {};
    float m_staticMix = 1.0f;

private:
    void ReleaseAnimation();

    // The clip name last reported missing.
    std::string m_missingClip;
    bool m_badSliceLogged = false;
};
