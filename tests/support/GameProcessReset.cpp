// The game's process-wide state, reset after every test: the bundle and
// Documents folders, the player service's configuration, the overlay's
// folders, orientation, country, host, resource manager, atlas list,
// strings, screen factory and watchdog, the catalogue's service host and download count, the network's
// reachability, the device language, the sound engine with its audio session, the music library
// with the media handles, the soundtrack's choice of the game's music over the
// player's, the trace sink and the trigger objects' shared
// door and caravan state, the developer-run switch of the cheats, the
// skater's challenge factory, the menus' glyph seam and character sets, and
// the state machines' entry observer.
// Before the first test the application is made; after the last, the
// Documents folder is a scratch folder that outlives the music player, which
// saves its master playlist there when the process exits.
// For the whole program the sound engine mixes on
// the loopback device, and reactivating its context does not wait for the
// hardware.
#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Cheats/CheatManager.h"
#include "Game/Menus/GameMenu.h"
#include "Game/Skate/Skater.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "IO/Audio/SoundManager.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "System/COrvixASprite.h"
#include "System/COrvixMemoryStream.h"
#include "System/StringManager.h"
#include "VUV/VUVData.h"
#include "VUV/VUVUpdater.h"
#include "platform/net/Reachability.h"
#include "online/TavrixSereverConfig.h"
#include "platform/sound/AudioSession.h"
#include "platform/window/DeviceInfo.h"
#include "platform/music/MusicLibrary.h"
#include "StateMachine/StateMachine.h"
#include "support/LoopbackAudioDevice.h"
#include "support/ProcessReset.h"
#include "support/ScratchFolder.h"

#include <cstring>
#include <memory>

namespace {

const bool s_silentAudio = [] {
    platform::AudioDevice::Install(&testsupport::LoopbackAudioDevice::Instance());
    platform::AudioSession::SetHardwareWait(0);
    return true;
}();

// Made before the music player, so removed after it has saved.
std::unique_ptr<testsupport::ScratchFolder> s_documentsAtExit;

// The application prints its start line at its first use, once a process:
// made before the first test, so that no test's capture of standard output
// holds it by the chance of the tests' order. The music player, a static,
// saves at exit into the Documents folder of the time, which the resets
// leave at its default beside the build folder, where none is.
class StartedApplication : public ::testing::Environment
{
    void SetUp() override { Application::GetInstance(); }
    void TearDown() override
    {
        s_documentsAtExit = std::make_unique<testsupport::ScratchFolder>();
        FileSystemIPhone::setDocumentsPath(s_documentsAtExit->path().c_str());
    }
};
::testing::Environment* const s_startedApplication = ::testing::AddGlobalTestEnvironment(new StartedApplication);

const testsupport::ProcessReset s_gameReset([] {
    FileSystemIPhone::setBundlePath(nullptr);
    FileSystemIPhone::setDocumentsPath(nullptr);
    TavrixSereverConfig::ForgetConfiguration();
    orvix::OVQSetResourcePath(nullptr);
    orvix::g_ovqResourcePath[0] = orvix::g_ovqSavePath[0] = '\0';
    std::memcpy(orvix::ovq_country, "US", 3);
    orvix::OVQSetHost(nullptr);
    orvix::ovq_isLandscapeRight = false;
    orvix::COrvixMemoryStream::SetResourceManager(nullptr);
    orvix::COrvixASprite::SetAtlasList(nullptr);
    orvix::SetStringManager(nullptr);
    orvix::ScreenFactory::Reset();
    StateMachine::SetEntryObserver(nullptr);
    orvix::OrvixState::m_iKeepFailedCount = 0;
    orvix::OrvixState::m_bLoginFromOtherPlace = false;
    orvix::OrvixState::m_bAutoLogin = false;
    vuv::VUVData::s_catalogueHost = "http://catalogue.invalid";
    vuv::VUVUpdater::s_gamesUpdatedInThisSession = 0;
    platform::Reachability::clearForcedStatus();
    platform::Reachability::setHostName("");
    platform::DeviceInfo::setPreferredLanguage("");
    // Only the application's manager outlives a test.
    if (SoundManager::m_isSoundInitialized)
        SoundManager::getInstance().unInit();
    SoundManager::s_bAudioInterrupted = false;
    platform::AudioSession::Reset();
    MP_ShutDown();
    platform::MusicLibrary::defaultLibrary().clear();
    AnimatedTriggerObject::ResetSharedState();
    Application::s_isOS30Available = false;
    Application::s_gameMusicUsed = true;
    Application::s_trophyListener = nullptr;
    Logs::SetTraceSink(nullptr);
    CheatManager::SetDeveloperRun(false);
    Skater::s_challengeFactory = nullptr;
    GameMenu::SetGlyphPreloader(nullptr);
    std::memset(GameMenu::m_preloadFontSet, 0, sizeof GameMenu::m_preloadFontSet);
    GameMenu::m_preloadFontSetInitialized = false;
});

} // namespace
