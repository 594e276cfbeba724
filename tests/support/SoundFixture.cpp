/*
 * Builds a sound engine for each test and dismantles it afterwards. AddFile and AddTone write
 * sound files and gather their registry entries; Start then takes the registry's bytes and makes
 * the manager, so files have to be added before it. Step drives the loopback device and the
 * manager together, while StartRecording and StartMusic attach further objects to that manager and
 * publish them in the application. TearDown destroys these objects before the saved application
 * state goes back.
 */
#include "support/SoundFixture.h"

#include "Core/Application.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Scripts/Random.h"
#include "IO/Audio/MusicArray.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "support/SoundSamples.h"
#include "packkit/ByteWriter.h"
#include "packkit/MusicLibraryWriter.h"
#include "packkit/WaveWriter.h"

#include <algorithm>

namespace soundtest {

// Copies raw pointers and flags only, so nothing here is owned. It has to run before the test
// changes any of them, as Restore writes back exactly what was read here.
void ApplicationState::Save()
{
    const Application& app = Application::GetInstance();
    replayManager = app.m_replayManager;
    soundManager = app.m_soundManager;
    musicPlayer = app.m_musicPlayer;
    musicLibrary = app.m_musicLibrary;
    inGameMenuShown = app.m_inGameMenuShown;
    pausedInGame = app.m_pausedInGame;
    inGame = app.m_inGame;
    orvixActive = app.m_orvixActive;
    gameMusicUsed = Application::s_gameMusicUsed;
    libraryAvailable = Application::s_isOS30Available;
    seed = Random::s_seed;
}

void ApplicationState::Restore() const
{
    Application& app = Application::GetInstance();
    app.m_replayManager = replayManager;
    app.m_soundManager = soundManager;
    app.m_musicPlayer = musicPlayer;
    app.m_musicLibrary = musicLibrary;
    app.m_inGameMenuShown = inGameMenuShown;
    app.m_pausedInGame = pausedInGame;
    app.m_inGame = inGame;
    app.m_orvixActive = orvixActive;
    Application::s_gameMusicUsed = gameMusicUsed;
    Application::s_isOS30Available = libraryAvailable;
    Random::s_seed = seed;
}

void SoundFixture::SetUp()
{
    m_saved.Save();
    FileSystemIPhone::setDocumentsPath(m_folder.path().c_str());
    // The soundtrack list every music player reads, without a track until
    // a case writes its own.
    EXPECT_TRUE(packkit::MusicLibraryWriter().writeFile(MusicArray::kFileName));
}

void SoundFixture::TearDown()
{
    // Both steps below need the objects alive: the manager leaves the application's update list
    // before it is destroyed, and recording stops while the manager registered with the replay is
    // still there.
    Application& app = Application::GetInstance();
    if (m_manager)
        app.UnRegisterForUpdate(m_manager.get());
    if (m_replay)
        m_replay->SwitchState(ReplayManager::STATE_STOPPED);
    // The music player was built over the manager, so it goes first. The saved state returns after
    // all three, which replaces the application's pointers to the destroyed objects.
    m_music.reset();
    m_manager.reset();
    m_replay.reset();
    m_saved.Restore();
    FileManager::Destroy();
}

int SoundFixture::AddFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    packkit::ByteWriter::writeFile(name, bytes);
    // The constant's name is the file name with each dot replaced: "step.wav" is listed as
    // "step_wav".
    std::string constant = name;
    std::replace(constant.begin(), constant.end(), '.', '_');
    return m_registry.add(constant, name, static_cast<int32_t>(bytes.size()));
}

int SoundFixture::AddTone(const std::string& name, double seconds)
{
    // The frame count is cut to a whole number: 0.5 seconds gives 11025 frames.
    return AddFile(name, packkit::WaveWriter::pcm16(22050, 1, Tone(static_cast<int>(22050 * seconds))));
}

SoundManager& SoundFixture::Start(bool init)
{
    const std::vector<uint8_t> registry = m_registry.bytes();
    EXPECT_TRUE(FileManager::InitFromMemory(registry.data(), static_cast<int>(registry.size())));
    m_manager = std::make_unique<SoundManager>();
    if (init)
        m_manager->init();
    return *m_manager;
}

std::vector<float> SoundFixture::Step(int steps)
{
    std::vector<float> output;
    for (int step = 0; step < steps; ++step) {
        // Mixing comes before the update, so a change the update makes is first heard in the
        // following step's output.
        const std::vector<float> mixed = m_device.Render(testsupport::LoopbackAudioDevice::kFramesPerStep);
        output.insert(output.end(), mixed.begin(), mixed.end());
        m_manager->update(kStepMs);
    }
    return output;
}

ReplayManager& SoundFixture::StartRecording()
{
    // Start has to come first, as the manager's pointer is registered here. The application sees
    // the replay manager only once it is recording.
    m_replay = std::make_unique<ReplayManager>();
    EXPECT_TRUE(m_replay->Init(nullptr));
    m_replay->Register(m_manager.get());
    m_replay->SwitchState(ReplayManager::STATE_RECORDING);
    Application::GetInstance().m_replayManager = m_replay.get();
    return *m_replay;
}

MusicPlayer& SoundFixture::StartMusic()
{
    m_music = std::make_unique<MusicPlayer>(*m_manager);
    Application::GetInstance().m_musicPlayer = m_music.get();
    return *m_music;
}

} // namespace soundtest
