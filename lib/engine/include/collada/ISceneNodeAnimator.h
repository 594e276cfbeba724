#pragma once
// The animators of the scene-file runtime: one target per animated channel,
// each resolved by its URI when the animator is attached to a scene
// (binding), and evaluated at the position of the timeline controller,
// either applied to the targets or computed into value slots (those of a
// blender). While the timeline moves the animator fires the file's timed
// events to its events callback.
//
// Binding, by the channel type of a target: node positions, rotations,
// scales and visibility are found by UID below the bound node, which must
// lie in a scene built from a file (its root's lists give morph weights,
// flip-book images, lights and materials, the last by their effect's id).
// Nodes that a target points into keep the animator in their bound list and
// clear those targets when they let it go; the bound node letting it go
// unbinds them all. A URI that names nothing leaves a null target, which
// evaluation skips.
//
// ISceneNodeAnimator.cpp holds the timeline with its events and the bound
// nodes' bookkeeping; ISceneNodeAnimator_Binding.cpp where each channel
// type's target is found.

#include "collada/CEventsManager.h"
#include "scene/ISceneNodeAnimator.h"

namespace engine {
namespace collada {

class IAnimationTrackEx;
class IRootSceneNode;

class ISceneNodeAnimator : public scene::ISceneNodeAnimator
{
public:
    // Lets go of the events manager.
    ~ISceneNodeAnimator() override;

    // Advances the timeline and fires the events it passed over: forward,
    // the keys in [old, new]; across a wrap, those from the old position to
    // the clip's end and then those from its start to the new position.
    void updateTime(u32 timeMs) override;
    scene::ISceneNodeAnimator* createClone() override { return nullptr; }
    // Binds the targets under node unless it is already the bound node.
    void onBind(scene::ISceneNode* node) override;
    void onUnbind(scene::ISceneNode* node) override;
    u32 getLength() const override { return u32(Length); }

    // The channel that target i animates, or null.
    virtual const SChannel* getAnimationTrack(s32 i) = 0;
    // The stateless track of target i's value kind, or null.
    virtual IAnimationTrackEx* getAnimationTrackEx(s32 i) = 0;
    // The first target for the channel: the same URI and, for a morph
    // weight, the same sub-index, else the same type; -1 for none.
    s32 findCompatibleTarget(const SChannel& channel);
    virtual bool hasCompatibleTarget(const SChannel& channel);
    // Points the first such target at target; false when there is none.
    virtual bool setCompatibleTarget(const SChannel& channel, void* target);
    // Points the first target of that URI at target.
    virtual void setTarget(const c8* uri, void* target);
    virtual void setTarget(s32 i, void* target) = 0;
    virtual const c8* getBindURI(s32 i) = 0;
    // The channel type binding resolves target i by: its channel's.
    virtual s32 getBindType(s32 i);
    virtual s32 getTargetCount() = 0;
    // Bytes of target i's value, and of all targets' values together.
    virtual s32 getTargetSize(s32 i) = 0;
    virtual s32 getTargetsSize() = 0;
    virtual void onUnbindAll() { forceUnbindAll(); }

    // A new events manager over the table (none for a null table), with
    // the current callback and user data, in place of the current one.
    void replaceEventsManager(SEventTable* events);
    // Resolves every target under BoundNode (nothing without one).
    void forceBind();
    // Takes the animator out of the bound lists of the nodes it points
    // into, clears every target and forgets BoundNode.
    void forceUnbindAll();

    // 1: every track takes the key at or before the time; anything else
    // interpolates.
    s32 InterpolationMode = 0;
    scene::ISceneNode* BoundNode = nullptr;
    // Milliseconds, as getLength reports them.
    s32 Length = 0;
    // Held by one reference, or null.
    CEventsManager* EventsManager = nullptr;
    // Copied into the events managers made from now on.
    EventsCallbackFunction EventsCallback = FxEchoNotHandledEvents;
    void* EventsUserData = nullptr;
    // True while every target that is not null is a value slot of a
    // blender, which compute writes; set by the blender, cleared by binding.
    // Otherwise compute moves the timeline only and writes nothing.
    bool ValueSlots = false;

protected:
    bool interpolates() const { return InterpolationMode != 1; }
    // Moves the timeline to timeMs, firing the events passed, and returns
    // the position to evaluate at: the timeline's, or without one timeMs
    // modulo Length (0 for no length).
    s32 advance(u32 timeMs);

private:
    // Where target i's values go, resolved from the root's lists or below
    // the bound node.
    void* resolveTarget(s32 i, IRootSceneNode* root);
};

} // namespace collada
} // namespace engine
