/*
 * Keeps one session for the whole process in static fields, without locks. Interrupt calls the
 * listener directly, so it returns only after the listener has.
 */
#include "platform/sound/AudioSession.h"

#include <unistd.h>

namespace platform {

AudioSession::InterruptionListener AudioSession::s_listener = nullptr;
void* AudioSession::s_userData = nullptr;
AudioSession::Category AudioSession::s_category = CATEGORY_AMBIENT_SOUND;
bool AudioSession::s_active = false;
bool AudioSession::s_otherAudioPlaying = false;
int AudioSession::s_hardwareWaitSeconds = 1;

void AudioSession::Initialize(InterruptionListener listener, void* userData)
{
    s_listener = listener;
    s_userData = userData;
}

void AudioSession::SetActive(bool active)
{
    s_active = active;
    // Reads the category at the moment of activation, so SetCategory has to come first; going
    // inactive leaves the flag as it was.
    if (active && s_category == CATEGORY_MEDIA_PLAYBACK)
        s_otherAudioPlaying = false;
}

void AudioSession::WaitForHardware()
{
    // Zero or less skips the wait; a negative value cast to unsigned would become a huge sleep.
    if (s_hardwareWaitSeconds > 0)
        sleep(static_cast<unsigned>(s_hardwareWaitSeconds));
}

void AudioSession::Interrupt(InterruptionState state)
{
    if (s_listener)
        s_listener(s_userData, static_cast<unsigned long>(state));
}

void AudioSession::Reset()
{
    s_listener = nullptr;
    s_userData = nullptr;
    s_category = CATEGORY_AMBIENT_SOUND;
    s_active = false;
    s_otherAudioPlaying = false;
}

} // namespace platform
