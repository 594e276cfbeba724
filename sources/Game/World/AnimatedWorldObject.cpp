/*
 * Plays a model's clips through three animator sets that share one animation library and are mixed
 * by one blender: the current clip, the previous one while it fades out, and a static clip laid
 * over both. SetAnim and SetStaticAnim choose clips and set up the fade and the mix; UpdateWeight
 * turns these into blender weights each frame. Load has to succeed first, since without a blender
 * and its sets the clip and weight calls have nothing to act on. The replay methods store and
 * restore clip, time and weight per slot.
 */
#include "Game/World/AnimatedWorldObject.h"

#include "Core/Logs.h"
#include "IReferenceCounted.h"
#include "Game/Replay/ReplaySliceBytes.h"
#include "Game/World/AnimationClipQueries.h"
#include "IO/DataStream/BufferStream.h"
#include "collada/CAnimationSet.h"
#include "collada/CColladaDatabase.h"
#include "collada/CSceneNodeAnimatorBlender.h"
#include "collada/CSceneNodeAnimatorSet.h"
#include "scene/ISceneNode.h"
#include "scene/ITimelineController.h"

#include <cstdint>
#include <initializer_list>

using engine::collada::CSceneNodeAnimatorSet;
using engine::scene::ITimelineController;

namespace {

// A slice is split evenly among the slots. A record holds the clip at byte 0, the time at 4 and
// the weight at 8, so it needs at least 12 bytes.
constexpr int kRecordSize = AnimatedWorldObject::kSliceSize / AnimatedWorldObject::SLOT_COUNT;

struct SliceRecord
{
    int32_t clip;
    int32_t time;
    float weight;
};

// Why the record cannot be played into the set, or null.
const char* ProblemWithRecord(const SliceRecord& record, const ITimelineController& timeline)
{
    // A timeline without clips plays its key range as clip 0.
    const int32_t clips = timeline.getClipCount() > 0 ? timeline.getClipCount() : 1;
    if (record.clip < 0 || record.clip >= clips)
        return "it names a clip the animation file lacks";
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(record.weight >= 0.0f && record.weight <= 1.0f))
        return "it holds a weight outside [0, 1]";
    return nullptr;
}

} // namespace

AnimatedWorldObject::AnimatedWorldObject(int kind) : LevelObject(kind) { }

AnimatedWorldObject::~AnimatedWorldObject()
{
    ReleaseAnimation();
}

// Gives up this object's references and nulls the pointers, so calling it again does nothing and a
// Load that finds no animation file leaves no stale set behind. With m_currentAnim at -1 the next
// SetAnim cannot mistake its clip for the one already playing.
void AnimatedWorldObject::ReleaseAnimation()
{
    for (engine::IReferenceCounted* held : std::initializer_list<engine::IReferenceCounted*>{
             m_blender, m_currentAnimSet, m_previousAnimSet, m_staticAnimSet, m_animationSet }) {
        if (held)
            held->drop();
    }
    m_blender = nullptr;
    m_currentAnimSet = m_previousAnimSet = m_staticAnimSet = nullptr;
    m_animationSet = nullptr;
    m_currentAnim = -1;
}

void AnimatedWorldObject::Load(const char* modelFile, const char* animFile)
{
    ReleaseAnimation();
    LoadOrEmpty(modelFile);
    // Clears the node so that the blender added at the end is its only animator. If the animation
    // file does not open, the model stays without one.
    m_node->removeAnimators();
    engine::collada::CColladaDatabase library;
    if (!OpenAnimationFile(animFile, library))
        return;
    m_animationSet = new engine::collada::CAnimationSet;
    m_animationSet->addAnimationLibrary(library);
    m_animationSet->compile();
    m_currentAnimSet = new CSceneNodeAnimatorSet(m_animationSet);
    m_previousAnimSet = new CSceneNodeAnimatorSet(m_animationSet);
    m_staticAnimSet = new CSceneNodeAnimatorSet(m_animationSet);
    m_blender = new engine::collada::CSceneNodeAnimatorBlender;
    // The order must match the table in GetAnimatorSet: the blender's Weights are indexed by the
    // same slots.
    for (CSceneNodeAnimatorSet* set : { m_currentAnimSet, m_previousAnimSet, m_staticAnimSet })
        m_blender->addAnimator(set);
    m_blender->compile(nullptr);
    SetWeight(CURRENT, 1.0f);
    // A negative time left means that no fade is running.
    for (float& left : m_blendTimeLeft)
        left = -1.0f;
    m_node->addAnimator(m_blender);
}

CSceneNodeAnimatorSet* AnimatedWorldObject::GetAnimatorSet(Slot slot) const
{
    CSceneNodeAnimatorSet* const sets[SLOT_COUNT] = { m_currentAnimSet, m_previousAnimSet, m_staticAnimSet };
    return sets[slot];
}

ITimelineController* AnimatedWorldObject::GetTimeline(CSceneNodeAnimatorSet* set)
{
    return set ? set->getTimelineCtrl() : nullptr;
}

float AnimatedWorldObject::GetWeight(Slot slot) const
{
    return m_blender ? m_blender->Weights[slot] : 0.0f;
}

void AnimatedWorldObject::SetWeight(Slot slot, float weight)
{
    if (m_blender)
        m_blender->Weights[slot] = weight;
}

void AnimatedWorldObject::Update(int ms)
{
    LevelObject::Update(ms);
    UpdateWeight(ms);
}

// Counts the fade down and derives all three weights from it. The previous clip gets the fade
// share, and the current and static clips divide the rest by m_staticMix, so the sum stays 1.
void AnimatedWorldObject::UpdateWeight(int ms)
{
    if (!m_blender)
        return;
    float fade = 0.0f;
    float& left = m_blendTimeLeft[PREVIOUS];
    if (left > 0.0f) {
        left -= static_cast<float>(ms);
        // With 50 ms left, a 20 ms frame of a 200 ms fade leaves 30 and a fade of 0.15. A frame
        // longer than the time left ends the fade, which stays at 0. The division is sound because
        // SetAnim sets both times together.
        if (left >= 0.0f) {
            fade = left / m_blendTime[PREVIOUS];
            // The previous clip holds the pose it had at the switch.
            Timeline(PREVIOUS)->jumpTo(m_blendAnimTime[PREVIOUS]);
        } else {
            left = -1.0f;
        }
    }
    // With m_staticMix 0.5 and a fade of 0.2, the weights are 0.4 current, 0.2 previous and 0.4
    // static.
    SetWeight(CURRENT, m_staticMix * (1.0f - fade));
    SetWeight(PREVIOUS, fade);
    SetWeight(STATIC, (1.0f - m_staticMix) * (1.0f - fade));
}

void AnimatedWorldObject::SetAnim(const char* name, bool loop, int blendMs, float speed)
{
    if (!m_currentAnimSet)
        return;
    const int index = AnimationClipQueries::Find(m_currentAnimSet, name, m_missingClip);
    // Asking again for the running clip neither restarts it nor changes its speed or looping, so
    // callers may repeat the request every frame. An unknown name leaves the current clip playing.
    if (index < 0 || index == m_currentAnim)
        return;
    // Cancels a fade still in progress. A switch in the middle of one fades only from the clip
    // that was current, not from the older one.
    m_blendTimeLeft[PREVIOUS] = m_blendTime[PREVIOUS] = -1.0f;
    SetWeight(PREVIOUS, 0.0f);
    // Leaving clip 0 never cross-fades.
    if (m_currentAnim > 0 && blendMs > 0) {
        m_blendTimeLeft[PREVIOUS] = m_blendTime[PREVIOUS] = static_cast<float>(blendMs);
        // The old clip and its time have to be taken over before the current set changes its clip
        // below, otherwise the held pose would be lost. The test above also rules out -1, when
        // there is no old clip to hold.
        m_previousAnimSet->setAnimationClip(m_currentAnim);
        m_blendAnimTime[PREVIOUS] = Timeline(CURRENT)->Time;
    }
    m_currentAnimSet->setAnimationClip(index);
    m_currentAnim = index;
    // The new clip has its full share until the next UpdateWeight brings in the fade.
    SetWeight(CURRENT, m_staticMix);
    SetAnimationCallback(m_currentAnimSet, loop);
    Timeline(CURRENT)->setScale(speed);
    PlayCurAnimFromStart();
}

void AnimatedWorldObject::PlayCurAnimFromStart()
{
    if (ITimelineController* timeline = Timeline(CURRENT))
        timeline->jumpTo(timeline->RangeStart);
}

// Unlike SetAnim, this restarts the clip even when it is already the static one.
void AnimatedWorldObject::SetStaticAnim(const char* name)
{
    if (!m_staticAnimSet)
        return;
    const int index = AnimationClipQueries::Find(m_staticAnimSet, name, m_missingClip);
    if (index < 0)
        return;
    m_staticAnimSet->setAnimationClip(index);
    // Gives the static and current clips equal shares from the next UpdateWeight on;
    // SetStaticAnimWeight can change that afterwards.
    m_staticMix = 0.5f;
    SetAnimationCallback(m_staticAnimSet, true);
    // Takes the current clip's speed once. A later SetAnim with another speed does not alter the
    // static clip's.
    Timeline(STATIC)->setScale(Timeline(CURRENT)->getScale());
    PlayStaticAnimFromStart();
}

void AnimatedWorldObject::SetStaticAnimWeight(float weight)
{
    // Stores the current clip's share, so 0.3 gives 0.7. The value is not clamped: it has to lie
    // in [0, 1] for the weights to stay there, and playback refuses a recorded weight outside that
    // range.
    m_staticMix = 1.0f - weight;
}

void AnimatedWorldObject::PlayStaticAnimFromStart()
{
    if (ITimelineController* timeline = Timeline(STATIC))
        timeline->jumpTo(timeline->RangeStart);
}

void AnimatedWorldObject::StopStaticAnim()
{
    // Set before the timeline check, so the current clip regains its full share in any case.
    // Without it the next UpdateWeight would bring the static weight back.
    m_staticMix = 1.0f;
    ITimelineController* timeline = Timeline(STATIC);
    if (!timeline)
        return;
    // Looping goes off before the jump so that the clip rests at its end instead of starting over.
    timeline->setLoop(false);
    SetWeight(STATIC, 0.0f);
    timeline->jumpTo(timeline->getCurrentClipEnd());
}

float AnimatedWorldObject::GetAnimTotalTime()
{
    return AnimationClipQueries::TotalMs(Timeline(CURRENT));
}

float AnimatedWorldObject::GetAnimCurrentTime()
{
    return AnimationClipQueries::CurrentMs(Timeline(CURRENT));
}

// SetAnim and SetStaticAnim hand over their loop flag here; with this empty body it has no effect
// unless an override uses it, for instance through InstallCallback.
void AnimatedWorldObject::SetAnimationCallback(CSceneNodeAnimatorSet*, bool) { }

void AnimatedWorldObject::InstallCallback(CSceneNodeAnimatorSet* set, bool loop,
                                          void (*callback)(ITimelineController*, void*))
{
    // Passes this object as the callback's user data, so it must not be destroyed while the
    // timeline can still call back.
    AnimationClipQueries::InstallEndCallback(GetTimeline(set), loop, callback, this);
}

const char* AnimatedWorldObject::GetCurrentAnimName() const
{
    return AnimationClipQueries::Name(Timeline(CURRENT), m_currentAnim);
}

bool AnimatedWorldObject::IsLooping() const
{
    const ITimelineController* timeline = Timeline(CURRENT);
    return timeline && timeline->getLoop();
}

void AnimatedWorldObject::UpdateRecordReplay(BufferStream& out) const
{
    // Starts zeroed, and a slot without a timeline stays so. The slice keeps its full size even
    // for an object without animation, which keeps the reader in step.
    uint8_t bytes[kSliceSize] = {};
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const ITimelineController* timeline = Timeline(Slot(slot));
        if (!timeline)
            continue;
        uint8_t* record = bytes + slot * kRecordSize;
        ReplaySliceBytes::PutInt32(record, timeline->getCurrentClipIndex());
        ReplaySliceBytes::PutInt32(record + 4, timeline->Time);
        ReplaySliceBytes::PutFloat(record + 8, GetWeight(Slot(slot)));
    }
    out.Write(bytes, kSliceSize);
}

void AnimatedWorldObject::UpdatePlaybackReplay(BufferStream& in)
{
    // Taken from the stream before the blender check, so an object without animation still
    // consumes its slice and the data after it is read from the right place.
    const uint8_t* bytes = in.GetBytes(kSliceSize);
    if (!m_blender)
        return;
    SliceRecord records[SLOT_COUNT];
    const char* problem = bytes ? nullptr : "it is cut short";
    // Checks all records before applying any: a bad third record must not leave the first two
    // slots already changed.
    for (int slot = 0; slot < SLOT_COUNT && !problem; ++slot) {
        const uint8_t* record = bytes + slot * kRecordSize;
        records[slot] = { ReplaySliceBytes::GetInt32(record), ReplaySliceBytes::GetInt32(record + 4),
                          ReplaySliceBytes::GetFloat(record + 8) };
        problem = ProblemWithRecord(records[slot], *Timeline(Slot(slot)));
    }
    if (problem) {
        // Playback may meet a bad slice on many frames in a row; the flag keeps that from filling
        // the log.
        if (!m_badSliceLogged)
            Logs::errorf("animated object replay slice refused: %s; the animation stays", problem);
        m_badSliceLogged = true;
        return;
    }
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        // The clip goes in before the time, since the recorded time belongs to that clip.
        GetAnimatorSet(Slot(slot))->setAnimationClip(records[slot].clip);
        Timeline(Slot(slot))->jumpTo(records[slot].time);
        SetWeight(Slot(slot), records[slot].weight);
    }
    // Keeps SetAnim's comparison true to what is shown, so a later request for another clip is not
    // taken for the running one.
    m_currentAnim = records[CURRENT].clip;
}
