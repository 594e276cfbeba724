/*
 * Plays keyframe tracks into memory chosen by the caller. Adding a track grabs it and widens the
 * time range given to the timeline controller; setTarget then supplies the destination by index,
 * and entries without one are passed over. An evaluation advances the time once and either applies
 * the values to the targets or, when a blender has taken over the targets, computes them into its
 * slots.
 */
#include "collada/CSceneNodeAnimator.h"

#include "AnimationKeys.h"
#include "collada/CAnimationTrack.h"
#include "collada/CTimelineController.h"
#include "core/engineMath.h"

namespace engine {
namespace collada {

CSceneNodeAnimator::CSceneNodeAnimator(const CColladaDatabase& database, SLibraryAnimationClips& clips)
    : IObject(database), SharedHint(database.getRoot() && database.getRoot()->sharedKeyTimes != 0), Clips(&clips)
{
    CTimelineController* controller = new CTimelineController;
    if (clips.clips.count > 0) {
        // With clips the controller starts on the first one; without them it gets a plain range,
        // which widenKeyRange replaces as tracks are added.
        controller->Clips = &clips;
        controller->setClip(0);
    } else {
        controller->setRange(StartTime, EndTime);
    }
    setTimelineCtrl(controller);
    // Ends the reference from construction; the controller now lives by the one taken in
    // setTimelineCtrl.
    controller->drop();
}

CSceneNodeAnimator::~CSceneNodeAnimator()
{
    for (u32 i = 0; i < Targets.size(); ++i)
        Targets[i].Track->drop();
}

// Tracks ------------------------------------------------------------------------

void CSceneNodeAnimator::addTarget(CAnimationTrack* track, const c8* uri, s32 type)
{
    track->grab();
    // The entry must be in the list before widenKeyRange runs, which recognises the first track by
    // a list size of 1.
    Targets.push_back(STarget{ track, nullptr, 0, uri, type });
    s32 first = 0;
    s32 last = 0;
    getKeyRange(*track->getAnimation(), first, last);
    widenKeyRange(first, last);
}

void CSceneNodeAnimator::addAnimationTrack(CAnimationTrack* track)
{
    if (!track)
        return;
    // Only the first channel names the target. A track without channels is still added, with an
    // empty URI and type 0.
    const SAnimation& animation = *track->getAnimation();
    const SChannel* channel = animation.channels.count > 0 ? &animation.channels[0] : nullptr;
    addTarget(track, channel ? channel->target.c_str() : "", channel ? channel->type : 0);
}

void CSceneNodeAnimator::addImageFileListTrack(CAnimationTrack* track, const c8* imageId)
{
    if (track)
        addTarget(track, imageId, SChannel::IMAGE_FILE_LIST);
}

// The first range taken is the first track's own; Length is the longest
// single span, not the whole range.
void CSceneNodeAnimator::widenKeyRange(s32 first, s32 last)
{
    // Subtracted in 64 bits, since the difference of two distant s32 values can overflow, which is
    // undefined for signed integers.
    const s32 span = s32(s64(last) - first);
    if (Targets.size() <= 1) {
        StartTime = first;
        EndTime = last;
        Length = span;
    } else {
        // Tracks over 0 to 100 and 50 to 200 give StartTime 0, EndTime 200 and Length 150.
        StartTime = core::min_(StartTime, first);
        EndTime = core::max_(EndTime, last);
        Length = core::max_(Length, span);
    }
    if (TimelineCtrl)
        TimelineCtrl->setRange(StartTime, EndTime);
}

// Targets ------------------------------------------------------------------------

const SChannel* CSceneNodeAnimator::getAnimationTrack(s32 i)
{
    // The sign is tested before the cast, as in the other accessors by index; an index out of
    // range gives a neutral result, not an error.
    if (i < 0 || u32(i) >= Targets.size())
        return nullptr;
    const SAnimation& animation = *Targets[u32(i)].Track->getAnimation();
    return animation.channels.count > 0 ? &animation.channels[0] : nullptr;
}

IAnimationTrackEx* CSceneNodeAnimator::getAnimationTrackEx(s32 i)
{
    return i >= 0 && u32(i) < Targets.size() ? Targets[u32(i)].Track->getAnimationTrackEx() : nullptr;
}

void CSceneNodeAnimator::setTarget(s32 i, void* target)
{
    if (i >= 0 && u32(i) < Targets.size())
        Targets[u32(i)].Target = target;
}

const c8* CSceneNodeAnimator::getBindURI(s32 i)
{
    return i >= 0 && u32(i) < Targets.size() ? Targets[u32(i)].Uri : "";
}

s32 CSceneNodeAnimator::getBindType(s32 i)
{
    return i >= 0 && u32(i) < Targets.size() ? Targets[u32(i)].Type : 0;
}

s32 CSceneNodeAnimator::getTargetSize(s32 i)
{
    return i >= 0 && u32(i) < Targets.size() ? Targets[u32(i)].Track->getValueSize() : 0;
}

s32 CSceneNodeAnimator::getTargetsSize()
{
    s32 size = 0;
    for (u32 i = 0; i < Targets.size(); ++i)
        size += Targets[i].Track->getValueSize();
    return size;
}

// Evaluation -------------------------------------------------------------------

void CSceneNodeAnimator::animateNode(scene::ISceneNode*, u32 timeMs)
{
    applyAnimationValues(timeMs);
}

void CSceneNodeAnimator::updateTime(u32 timeMs)
{
    if (!Targets.empty() || EventsManager)
        ISceneNodeAnimator::updateTime(timeMs);
}

// Applies into the targets or computes into the slots, through the
// weighted forms when Weight is not exactly 1.
void CSceneNodeAnimator::evaluate(u32 timeMs, bool apply)
{
    // An events manager alone is enough to keep the time advancing, even with no tracks to
    // evaluate.
    if (Targets.empty() && !EventsManager)
        return;
    // Advanced once, ahead of the loop, so that all tracks are sampled at the same time.
    const s32 time = advance(timeMs);
    const bool interpolate = interpolates();
    const bool weighted = Weight != 1.0f;
    for (u32 i = 0; i < Targets.size(); ++i) {
        STarget& target = Targets[i];
        if (!target.Target)
            continue;
        // With shared key times one hint serves all tracks. It is stored in the first entry, even
        // if that entry has no target itself.
        s32& hint = SharedHint ? Targets[0].Hint : target.Hint;
        const CAnimationTrack& track = *target.Track;
        if (apply && weighted)
            track.applyValue(time, target.Target, hint, Weight, interpolate);
        else if (apply)
            track.applyValue(time, target.Target, hint, interpolate);
        else if (weighted)
            track.getValue(time, target.Target, hint, Weight, interpolate);
        else
            track.getValue(time, target.Target, hint, interpolate);
    }
}

void CSceneNodeAnimator::applyAnimationValues(u32 timeMs)
{
    evaluate(timeMs, true);
}

// Values go only into a blender's slots: written over a node, material or
// light they would overwrite its first bytes.
void CSceneNodeAnimator::computeAnimationValues(u32 timeMs)
{
    // Without slots nothing is written, but the animator's time still moves on.
    if (ValueSlots)
        evaluate(timeMs, false);
    else
        updateTime(timeMs);
}

} // namespace collada
} // namespace engine
