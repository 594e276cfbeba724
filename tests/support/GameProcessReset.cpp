// The game's process-wide state, reset after every test: the bundle and
// Documents folders, the player service's configuration, and the sound
// engine with its audio session. For the whole program the sound engine
// mixes on the loopback device, and reactivating its context does not wait
// for the hardware.
#include "IO/Audio/SoundManager.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "online/TavrixSereverConfig.h"
#include "platform/AudioSession.h"
#include "support/LoopbackAudioDevice.h"
#include "support/ProcessReset.h"

namespace {

const bool s_silentAudio = [] {
    platform::AudioDevice::Install(&testsupport::LoopbackAudioDevice::Instance());
    platform::AudioSession::SetHardwareWait(0);
    return true;
}();

const testsupport::ProcessReset s_gameReset([] {
    FileSystemIPhone::setBundlePath(nullptr);
    FileSystemIPhone::setDocumentsPath(nullptr);
    TavrixSereverConfig::ForgetConfiguration();
    // Only the application's manager outlives a test.
    if (SoundManager::m_isSoundInitialized)
        SoundManager::getInstance().unInit();
    SoundManager::s_bAudioInterrupted = false;
    platform::AudioSession::Reset();
});

} // namespace
