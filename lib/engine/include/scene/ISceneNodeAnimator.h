#pragma once
// Something that changes a scene node over time: run by the node it is added
// to, once per animation pass, before the node recomputes its absolute
// transform. It may play its animation on a timeline controller, which it
// holds by reference.

#include "io/IAttributeExchangingObject.h"

namespace engine {

struct SEvent;

namespace scene {

class ISceneNode;
class ITimelineController;

enum ESCENE_NODE_ANIMATOR_TYPE : s32
{
    // Every animator of this engine that does not name a type of its own.
    ESNAT_UNKNOWN = 10
};

class ISceneNodeAnimator : public io::IAttributeExchangingObject
{
public:
    // Lets go of the timeline controller.
    ~ISceneNodeAnimator() override;

    // Applies the animation at timeMs to node (its position, rotation or
    // scale).
    virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;
    // Advances the animation's time without applying it.
    virtual void updateTime(u32 timeMs) { (void)timeMs; }
    // A new animator with the same animation and one reference owned by the
    // caller, or null when this one cannot be copied.
    virtual ISceneNodeAnimator* createClone() = 0;

    virtual bool isEventReceiverEnabled() const { return false; }
    // True when the animator consumed the event.
    virtual bool OnEvent(const SEvent& event)
    {
        (void)event;
        return false;
    }

    virtual s32 getType() const { return ESNAT_UNKNOWN; }

    // After node took its reference to this animator.
    virtual void onBind(ISceneNode* node) { (void)node; }
    // Before node lets go of its reference to this animator.
    virtual void onUnbind(ISceneNode* node) { (void)node; }

    // Clips go to the timeline controller; without one the setters are
    // ignored and the index is -1.
    virtual void setAnimationClip(s32 index);
    virtual void setAnimationClip(const c8* name);
    virtual s32 getAnimationClipIndex(const c8* name);
    // Takes a reference to the new controller (null allowed), then lets go
    // of the previous one.
    virtual void setTimelineCtrl(ITimelineController* controller);
    virtual const ITimelineController* getTimelineCtrl() const { return TimelineCtrl; }
    virtual ITimelineController* getTimelineCtrl() { return TimelineCtrl; }
    virtual u32 getLength() const { return 0; }
    // The values at timeMs: computed into value buffers, or applied to the
    // targets.
    virtual void computeAnimationValues(u32 timeMs) { (void)timeMs; }
    virtual void applyAnimationValues(u32 timeMs) { (void)timeMs; }

    // Held by one reference; null until a controller is set.
    ITimelineController* TimelineCtrl = nullptr;
};

} // namespace scene
} // namespace engine
