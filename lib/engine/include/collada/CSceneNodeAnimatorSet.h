#pragma once
// An animator over a compiled animation set: one target per channel of the
// set, playing one library of the set at a time on its own timeline (the
// library's clips, or its first animation's key range), with that library's
// events. Each frame every bound channel takes the library's rest value for
// it, when there is one, and then its animation, when there is one.
// Switching library changes the table row read, the clips and the events,
// never the binding: all libraries share the channels.

#include "collada/ISceneNodeAnimator.h"
#include "core/array.h"

namespace engine {
namespace collada {

class CAnimationSet;

class CSceneNodeAnimatorSet : public ISceneNodeAnimator
{
public:
    // The set is compiled; the animator holds a reference to it and plays
    // library 0.
    explicit CSceneNodeAnimatorSet(CAnimationSet* set);
    ~CSceneNodeAnimatorSet() override;

    void animateNode(scene::ISceneNode* node, u32 timeMs) override;
    void computeAnimationValues(u32 timeMs) override;
    void applyAnimationValues(u32 timeMs) override;

    const SChannel* getAnimationTrack(s32 i) override;
    IAnimationTrackEx* getAnimationTrackEx(s32 i) override;
    using ISceneNodeAnimator::setTarget;
    void setTarget(s32 i, void* target) override;
    const c8* getBindURI(s32 i) override;
    s32 getTargetCount() override { return s32(Targets.size()); }
    s32 getTargetSize(s32 i) override;
    s32 getTargetsSize() override;

    // Plays library i from clip 0 (or over its first animation's key
    // range), with its length and events. An index outside the libraries is
    // refused with a warning.
    void setCurrentAnimation(s32 i);

    // Held by one reference.
    CAnimationSet* AnimationSet;
    // One per channel of the set at construction; null until bound.
    core::array<void*> Targets;
    core::array<s32> Hints;
    // The first table entry of the current library.
    s32 TableRow = 0;
    s32 CurrentAnimation = 0;

private:
    template <class Write>
    void evaluate(u32 timeMs, Write write);
};

} // namespace collada
} // namespace engine
