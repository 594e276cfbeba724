/*
 * Plays clips from a separate animation file on a model's node. Load builds the node and one
 * animator, SetAnim picks a clip and starts its timeline, and the end callback clears the playing
 * state. m_currentAnim links them: it is -1 when no clip is current, and SetAnim ignores a request
 * for the clip it already holds. Without an animator, SetAnim does nothing and GetTimeline answers
 * null.
 */
#include "Game/World/SimpleAnimatedWorldObject.h"

#include "Game/World/AnimationClipQueries.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ITimelineController.h"

SimpleAnimatedWorldObject::SimpleAnimatedWorldObject(int kind) : LevelObject(kind) { }

SimpleAnimatedWorldObject::~SimpleAnimatedWorldObject()
{
    if (m_animator)
        m_animator->drop();
}

void SimpleAnimatedWorldObject::Load(const char* modelFile, const char* animFile)
{
    if (m_animator)
        m_animator->drop();
    m_animator = nullptr;
    m_currentAnim = -1;
    m_isPlaying = false;
    LoadOrEmpty(modelFile);
    // LoadOrEmpty has made sure of a node, so no null test is needed. Animators that came with the
    // model are removed, leaving only the one added below.
    m_node->removeAnimators();
    if (!OpenAnimationFile(animFile, m_animDatabase))
        return;
    // The reference from constructAnimator belongs to this object; the destructor or the next Load
    // drops it.
    m_animator = m_animDatabase.constructAnimator();
    if (m_animator)
        m_node->addAnimator(m_animator);
}

void SimpleAnimatedWorldObject::Update(int ms)
{
    LevelObject::Update(ms);
}

void SimpleAnimatedWorldObject::SetAnim(const char* name, bool loop, float speed)
{
    if (!m_animator)
        return;
    const int index = AnimationClipQueries::Find(m_animator, name, m_missingClip);
    // Asking for the current clip again neither restarts it nor changes its loop or speed, so a
    // caller may repeat the request each frame.
    if (index < 0 || index == m_currentAnim)
        return;
    m_animator->setAnimationClip(index);
    m_currentAnim = index;
    SetAnimationCallback(m_animCallback ? m_animCallback : SimpleAnimationCallback, loop);
    SetScale(speed);
    // Comes after the clip is switched, so that the jump uses the RangeStart in force for the new
    // clip.
    PlayCurAnimFromStart();
    m_isPlaying = true;
}

void SimpleAnimatedWorldObject::PlayCurAnimFromStart()
{
    if (engine::scene::ITimelineController* timeline = GetTimeline())
        timeline->jumpTo(timeline->RangeStart);
}

float SimpleAnimatedWorldObject::GetAnimTotalTime()
{
    return AnimationClipQueries::TotalMs(GetTimeline());
}

float SimpleAnimatedWorldObject::GetAnimCurrentTime()
{
    return AnimationClipQueries::CurrentMs(GetTimeline());
}

void SimpleAnimatedWorldObject::SetScale(float speed)
{
    if (engine::scene::ITimelineController* timeline = GetTimeline())
        timeline->setScale(speed);
}

void SimpleAnimatedWorldObject::SetAnimationCallback(AnimationCallback callback, bool loop)
{
    // Hands over `this` as the user data that SimpleAnimationCallback casts back, so the object
    // must outlive the installed callback.
    AnimationClipQueries::InstallEndCallback(GetTimeline(), loop, callback, this);
}

const char* SimpleAnimatedWorldObject::GetCurrentAnimName() const
{
    return AnimationClipQueries::Name(GetTimeline(), m_currentAnim);
}

engine::scene::ITimelineController* SimpleAnimatedWorldObject::GetTimeline() const
{
    return m_animator ? m_animator->getTimelineCtrl() : nullptr;
}

void SimpleAnimatedWorldObject::SimpleAnimationCallback(engine::scene::ITimelineController* timeline, void* userData)
{
    // A looping clip goes on playing, so its state is kept.
    if (timeline->getLoop())
        return;
    SimpleAnimatedWorldObject* object = static_cast<SimpleAnimatedWorldObject*>(userData);
    object->m_isPlaying = false;
    // Forgetting the finished clip lets SetAnim start the same one again.
    object->m_currentAnim = -1;
}
