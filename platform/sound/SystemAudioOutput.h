#pragma once
// The machine's default OpenAL output device, as the game's sound and the
// music player open it. When no sound server answers, OpenAL Soft tries
// ALSA, which on a machine without a sound card writes its configuration
// errors to standard error; opening through here hands ALSA's messages to
// the log as traces instead, so that the caller's one line about running
// silent is all a plain run says.

#include <AL/alc.h>

namespace platform {

class SystemAudioOutput
{
public:
    // The default device; null when none opens.
    static ALCdevice* open();
};

} // namespace platform
