/*
 * Hands each wheel call straight to the loaded model and keeps no animation state of its own, so
 * the time and playing state reported are the model's.
 */
#include "Game/Menus/AnimatedWheel.h"

#include "Game/World/SimpleAnimatedWorldObject.h"

void AnimatedWheel::SetAnim(const char* name, bool loop, float speed)
{
    m_model.SetAnim(name, loop, speed);
}

void AnimatedWheel::PlayCurAnimFromStart()
{
    m_model.PlayCurAnimFromStart();
}

void AnimatedWheel::SetScale(float speed)
{
    m_model.SetScale(speed);
}

bool AnimatedWheel::IsPlaying() const
{
    return m_model.IsPlaying();
}

float AnimatedWheel::GetAnimCurrentTime()
{
    return m_model.GetAnimCurrentTime();
}
