#pragma once
// Mixes animators that animate the same channels (typically animator sets
// over one animation set playing different animations) into one value per
// target, each with a weight: the cross-fade of the game's animated
// objects. The blender is what a node runs and binds; its animators write
// into value slots of the blender's buffer instead, and each frame the
// blender mixes the slots of every target into it through the stateless
// track of the target's kind.
//
// Layout (compile): target after target, one slot of the target's value
// size per animator in animator order; each target's slots start on an
// 8-byte boundary so that every value kind lies aligned. The first
// animator defines the targets; an animator without a compatible target
// for one (or whose target's values are of another size) leaves its slot at
// zero, which mixes in with its weight.
//
// Lifecycle: add the animators, compile, set the weights (all 0 after
// compile), attach to a node. Nothing is evaluated while NeedsCompile is
// set. Evaluation allocates nothing; an animator whose weight is 0 is not
// evaluated at all, so its timeline stands still and its events wait.

#include "collada/ISceneNodeAnimator.h"
#include "core/array.h"

#include <memory>

namespace engine {
namespace collada {

namespace animation_track {
class CBlendPlan;
}

class CSceneNodeAnimatorBlender : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorBlender();
    ~CSceneNodeAnimatorBlender() override;

    void animateNode(scene::ISceneNode* node, u32 timeMs) override;
    void computeAnimationValues(u32 timeMs) override;
    void applyAnimationValues(u32 timeMs) override;
    // What the first animator answers (nothing without one).
    u32 getLength() const override;
    const SChannel* getAnimationTrack(s32 i) override;
    IAnimationTrackEx* getAnimationTrackEx(s32 i) override;
    using ISceneNodeAnimator::setTarget;
    void setTarget(s32 i, void* target) override;
    const c8* getBindURI(s32 i) override;
    s32 getBindType(s32 i) override;
    s32 getTargetCount() override;
    s32 getTargetSize(s32 i) override;
    s32 getTargetsSize() override;

    // Appends the animator with a reference and asks for a compile.
    void addAnimator(ISceneNodeAnimator* animator);
    // Lays out the slots in buffer, or in the blender's own Buffer when
    // null or too small (logged), points the animators at them, zeroes the
    // weights and binds the blender when it is attached already.
    virtual void compile(core::array<u8>* buffer);
    // The bytes the slots take.
    u32 getSlotBytes();

    bool NeedsCompile = false;
    // Each held by one reference.
    core::array<ISceneNodeAnimator*> Animators;
    // One per animator, written by the owner; each evaluation scales them
    // to sum 1 (all 0: the first becomes 1).
    core::array<f32> Weights;
    core::array<u8> Buffer;
    // Per target, its first slot.
    core::array<u8*> Values;
    // Per target, where the mix goes; null until bound.
    core::array<void*> Targets;

private:
    ISceneNodeAnimator* first() const { return Animators.empty() ? nullptr : Animators[0]; }
    void normalizeWeights();
    // Evaluates the animators of a weight other than 0 into their slots and
    // normalises the weights; false while the blender cannot be evaluated.
    bool computeAnimators(u32 timeMs);
    // Mixes every bound target: rotations and positions through their plans, the others
    // through mix(track, slots, weights, count, target).
    template <class Mix>
    void mixTargets(Mix mix);

    // Per target, the first animator's stateless track, which mixes it.
    core::array<IAnimationTrackEx*> Tracks;
    // The frame's blends of the rotation and the position targets.
    std::unique_ptr<animation_track::CBlendPlan> RotationPlan;
    std::unique_ptr<animation_track::CBlendPlan> PositionPlan;
};

} // namespace collada
} // namespace engine
