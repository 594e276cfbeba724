/*
 * Runs the game as a whole: it builds the managers, advances and draws the frames, pauses and
 * resumes play and takes everything down again. InitIPhone makes the platform objects through a
 * factory and then calls Init, which needs them; Quit undoes both. In a frame, Update asks the
 * step counter how many steps are due, gives the registered updatables one pass if there are some,
 * and then draws. Engine input enters at OnEvent and leaves as events raised on the event manager.
 * Settings are written to the stored profile one group at a time, and platform requests go to a
 * view that may be absent.
 */
#include "Core/Application.h"

#include "CProcessBufferHeap.h"
#include "Core/IApplicationView.h"
#include "Core/IDrawable.h"
#include "Core/IUpdatable.h"
#include "Core/Logs.h"
#include "Core/OverlayHooks.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/PyData/PyDataArrays.h"
#include "Data/PyData/PyDataConstants.h"
#include "Data/Settings/GameProfile.h"
#include "DataReloader/DataReloaderManager.h"
#include "EngineDevice.h"
#include "EventManager/EventManager.h"
#include "EventManager/EventRegister.h"
#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvMouseButton.h"
#include "EventManager/Events/EvMouseWheel.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Cheats/CheatManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/Skater.h"
#include "Game/Trophy/Trophy.h"
#include "Game/World/IWorldManager.h"
#include "Game/World/VLReplayObserver.h"
#include "Game/World/VLServerConfigObserver.h"
#include "Game/ResManager/FileManager.h"
#include "Game/automat/Automat.h"
#include "IO/Accelerometer/AccelerometerIPhone.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "MediaPlayer/MediaPlayerIPhone.h"
#include "StateMachine/StateBase.h"
#include "StateMachine/StateMachine.h"
#include "Text/StringMgr.h"
#include "io/IFileSystem.h"
#include "online/CIPhoneSocket.h"
#include "os/Timer.h"
#include "platform/runloop/MainThread.h"
#include "platform/music/MusicLibrary.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using engine::os::Timer;

const char* const Application::s_kOrientationStyles[2] = { "NORMAL", "AUTO" };
engine::video::IVideoDriver* Application::s_videoDriver = nullptr;
// Steps that were due in the latest unpaused frame; 0 when the frame only drew.
int Application::m_numUpdatesNeeded = 0;
// False when the user's own library is the chosen music: only then do Pause and Resume touch the
// library player.
bool Application::s_gameMusicUsed = true;
// Holds whether the default music library has songs, as InitMusicLibrary finds it, and not a
// system version.
bool Application::s_isOS30Available = false;

namespace {

constexpr const char* kMenuMovie = "./dummy.swf";
constexpr const char* kOverlayClickSound = "mem_sfx_clic.wav";
constexpr int kGlyphCacheSize = 1024;
constexpr int kMusicLibraryPlaying = cMediaPlayer::STATE_PLAYING;

// Difficulty group of challenges 1 to 40; -1 for ids without a challenge.
constexpr int kChallengeGroups[Application::kChallengeCount] = {
    0, 0, 1, 1, 1, 0, 1, 2, 2, 0, 1, 2, -1, -1, -1, -1, 1, 0, 1, 2,
    2, 1, 0, 2, 2, 0, 1, 2, 0, 2, 1, 1, 1,  0,  2,  1,  1, 2, 2, 2,
};

// Takes the pointer by reference and clears it, so that later null checks hold and a second call
// does nothing.
template <class T>
void Destroy(T*& object)
{
    delete object;
    object = nullptr;
}

// The engine's wheel value as an int; values no int holds read as 0.
int TruncateWheel(engine::f32 wheel)
{
    // Converting a float that no int holds is undefined. The bound is the largest float below
    // 2^31, and the test is negated because NaN fails every comparison and must end up here too.
    // Other values are cut towards zero: 1.9 gives 1 and -1.9 gives -1.
    if (!(std::fabs(wheel) < 2147483520.0f))
        return 0;
    return static_cast<int>(wheel);
}

// Stands in for the view when there is none: the caller still gets a terminated, empty string. A
// null buffer or one without room is left alone.
void ClearText(char* buf, int size)
{
    if (buf && size > 0)
        buf[0] = '\0';
}

} // namespace

Application& Application::GetInstance()
{
    static Application s_instance;
    return s_instance;
}

Application::Application()
{
    std::puts(">>>>>>>>>>>>>>>>>> started");
}

// The managers are gone by now (Quit); only the containers remain.
Application::~Application() = default;

void Application::SetManagerFactory(ManagerFactory* factory)
{
    // Null selects the built-in factory, so m_factory can be used without a check. Objects made
    // earlier are not made again, so a factory has to be set before InitIPhone to supply them all.
    m_factory = factory ? factory : &m_defaultFactory;
}

bool Application::InitIPhone(engine::EngineDevice* device, float left, float top, float right, float bottom)
{
    if (!device) {
        Logs::errorf("the application has no engine device");
        return false;
    }
    // These come before Init, which refuses to start without the file system and takes the data
    // folder from it.
    m_fileSystem = m_factory->CreateFileSystem();
    m_touchScreen = m_factory->CreateTouchScreen(left, top, right, bottom);
    m_accelerometer = m_factory->CreateAccelerometer();
    m_moviePlayer = m_factory->CreateMoviePlayer(m_runLoop);
    // Registered ahead of the managers, so in each pass the touch screen and the accelerometer are
    // updated before the events and the state machine.
    RegisterForUpdate(m_touchScreen);
    RegisterForUpdate(m_accelerometer);
    CIPhoneSocket::Startup();
    return Init(device);
}

bool Application::Init(engine::EngineDevice* device)
{
    if (!device || !m_fileSystem) {
        Logs::errorf("the application starts without its device or platform objects");
        return false;
    }
    // No extra reference is taken here, while Quit drops one: the application takes over the
    // caller's.
    m_device = device;
    Timer::setSpeed(1.0f);
    if (!device->getFileSystem()->changeWorkingDirectoryTo(m_fileSystem->getResourcesPath()))
        Logs::errorf("cannot enter the game data folder \"%s\"", m_fileSystem->getResourcesPath());
    device->setEventReceiver(this);
    engine::setProcessBufferHeapSize(kProcessBufferHeapSize);

    s_videoDriver = device->getVideoDriver();
    // A device without a video driver does not end the start: the options are skipped, and _Draw
    // later returns at once.
    if (s_videoDriver) {
        for (unsigned option : kDriverOptions)
            s_videoDriver->setOption(option, true);
    }
    SkateScriptWrapper::SetHost(this);

    FileManager::Init();
    CreateManagers();
    m_serverConfigObserver->Init(m_replayObserver);
    InitFlashLayer();
    std::fill(std::begin(m_glyphsPreloaded), std::end(m_glyphsPreloaded), false);
    m_cheatManager->Init();
    Skater::s_challengeFactory = &Challenge::Create;
    m_replayManager->Init(nullptr);
    InitSound();
    m_musicPlayer = &MusicPlayer::getInstance();
    InitMusicLibrary();
    m_controlManager->SetEnabled(true);
    RegisterFrameObjects();

    // The counter's start time is read only now, so the long set-up above stays out of its count.
    SetUpdatesPerSecond(kDefaultFps);
    m_stateMachine->_switchState(m_factory->CreateFirstState());
    FlushDTHistory();
    return true;
}

// The order matters: the constants take the file system and the data reloader by reference, and
// the replay observer takes the replay manager, so those must exist first. DestroyManagers deletes
// in the opposite order, so a manager added here needs its line there as well.
void Application::CreateManagers()
{
    m_stringMgr = m_factory->CreateStringMgr();
    m_controlManager = m_factory->CreateControlManager();
    m_eventManager = m_factory->CreateEventManager();
    m_eventRegister = m_factory->CreateEventRegister();
    m_stateMachine = m_factory->CreateStateMachine();
    m_dataReloader = m_factory->CreateDataReloader();
    m_pyConstants = m_factory->CreatePyConstants(*m_fileSystem, *m_dataReloader);
    m_pyArrays = m_factory->CreatePyArrays();
    m_cheatManager = m_factory->CreateCheatManager();
    m_replayManager = m_factory->CreateReplayManager();
    m_trophy = m_factory->CreateTrophy();
    m_inventory = m_factory->CreateInventory();
    m_serverConfigObserver = m_factory->CreateServerConfigObserver();
    m_replayObserver = m_factory->CreateReplayObserver(m_replayManager);
}

// RenderFX has to be initialised before the menu object is made and loaded. Quit mirrors this: it
// unloads and deletes the menu object and only then finalizes RenderFX.
void Application::InitFlashLayer()
{
    RenderFX::InitializationParameters params;
    params.driver = s_videoDriver;
    params.glyph_cache_width = kGlyphCacheSize;
    params.glyph_cache_height = kGlyphCacheSize;
    RenderFX::Initialize(params);

    m_menuFX = m_factory->CreateMenuFX();
    m_menuFX->Load(kMenuMovie, nullptr);
    m_menuFX->Update(0, false);
    m_menuFX->FindRoot();
    RenderFX::ForceTexturesToVRAM(false, nullptr);
}

void Application::InitSound()
{
    m_soundManager = &SoundManager::getInstance();
    m_soundManager->init();
    m_soundManager->allocBuffers();
}

// The user's library may be chosen once it holds songs: its player is the
// application's own, its list all songs, queued whole.
void Application::InitMusicLibrary()
{
    s_isOS30Available = platform::MusicLibrary::defaultLibrary().hasSongs();
    // Quit tests the same flag before it stops and shuts down the player, so the flag has to keep
    // its value while the player exists. A repeated call keeps the player already made.
    if (!s_isOS30Available || m_musicLibrary)
        return;
    cMediaPlayer::Initialize();
    m_musicLibrary = new cMediaPlayer(MP_PLAYER_APPLICATION, MP_QUERY_SONGS);
    m_musicLibrary->Prepare();
}

// The order of registration is the order of updates: events go out before the state machine runs,
// and the observers come last.
void Application::RegisterFrameObjects()
{
    RegisterForUpdate(m_eventManager);
    RegisterForUpdate(m_stateMachine);
    RegisterForUpdate(m_soundManager);
    RegisterForUpdate(m_cheatManager);
    RegisterForUpdate(m_serverConfigObserver);
    RegisterForUpdate(m_replayObserver);
    m_drawables.push_back(m_stateMachine);
}

void Application::Update()
{
    MAIN_THREAD_ONLY();
    // While paused the counter is not advanced and nothing is updated. A few more frames are still
    // drawn, then drawing stops too: were kPauseFramesToDraw 2, two calls would draw and the third
    // would do nothing.
    if (m_paused) {
        if (m_pauseFramesToDraw > 0) {
            _Draw();
            --m_pauseFramesToDraw;
        }
        return;
    }
    // The counter is given real time and the slow-motion factor separately, because the Timer's
    // own speed is already changed by SetSlowMotion and set to 0 by Pause.
    const int steps = m_frameCounter.Advance(Timer::getRealTime(), m_slowMotion);
    // Set before the pass below, so that code run by it can read how many steps are due.
    m_numUpdatesNeeded = steps;
    m_stepsRun += steps;
    if (steps > 0) {
        // One pass however many steps are due; the world repeats its own.
        const int stepMs = m_frameCounter.GetStepMs();
        UpdateAll(stepMs);
        if (m_controlManager)
            m_controlManager->Update(stepMs);
    }
    _Draw();
}

// The snapshot is a member, so an update must not call back into this method: refilling the vector
// would break the walk in progress.
void Application::UpdateAll(int stepMs)
{
    // Updatables register and unregister during the walk: walk a snapshot,
    // and once something left the order, skip what is no longer in it (it
    // may be deleted already).
    m_updateWalk.assign(m_updatables.begin(), m_updatables.end());
    // Comparing the count avoids a search per entry in a pass where nothing leaves. Say the
    // snapshot is A, B, C and A unregisters C: the count now differs, B is found in the list and
    // updated, C is not found and is skipped. An object registered during the walk waits for the
    // next pass.
    const unsigned removals = m_updatableRemovals;
    for (IUpdatable* updatable : m_updateWalk) {
        if (m_updatableRemovals != removals &&
            std::find(m_updatables.begin(), m_updatables.end(), updatable) == m_updatables.end())
            continue;
        updatable->update(stepMs);
    }
}

void Application::_Draw()
{
    engine::video::IVideoDriver* driver = s_videoDriver;
    if (!driver)
        return;
    driver->setClearColor(engine::video::SColor(255, 0, 0, 0));
    driver->clearBuffers(3);
    driver->beginScene();
    // Unlike UpdateAll, both drawing loops walk the live list without a snapshot, so the list must
    // not change while they run.
    for (const IDrawable* drawable : m_drawables)
        drawable->draw();

    const engine::core::dimension2d<engine::s32>& screen = driver->getScreenSize();
    const engine::core::rect<engine::s32> fullScreen(0, 0, screen.Width, screen.Height);
    // The drawables may have narrowed the viewport or the scissor in the first pass; the 2D pass
    // starts from the full screen whatever they left.
    driver->setViewPort(fullScreen);
    driver->setScissor(fullScreen);
    driver->beginScene2D();
    for (const IDrawable* drawable : m_drawables)
        drawable->Draw2D();
    TouchScreenBase::drawTouchRegionDebug();
    driver->endScene2D();
    driver->endScene();
    driver->swapBuffers(0);
}

void Application::Pause()
{
    if (m_paused)
        return; // a second pause would save the stopped clock's speed
    // Resume does not clear this mark.
    if (m_inGame)
        m_pausedInGame = true;
    m_paused = true;
    // Read before the clock is stopped, since Resume puts this value back: a game paused at slow
    // motion 0.5 goes on at 0.5.
    m_savedTimerSpeed = Timer::getSpeed();
    Timer::setSpeed(0.0f);
    m_pauseFramesToDraw = kPauseFramesToDraw;
    if (m_replayManager)
        m_replayManager->Pause();
    PauseWorld();
    if (SoundManager::m_isSoundInitialized && m_soundManager) {
        m_soundManager->DeactivateContext();
        PauseMusicLibrary();
    }
}

void Application::PauseWorld()
{
    // The factory must have a world to give here. Only the skater and its current challenge may be
    // missing.
    IWorldManager* world = GetWorld();
    world->pause();
    ISkater* skater = world->GetSkater();
    if (Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr)
        challenge->Pause();
}

void Application::PauseMusicLibrary()
{
    // The library player is left alone unless the user's music is the chosen source, the library
    // has songs and the player is really playing.
    if (!s_gameMusicUsed && s_isOS30Available && m_musicLibrary &&
        m_musicLibrary->GetPlayerState() == kMusicLibraryPlaying)
        m_musicLibrary->Pause();
}

void Application::Resume()
{
    if (!m_paused)
        return; // nothing to restore; the saved speed would undo slow motion
    m_paused = false;
    Timer::setSpeed(m_savedTimerSpeed);
    GetWorld()->resume();
    if (SoundManager::m_isSoundInitialized && SoundManager::s_bAudioInterrupted && m_soundManager) {
        // The context is active again before the library or the game's sounds are started.
        m_soundManager->ActivateContext();
        ResumeMusicLibrary();
    }
    if (!m_vuv && m_soundManager && MaySoundsResume())
        m_soundManager->ResumeAllSounds(-1);
    if (m_replayManager)
        m_replayManager->Resume();
}

void Application::ResumeMusicLibrary()
{
    if (!s_gameMusicUsed && s_isOS30Available && m_musicLibrary &&
        m_musicLibrary->GetPlayerState() != kMusicLibraryPlaying)
        m_musicLibrary->Play();
}

void Application::OnOrientationChanged()
{
    GetWorld()->OnOrientationChanged();
    if (HudMenu::m_hudMenu)
        HudMenu::m_hudMenu->OnOrientationChanged();
}

bool Application::MaySoundsResume()
{
    // While the overlay is active, sounds wait for SetOrvixState(false), which resumes them
    // itself.
    if (m_orvixActive)
        return false;
    if (!m_inGame)
        return true;
    // In play the sounds stay paused unless something already holds the
    // game still: the in-game state opens its pause menu on its next update.
    ISkater* skater = GetWorld()->GetSkater();
    const bool hudMenuShown = HudMenu::m_hudMenu && HudMenu::m_hudMenu->m_menuShown;
    // A missing skater counts as neither blocked nor in a dialogue.
    return m_hudPaused || hudMenuShown || (skater && (skater->IsBlocked() || skater->IsInChallengeDialog()));
}

void Application::Quit()
{
    if (s_isOS30Available) {
        if (m_musicLibrary)
            m_musicLibrary->Stop();
        Destroy(m_musicLibrary);
        cMediaPlayer::ShutDown();
    }
    if (m_stateMachine) {
        // The states go first, while the world and the managers they may use still exist. The loop
        // relies on each pop shortening the stack.
        while (!m_stateMachine->isEmpty())
            m_stateMachine->popState();
    }
    // The world's skater and cameras detach from the bus as they go, so the
    // world goes while every manager still exists.
    m_factory->DestroyWorld();
    if (m_menuFX)
        m_menuFX->Unload();
    Destroy(m_menuFX);
    RenderFX::Finalize();
    DestroyManagers();
    // Scripts lose their host and the driver pointer is cleared before the device that supplied
    // the driver is dropped.
    SkateScriptWrapper::SetHost(nullptr);
    s_videoDriver = nullptr;
    if (m_device) {
        m_device->drop();
        m_device = nullptr;
    }
}

void Application::DestroyManagers()
{
    // Both lists hold bare pointers to objects deleted below, so they are emptied first. Clearing
    // does not raise m_updatableRemovals, which UpdateAll relies on to notice departures, so Quit
    // must not be called from inside an update pass.
    m_updatables.clear();
    m_drawables.clear();
    m_soundManager = nullptr; // a singleton of its own
    m_musicPlayer = nullptr;

    // In reverse order of creation.
    Destroy(m_replayObserver);
    Destroy(m_serverConfigObserver);
    Destroy(m_inventory);
    Destroy(m_trophy);
    Destroy(m_replayManager);
    Destroy(m_cheatManager);
    Destroy(m_pyArrays);
    Destroy(m_pyConstants);
    Destroy(m_dataReloader);
    Destroy(m_stateMachine);
    Destroy(m_eventRegister);
    Destroy(m_eventManager);
    Destroy(m_controlManager);
    Destroy(m_stringMgr);
    Automat::DestroyMgr();
    FileManager::Destroy();

    // The platform objects go after the managers, which were made later and may still refer to
    // them: the constants were given the file system by reference.
    CIPhoneSocket::Clearup();
    Destroy(m_moviePlayer);
    Destroy(m_accelerometer);
    Destroy(m_touchScreen);
    Destroy(m_fileSystem);
}

// The list does not own its entries: an object has to unregister before it is deleted. One
// registered twice is updated twice in a pass, and a single UnRegisterForUpdate removes both
// entries.
void Application::RegisterForUpdate(IUpdatable* updatable)
{
    if (updatable)
        m_updatables.push_back(updatable);
}

void Application::UnRegisterForUpdate(IUpdatable* updatable)
{
    if (!updatable)
        return;
    const auto removed = std::remove(m_updatables.begin(), m_updatables.end(), updatable);
    if (removed == m_updatables.end())
        return;
    m_updatables.erase(removed, m_updatables.end());
    // Raised only when something really left the list, as this makes a running UpdateAll search
    // for each remaining entry.
    ++m_updatableRemovals;
}

void Application::SetSlowMotion(float factor)
{
    // A factor of 0 is accepted and stops the clock. Negative, infinite and NaN factors are
    // refused and the previous one stays in force.
    if (!std::isfinite(factor) || factor < 0.0f) {
        Logs::errorf("slow-motion factor %f refused", static_cast<double>(factor));
        return;
    }
    m_slowMotion = factor;
    Timer::setSpeed(factor);
}

float Application::getDT(bool measured)
{
    const FrameStepCounter& counter = GetInstance().m_frameCounter;
    // Without measuring, the result is the nominal length of a step in seconds: 0.02 at 50 updates
    // per second.
    return measured ? counter.GetFrameTime() : 1.0f / static_cast<float>(counter.GetFps());
}

void Application::SetUpdatesPerSecond(int fps)
{
    m_frameCounter.Start(Timer::getRealTime(), fps);
}

float Application::getAverageDT()
{
    // Nothing is averaged: this is the nominal step, however long the frames really take.
    return getDT(false);
}

void Application::FlushDTHistory()
{
    GetInstance().m_frameCounter.FlushHistory();
}

void Application::SetOrvixState(bool active)
{
    // Stored before the check for a sound manager, because MaySoundsResume reads it on the next
    // Resume in either case.
    m_orvixActive = active;
    if (!m_soundManager)
        return;
    if (active)
        m_soundManager->PauseAllSounds(kOverlayClickSound);
    else
        m_soundManager->ResumeAllSounds(-1);
}

// Null before Init has made the managers and again after Quit; the caller does not own the object.
Scriptable* Application::GetControlManager()
{
    return m_controlManager;
}

IWorldManager* Application::GetWorld()
{
    // Asked of the factory on each call and not kept here, so no stale pointer remains after
    // DestroyWorld.
    return m_factory->GetWorld();
}

ISoundManager* Application::GetSoundManager()
{
    return m_soundManager;
}

IMusicPlayer* Application::GetMusicPlayer()
{
    return m_musicPlayer;
}

// Loads the stored record, lets change set its fields and writes the whole record back, so that
// saving one setting keeps the stored values of the others. The result tells only whether the
// write succeeded.
template <class Change>
bool Application::SaveProfileField(Change change)
{
    // A missing or unreadable record leaves the defaults in place.
    GameProfile profile;
    profile.Load(GameProfile::s_gameProfileResource);
    change(profile);
    return profile.Save(GameProfile::s_gameProfileResource);
}

bool Application::LoadOrientationStyle()
{
    GameProfile profile;
    const bool loaded = profile.Load(GameProfile::s_gameProfileResource);
    // Without a readable record AUTO is used and applied as well: false means that nothing was
    // loaded, not that no style is in force.
    m_orientationStyle = loaded ? profile.m_orientationStyle : ORIENTATION_AUTO;
    // Every stored style but AUTO shows a fixed landscape; an unknown one is
    // kept as NORMAL so that it is saved back as a known style.
    if (m_orientationStyle != ORIENTATION_NORMAL && m_orientationStyle != ORIENTATION_AUTO) {
        Logs::errorf("unknown orientation style %d in the settings, NORMAL used", m_orientationStyle);
        m_orientationStyle = ORIENTATION_NORMAL;
    }
    ApplyOrientationStyle();
    return loaded;
}

void Application::ApplyOrientationStyle()
{
    if (m_orientationStyle == ORIENTATION_NORMAL) {
        std::puts("---------SetStatusBarOrientation(false)");
        if (m_view)
            m_view->SetStatusBarOrientation(false);
        return;
    }
    std::puts("---------UpdateAutoOrientation()");
    if (m_view)
        m_view->UpdateAutoOrientation();
}

bool Application::SaveOrientationStyle()
{
    return SaveProfileField([this](GameProfile& profile) { profile.m_orientationStyle = m_orientationStyle; });
}

bool Application::SaveLanguage()
{
    return SaveProfileField([this](GameProfile& profile) { profile.m_language = m_language; });
}

bool Application::SaveInvertY()
{
    return SaveProfileField([this](GameProfile& profile) { profile.m_invertY = m_invertY; });
}

bool Application::SaveToggleControls()
{
    // The left-handed layout is stored as 1 and the normal one as 0.
    return SaveProfileField([this](GameProfile& profile) { profile.m_controlsFlipped = m_leftHanded ? 1 : 0; });
}

bool Application::SaveMusicType()
{
    // Type 0 stands for the game's own music and 1 for the user's library.
    return SaveProfileField([](GameProfile& profile) { profile.m_musicType = s_gameMusicUsed ? 0 : 1; });
}

bool Application::SaveVolume()
{
    const SoundManager& sound = SoundManager::getInstance();
    return SaveProfileField([&sound](GameProfile& profile) {
        // Volumes are stored as whole hundredths with the rest cut off: 0.5 becomes 50 and 0.758
        // becomes 75.
        profile.m_effectsVolume = static_cast<int>(sound.getSfxVolume() * 100.0f);
        profile.m_musicVolume = static_cast<int>(sound.getMusicVolume() * 100.0f);
    });
}

bool Application::OnEvent(const engine::SEvent& event)
{
    switch (event.EventType) {
    case engine::EET_KEY_INPUT_EVENT:
        RaiseKeyEvent(event);
        return true;
    case engine::EET_MOUSE_INPUT_EVENT:
        // Taken even when nothing is raised, such as the cursor moves that
        // touches post.
        RaiseMouseEvent(event);
        return true;
    default:
        return false;
    }
}

void Application::RaiseEvent(const IEvent& event)
{
    if (m_eventManager)
        m_eventManager->raise(event);
}

void Application::RaiseKeyEvent(const engine::SEvent& event)
{
    const engine::SEvent::SKeyInput& key = event.KeyInput;
    const int character = static_cast<int>(key.Char);
    // Read before SetPressed below changes it, so that listeners can tell a first press (down, not
    // pressed before) from a repeat (down, pressed before). The register changes only after the
    // event is raised, so a listener that asks it still sees the earlier state.
    const bool wasPressed = m_eventRegister && m_eventRegister->IsPressed(character);
    if (m_eventManager) {
        m_eventManager->raise(EvKeyboard(character, static_cast<int>(key.Key), key.PressedDown, wasPressed, key.Shift,
                                         key.Control, false));
    }
    if (m_eventRegister)
        m_eventRegister->SetPressed(character, key.PressedDown);
}

void Application::RaiseMouseEvent(const engine::SEvent& event)
{
    const engine::SEvent::SMouseInput& mouse = event.MouseInput;
    if (!m_eventManager)
        return;
    switch (mouse.Event) {
    case engine::EMIE_MMOUSE_PRESSED_DOWN:
    case engine::EMIE_MMOUSE_LEFT_UP:
        // Both events become button 1, with true for the press and false for LEFT_UP, its release.
        // Moves and the other buttons raise nothing.
        m_eventManager->raise(EvMouseButton(1, mouse.Event == engine::EMIE_MMOUSE_PRESSED_DOWN,
                                            static_cast<short>(mouse.X), static_cast<short>(mouse.Y)));
        break;
    case engine::EMIE_MOUSE_WHEEL:
        m_eventManager->raise(EvMouseWheel(TruncateWheel(mouse.Wheel)));
        break;
    default:
        break;
    }
}

void (*Application::s_trophyListener)(int) = nullptr;

// Only passes the id on: the queue that GetUnlockedTrophy reads is not changed, and without a
// listener nothing happens.
void Application::UnlockTrophy(int id)
{
    if (s_trophyListener)
        s_trophyListener(id);
}

int Application::GetUnlockedTrophy() const
{
    // Only looks at the front entry, or gives -1 for an empty queue; the same id comes back until
    // RemoveUnlockedTrophy takes it out.
    return m_unlockedTrophies.empty() ? -1 : m_unlockedTrophies.front();
}

void Application::RemoveUnlockedTrophy()
{
    if (!m_unlockedTrophies.empty())
        m_unlockedTrophies.pop_front();
}

// Stores nothing: it tells whether the whole group of the given challenge is done. Challenge 6 is
// in group 0 with 1, 2, 10, 18, 23, 26, 29 and 34, so the answer is true only when all nine have a
// value other than 0. Ids 13 to 16 have no group and give false.
bool Application::SetChallengeCompletedForTrophy(int challenge)
{
    if (challenge < 1 || challenge > kChallengeCount)
        return false;
    const int group = kChallengeGroups[challenge - 1];
    if (group < 0)
        return false;
    for (int i = 0; i < kChallengeCount; ++i) {
        if (kChallengeGroups[i] == group && m_challengeValues[i].value == 0)
            return false;
    }
    return true;
}

void Application::SaveChallengeValue(int, int, int)
{
    // Challenge results are not kept between sessions.
}

void Application::SaveGenericCharactersStatus()
{
    // The generic characters' states are not kept between sessions.
}

// The view is optional. Without one, this and the requests below do nothing, or give false, null
// or an empty string.
bool Application::CanCreateVUV() const
{
    return m_view && m_view->CanCreateVUV();
}

void Application::SetStatusBarPortrait()
{
    if (m_view)
        m_view->SetStatusBarPortrait();
}

void Application::SetAnimationInterval(double seconds)
{
    if (m_view)
        m_view->SetAnimationInterval(seconds);
}

void Application::StartBuyFull()
{
    if (m_view)
        m_view->StartBuyFull();
}

// The result is null without a view, so the caller has to test it.
VUV* Application::CreateVUV(int language)
{
    return m_view ? m_view->CreateVUV(language) : nullptr;
}

void Application::ShowStatusBar(bool show)
{
    if (m_view)
        m_view->ShowStatusBar(show);
}

void Application::ShowActivityIndicator(bool show)
{
    if (m_view)
        m_view->ShowActivityIndicator(show);
}

void Application::EnableAccelerator(bool on)
{
    if (m_view)
        m_view->EnableAccelerator(on);
}

void Application::GetYouTubeUser(char* buf, int size)
{
    if (m_view)
        m_view->GetYouTubeUser(buf, size);
    else
        ClearText(buf, size);
}

void Application::GetYouTubePassword(char* buf, int size)
{
    if (m_view)
        m_view->GetYouTubePassword(buf, size);
    else
        ClearText(buf, size);
}

void Application::InitYouTubeLogin()
{
    if (m_view)
        m_view->InitYouTubeLogin();
}

void Application::UninitYouTubeLogin()
{
    if (m_view)
        m_view->UninitYouTubeLogin();
}

void Application::ShowYouTubeLoginFields()
{
    if (m_view)
        m_view->ShowYouTubeLoginFields();
}

void Application::HideYouTubeLoginFields()
{
    if (m_view)
        m_view->HideYouTubeLoginFields();
}

void Application::ShowYouTubeActivity(bool show)
{
    if (m_view)
        m_view->ShowYouTubeActivity(show);
}

void autoStartGame(int, const char*)
{
    // The social overlay's game invitations start nothing in this game.
}

void enterLeaderBoard()
{
    // The game has no leader board for the overlay to open.
}
