#pragma once
// A sound engine over sound files in an entered scratch folder, listed in a
// registry of the data root, beside the game's soundtrack list (empty unless
// the case writes its own), mixing on the program's loopback device: each
// step mixes one fixed game step of output, then updates the engine. The
// application state the engine reads is restored after each test.

#include "Game/Replay/ReplayManager.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "packkit/RegistryWriter.h"
#include "support/LoopbackAudioDevice.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cMediaPlayer;

namespace soundtest {

// The application state a sound test may change.
struct ApplicationState
{
    void Save();
    void Restore() const;

    ReplayManager* replayManager = nullptr;
    SoundManager* soundManager = nullptr;
    MusicPlayer* musicPlayer = nullptr;
    cMediaPlayer* musicLibrary = nullptr;
    bool inGameMenuShown = false;
    bool pausedInGame = false;
    bool inGame = false;
    bool orvixActive = false;
    bool gameMusicUsed = true;
    bool libraryAvailable = false;
    int seed = 0;
};

class SoundFixture : public ::testing::Test
{
protected:
    static constexpr int kStepMs = 33;

    void SetUp() override;
    void TearDown() override;

    // Writes the file and lists it in the registry; its resource id.
    int AddFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // A mono 22050 Hz tone of `seconds` as 16-bit PCM.
    int AddTone(const std::string& name, double seconds = 1.0);
    // Installs the registry and makes the manager; `init` starts it.
    SoundManager& Start(bool init = true);
    // Steps of mixing then updating; the output mixed.
    std::vector<float> Step(int steps = 1);
    std::vector<float> Render(int frames) { return m_device.Render(frames); }
    // The replay manager the engine reads, recording into Documents.
    ReplayManager& StartRecording();
    // A music player over the manager (Start first), the application's;
    // its playlist file in Documents (the scratch folder).
    MusicPlayer& StartMusic();

    testsupport::ScratchFolder m_folder{ testsupport::ScratchFolder::Entered };
    packkit::RegistryWriter m_registry;
    testsupport::LoopbackAudioDevice& m_device = testsupport::LoopbackAudioDevice::Instance();
    std::unique_ptr<SoundManager> m_manager;
    std::unique_ptr<ReplayManager> m_replay;
    std::unique_ptr<MusicPlayer> m_music;
    ApplicationState m_saved;
};

} // namespace soundtest
