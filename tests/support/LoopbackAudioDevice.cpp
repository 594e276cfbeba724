/*
 * Wraps an OpenAL Soft loopback device: Open keeps the handle that Render later pulls mixed frames
 * from, the attributes ask for the stereo float format Render's buffer is sized for, and Rms
 * reduces such a buffer to one level.
 */
#include "support/LoopbackAudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <cmath>

namespace testsupport {

LoopbackAudioDevice& LoopbackAudioDevice::Instance()
{
    static LoopbackAudioDevice s_device;
    return s_device;
}

ALCdevice* LoopbackAudioDevice::Open()
{
    m_device = alcLoopbackOpenDeviceSOFT(nullptr);
    return m_device;
}

const ALCint* LoopbackAudioDevice::ContextAttributes() const
{
    static const ALCint kAttributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0
    };
    return kAttributes;
}

std::vector<float> LoopbackAudioDevice::Render(int frames)
{
    // Two zeroed floats per frame, so rendering without a device gives silence of the asked
    // length.
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    if (m_device)
        alcRenderSamplesSOFT(m_device, samples.data(), frames);
    return samples;
}

double LoopbackAudioDevice::Rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace testsupport
