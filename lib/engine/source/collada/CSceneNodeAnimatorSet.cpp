/*
 * Plays the channels of a shared animation set onto bound targets, one library of the set at a
 * time. Choosing a library sets the length, the timeline's range or clips, and the events; each
 * evaluation then advances the timeline and runs through the channels, passing those with a target
 * and a table entry to a writer. One writer applies values to the targets themselves, the other
 * stores raw values in slots for blending. Targets and Hints run parallel to the set's compiled
 * channels.
 */
#include "collada/CSceneNodeAnimatorSet.h"

#include "AnimationKeys.h"
#include "collada/CAnimationSet.h"
#include "collada/CTimelineController.h"
#include "collada/IAnimationTrackEx.h"
#include "os/Printer.h"

#include <cstring>

namespace engine {
namespace collada {

namespace {

// A rest value's copy into a slot: positions and rotations, the sizes of
// most channels, inline, as a call to memcpy costs more than their copy.
void copyValue(void* to, const void* from, u32 bytes)
{
    if (bytes == sizeof(f32[3]))
        std::memcpy(to, from, sizeof(f32[3]));
    else if (bytes == sizeof(f32[4]))
        std::memcpy(to, from, sizeof(f32[4]));
    else
        std::memcpy(to, from, bytes);
}

} // namespace

CSceneNodeAnimatorSet::CSceneNodeAnimatorSet(CAnimationSet* set) : AnimationSet(set)
{
    AnimationSet->grab();
    // Both arrays get their size here, and the index checks below test against it. The loop then
    // gives each element a defined value, as a null target is what marks a channel as unbound.
    Targets.set_used(u32(AnimationSet->CompiledChannelCount));
    Hints.set_used(Targets.size());
    for (u32 c = 0; c < Targets.size(); ++c) {
        Targets[c] = nullptr;
        Hints[c] = 0;
    }
    // The controller must be in place before setCurrentAnimation, which writes the library's range
    // or clips into it. The drop at the end gives up the constructor's own reference.
    CTimelineController* controller = new CTimelineController;
    setTimelineCtrl(controller);
    setCurrentAnimation(0);
    controller->drop();
}

CSceneNodeAnimatorSet::~CSceneNodeAnimatorSet()
{
    AnimationSet->drop();
}

// Channels ----------------------------------------------------------------------

const SChannel* CSceneNodeAnimatorSet::getAnimationTrack(s32 i)
{
    return i >= 0 && u32(i) < Targets.size() ? AnimationSet->getAnimationTrack(i) : nullptr;
}

IAnimationTrackEx* CSceneNodeAnimatorSet::getAnimationTrackEx(s32 i)
{
    return i >= 0 && u32(i) < Targets.size() ? AnimationSet->getAnimationTrackEx(i) : nullptr;
}

void CSceneNodeAnimatorSet::setTarget(s32 i, void* target)
{
    if (i >= 0 && u32(i) < Targets.size())
        Targets[u32(i)] = target;
}

const c8* CSceneNodeAnimatorSet::getBindURI(s32 i)
{
    const SChannel* channel = getAnimationTrack(i);
    // An index out of range gives an empty string rather than null, so the binding code can hand
    // the result straight to strcmp.
    return channel ? channel->target.c_str() : "";
}

s32 CSceneNodeAnimatorSet::getTargetSize(s32 i)
{
    const IAnimationTrackEx* track = getAnimationTrackEx(i);
    return track ? track->getValueSize() : 0;
}

s32 CSceneNodeAnimatorSet::getTargetsSize()
{
    s32 size = 0;
    for (u32 c = 0; c < Targets.size(); ++c)
        size += getTargetSize(s32(c));
    return size;
}

// The current library -----------------------------------------------------------

void CSceneNodeAnimatorSet::setCurrentAnimation(s32 i)
{
    // The check comes before any field changes, so a bad index leaves length, timeline and events
    // as they were.
    if (i < 0 || u32(i) >= AnimationSet->Libraries.size()) {
        os::Printer::log("Animator set: no animation library at that index; the current one plays on", ELL_WARNING);
        return;
    }
    const CColladaDatabase& library = AnimationSet->Libraries[u32(i)];
    SCollada* file = library.getRoot();
    s32 first = 0;
    s32 last = 0;
    // Only the first animation is asked for its key range; without a file or animations the range
    // stays 0 to 0. Keys from 500 to 2500 give a Length of 2000.
    if (file && file->animations.count > 0)
        getKeyRange(file->animations[0], first, last);
    // Subtracted in 64 bits, since the difference of two s32 key times can overflow s32.
    Length = s32(s64(last) - first);
    CurrentAnimation = i;
    TableRow = AnimationSet->CompiledChannelCount * i;
    if (CTimelineController* timeline = dynamic_cast<CTimelineController*>(TimelineCtrl)) {
        if (!file || file->clipLibrary.clips.count == 0) {
            // Clips must be cleared before setRange, which leaves the range fields alone while the
            // timeline has clips and would only jump to the old start.
            timeline->Clips = nullptr;
            timeline->setRange(first, last);
        } else {
            timeline->Clips = &file->clipLibrary;
            timeline->setClip(0);
        }
    }
    replaceEventsManager(file ? file->events.get() : nullptr);
}

// Evaluation ----------------------------------------------------------------------

void CSceneNodeAnimatorSet::animateNode(scene::ISceneNode*, u32 timeMs)
{
    applyAnimationValues(timeMs);
}

// The rest value first, then the animation over it.
template <class Write>
void CSceneNodeAnimatorSet::evaluate(u32 timeMs, Write write)
{
    // With neither targets nor events the timeline is not advanced at all.
    if (Targets.empty() && !EventsManager)
        return;
    // Advancing comes first because it can run event and end callbacks. The library index is read
    // afterwards, so a library chosen in a callback is used in this same evaluation.
    const s32 time = advance(timeMs);
    const bool interpolate = interpolates();
    const u32 current = u32(CurrentAnimation);
    const SCollada* file =
        current < AnimationSet->Libraries.size() ? AnimationSet->Libraries[current].getRoot() : nullptr;
    // With shared key times all channels pass the same hint, so a key position found for one can
    // serve the next; otherwise each channel keeps its own.
    const bool shared = file && file->sharedKeyTimes != 0;
    for (u32 c = 0; c < Targets.size(); ++c) {
        const CAnimationSet::STableEntry* entry = AnimationSet->getEntry(CurrentAnimation, s32(c));
        if (Targets[c] && entry)
            write(*entry, *AnimationSet->ChannelTracks[c], time, Targets[c], shared ? Hints[0] : Hints[c], interpolate);
    }
}

void CSceneNodeAnimatorSet::applyAnimationValues(u32 timeMs)
{
    evaluate(timeMs,
             [](const CAnimationSet::STableEntry& entry, const IAnimationTrackEx& channel, s32 time, void* target,
                s32& hint, bool interpolate) {
                 if (entry.RestValue)
                     channel.applyValue(entry.RestValue, target);
                 // An entry of another kind stops at its rest value, and without one the target
                 // keeps what it held.
                 if (entry.Kind == CAnimationSet::STableEntry::ANIMATION)
                     entry.Track->applyValue(*entry.Animation, time, target, hint, interpolate);
             });
}

// Values go only into a blender's slots: written over a node, material or
// light they would overwrite its first bytes.
void CSceneNodeAnimatorSet::computeAnimationValues(u32 timeMs)
{
    if (!ValueSlots) {
        // Without slots the time still moves on and events still fire, but no value is written.
        if (!Targets.empty() || EventsManager)
            ISceneNodeAnimator::updateTime(timeMs);
        return;
    }
    evaluate(timeMs,
             [](const CAnimationSet::STableEntry& entry, const IAnimationTrackEx& channel, s32 time, void* out,
                s32& hint, bool interpolate) {
                 if (entry.RestValue)
                     copyValue(out, entry.RestValue, entry.ValueBytes);
                 if (entry.Kind == CAnimationSet::STableEntry::ANIMATION)
                     entry.Track->getValue(*entry.Animation, time, out, hint, interpolate);
             });
}

} // namespace collada
} // namespace engine
