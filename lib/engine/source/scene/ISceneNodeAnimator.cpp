/*
 * Passes clip selection on to an optional timeline controller, to which the animator holds a
 * reference. Without one the setters do nothing and the index look-up returns -1.
 */
#include "scene/ISceneNodeAnimator.h"

#include "scene/ITimelineController.h"

namespace engine {
namespace scene {

ISceneNodeAnimator::~ISceneNodeAnimator()
{
    if (TimelineCtrl)
        TimelineCtrl->drop();
}

void ISceneNodeAnimator::setAnimationClip(s32 index)
{
    if (TimelineCtrl)
        TimelineCtrl->setClip(index);
}

void ISceneNodeAnimator::setAnimationClip(const c8* name)
{
    if (TimelineCtrl)
        TimelineCtrl->setClip(name);
}

s32 ISceneNodeAnimator::getAnimationClipIndex(const c8* name)
{
    return TimelineCtrl ? TimelineCtrl->getClipIndex(name) : -1;
}

void ISceneNodeAnimator::setTimelineCtrl(ITimelineController* controller)
{
    // Grabbing first keeps a controller alive that is set again while this holds its last
    // reference.
    if (controller)
        controller->grab();
    if (TimelineCtrl)
        TimelineCtrl->drop();
    TimelineCtrl = controller;
}

} // namespace scene
} // namespace engine
