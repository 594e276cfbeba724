#pragma once
// An OpenAL loopback device for tests: nothing plays in real time, the
// mixer runs only when a test renders frames, so sources, queues and fades
// move exactly as far as the test says. Installed as the platform's audio
// device for the whole test program (GameProcessReset.cpp); renders 44100 Hz
// stereo as floats (16-bit output would add dither noise to silence).

#include "platform/sound/AudioDevice.h"

#include <vector>

namespace testsupport {

class LoopbackAudioDevice : public platform::AudioDevice
{
public:
    static constexpr int kRate = 44100;
    // Output frames of one fixed game step (1000/30 ms).
    static constexpr int kFramesPerStep = kRate / 30;

    // The program's device.
    static LoopbackAudioDevice& Instance();

    ALCdevice* Open() override;
    const ALCint* ContextAttributes() const override;

    // Mixes `frames` frames of the device last opened (while it is open);
    // interleaved left and right samples, full scale 1.
    std::vector<float> Render(int frames);
    // The root mean square of the samples.
    static double Rms(const std::vector<float>& samples);

private:
    ALCdevice* m_device = nullptr;
};

} // namespace testsupport
