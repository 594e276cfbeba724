#pragma once
// The phone's audio session, as the sound engine uses it: a category, an
// active flag, whether another application's audio plays, and an
// interruption listener (a phone call, an alarm). This desktop has no other
// applications sharing the output, so other audio and interruptions come
// from whoever plays the platform's part (tests, the shell): they set the
// other-audio flag and deliver interruptions, which reach the listener at
// once on the calling (main) thread.

namespace platform {

class AudioSession
{
public:
    enum Category
    {
        // Mixes with other applications' audio.
        CATEGORY_AMBIENT_SOUND,
        // Silences other applications' audio when the session goes active.
        CATEGORY_MEDIA_PLAYBACK,
    };

    enum InterruptionState
    {
        END_INTERRUPTION = 0,
        BEGIN_INTERRUPTION = 1,
    };

    using InterruptionListener = void (*)(void* userData, unsigned long state);

    // The listener (and its argument) that interruptions are delivered to.
    static void Initialize(InterruptionListener listener, void* userData);
    static void SetCategory(Category category) { s_category = category; }
    static Category GetCategory() { return s_category; }
    // Going active in the media-playback category stops other audio.
    static void SetActive(bool active);
    static bool IsActive() { return s_active; }
    // 1 while another application's audio plays, else 0.
    static unsigned OtherAudioIsPlaying() { return s_otherAudioPlaying ? 1u : 0u; }

    // Blocks the caller while the audio hardware settles after the session
    // came back: one second unless set otherwise.
    static void WaitForHardware();
    static void SetHardwareWait(int seconds) { s_hardwareWaitSeconds = seconds; }

    // The platform's side: other audio starts or stops, an interruption
    // begins or ends (nothing happens before Initialize).
    static void SetOtherAudioPlaying(bool playing) { s_otherAudioPlaying = playing; }
    static void Interrupt(InterruptionState state);

    // Back to a fresh process's session; the hardware wait is kept.
    static void Reset();

private:
    static InterruptionListener s_listener;
    static void* s_userData;
    static Category s_category;
    static bool s_active;
    static bool s_otherAudioPlaying;
    static int s_hardwareWaitSeconds;
};

} // namespace platform
