#pragma once
// Where the sound engine's OpenAL output device comes from: the default
// output device of the machine, unless another one was installed (tests
// install a loopback device they mix by hand, so that sound moves only when
// they ask).

#include <AL/alc.h>

namespace platform {

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;

    // Opens the device; null when there is none.
    virtual ALCdevice* Open() = 0;
    // The attribute list for a context on it; null for the defaults.
    virtual const ALCint* ContextAttributes() const = 0;

    // The installed device, else the default one.
    static AudioDevice& Current();
    // Null goes back to the default device. The installed object must live
    // until it is replaced.
    static void Install(AudioDevice* device);
};

} // namespace platform
