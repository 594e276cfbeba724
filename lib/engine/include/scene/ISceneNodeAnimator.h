#pragma once
// Something that changes a scene node over time: run by the node it is added
// to, once per animation pass, before the node recomputes its absolute
// transform.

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

    // Clips and timelines: an animator without them ignores the setters and
    // answers no clip, no controller and zero length.
    virtual void setAnimationClip(s32 index) { (void)index; }
    virtual void setAnimationClip(const c8* name) { (void)name; }
    virtual s32 getAnimationClipIndex(const c8* name)
    {
        (void)name;
        return -1;
    }
    virtual void setTimelineCtrl(ITimelineController* controller) { (void)controller; }
    virtual const ITimelineController* getTimelineCtrl() const { return nullptr; }
    virtual ITimelineController* getTimelineCtrl() { return nullptr; }
    virtual u32 getLength() const { return 0; }
    virtual void computeAnimationValues(u32 timeMs) { (void)timeMs; }
    virtual void applyAnimationValues() { }
};

} // namespace scene
} // namespace engine
