/*
 * Holds one process-wide device pointer: Install sets it without taking ownership, and Current
 * falls back to a static default, opened through SystemAudioOutput, while the pointer is null.
 */
#include "platform/sound/AudioDevice.h"

#include "platform/sound/SystemAudioOutput.h"

namespace platform {

namespace {

class DefaultAudioDevice : public AudioDevice
{
public:
    ALCdevice* Open() override { return SystemAudioOutput::open(); }
    const ALCint* ContextAttributes() const override { return nullptr; }
};

DefaultAudioDevice s_default;
AudioDevice* s_installed = nullptr;

} // namespace

AudioDevice& AudioDevice::Current()
{
    return s_installed ? *s_installed : s_default;
}

void AudioDevice::Install(AudioDevice* device)
{
    s_installed = device;
}

} // namespace platform
