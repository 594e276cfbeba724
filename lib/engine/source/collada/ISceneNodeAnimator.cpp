/*
 * Ties an animator to a scene node and drives its time and events. Binding resolves channel
 * targets through the bound node, and unbinding clears them again, matching nodes to channels by
 * the channel's URI. On each update the timeline moves first, then the events between the old and
 * the new time are fired.
 */
#include "collada/ISceneNodeAnimator.h"

#include "scene/ISceneNode.h"
#include "scene/ITimelineController.h"

#include <cstring>

namespace engine {
namespace collada {

ISceneNodeAnimator::~ISceneNodeAnimator()
{
    if (EventsManager)
        EventsManager->drop();
}

void ISceneNodeAnimator::replaceEventsManager(SEventTable* events)
{
    if (EventsManager)
        EventsManager->drop();
    EventsManager = events ? new CEventsManager(events, EventsCallback, EventsUserData) : nullptr;
}

s32 ISceneNodeAnimator::advance(u32 timeMs)
{
    ISceneNodeAnimator::updateTime(timeMs);
    if (TimelineCtrl)
        return TimelineCtrl->Time;
    // Without a timeline the clock simply loops over Length: 2500 ms with a Length of 2000 gives
    // 500. A Length of 0 gives 0 and avoids a division by zero.
    return Length > 0 ? s32(timeMs % u32(Length)) : 0;
}

// Events ----------------------------------------------------------------------

void ISceneNodeAnimator::updateTime(u32 timeMs)
{
    if (!TimelineCtrl)
        return;
    const s32 old = TimelineCtrl->Time;
    TimelineCtrl->update(s32(timeMs));
    const s32 now = TimelineCtrl->Time;
    if (!EventsManager || old == now || !EventsManager->EventsCallback)
        return;
    if (now > old) {
        EventsManager->fire(old, now, now);
        return;
    }
    // A lower time is taken as a wrap and fired in two parts. In a clip from 200 to 1200, going
    // from 1100 to 300 fires 1100 to 1200 and then 200 to 300; the first call's last argument is
    // 1300, the new time as if it had not wrapped.
    const s32 clipStart = TimelineCtrl->getCurrentClipStart();
    const s32 clipEnd = TimelineCtrl->getCurrentClipEnd();
    EventsManager->fire(old, clipEnd, s64(clipEnd) - clipStart + now);
    // The callback may have replaced or removed the manager.
    if (EventsManager)
        EventsManager->fire(clipStart, now, now);
}

// Binding -------------------------------------------------------------------------

void ISceneNodeAnimator::onBind(scene::ISceneNode* node)
{
    if (node == BoundNode)
        return;
    BoundNode = node;
    if (getTargetCount() != 0)
        forceBind();
}

// Every target was resolved through the bound node, so letting go of it
// unbinds them all; another node clears the targets that point into it.
void ISceneNodeAnimator::onUnbind(scene::ISceneNode* node)
{
    if (!node)
        return;
    // forceUnbindAll may release the last reference to this animator, so nothing here may touch it
    // afterwards.
    if (node == BoundNode) {
        forceUnbindAll();
        return;
    }
    const c8* uid = node->getUID();
    for (s32 i = 0; uid && i < getTargetCount(); ++i)
        if (std::strcmp(getBindURI(i), uid) == 0)
            setTarget(i, nullptr);
}

void ISceneNodeAnimator::forceUnbindAll()
{
    scene::ISceneNode* bound = BoundNode;
    if (!bound)
        return;
    // Forgotten first: a node leaving below may be the bound node itself.
    BoundNode = nullptr;
    // Leaving a bound list may release the last other reference.
    grab();
    for (s32 i = 0; i < getTargetCount(); ++i) {
        if (scene::ISceneNode* node = bound->getSceneNodeFromUID(getBindURI(i)))
            node->removeBindedAnimator(this);
        // Cleared even when the lookup finds no node, so no target outlives the binding.
        setTarget(i, nullptr);
    }
    drop();
}

s32 ISceneNodeAnimator::getBindType(s32 i)
{
    const SChannel* channel = getAnimationTrack(i);
    return channel ? channel->type : 0;
}

s32 ISceneNodeAnimator::findCompatibleTarget(const SChannel& channel)
{
    const c8* uri = channel.target.c_str();
    for (s32 i = 0; i < getTargetCount(); ++i) {
        if (std::strcmp(getBindURI(i), uri) != 0)
            continue;
        const SChannel* own = getAnimationTrack(i);
        // One URI can carry several morph weights, told apart by subIndex; for other channels the
        // type decides. A weight with subIndex 1 therefore passes over the channel with subIndex
        // 0.
        if (channel.type == SChannel::MORPH_WEIGHT ? own && own->subIndex == channel.subIndex
                                                   : getBindType(i) == channel.type)
            return i;
    }
    return -1;
}

bool ISceneNodeAnimator::hasCompatibleTarget(const SChannel& channel)
{
    return findCompatibleTarget(channel) >= 0;
}

bool ISceneNodeAnimator::setCompatibleTarget(const SChannel& channel, void* target)
{
    const s32 i = findCompatibleTarget(channel);
    if (i < 0)
        return false;
    setTarget(i, target);
    return true;
}

void ISceneNodeAnimator::setTarget(const c8* uri, void* target)
{
    for (s32 i = 0; uri && i < getTargetCount(); ++i)
        if (std::strcmp(getBindURI(i), uri) == 0) {
            // Only the first channel with this URI gets the target; later ones with the same URI
            // keep theirs.
            setTarget(i, target);
            return;
        }
}

} // namespace collada
} // namespace engine
