#pragma once
// The process-wide application: owns the engine device and every manager of
// the game, creates them in a fixed order, runs the fixed-step frame (count
// the steps due, update every updatable once, draw every drawable), carries
// pause, resume and quit, the player settings, the translation of engine
// input into game events and the trophy and challenge hooks. Main thread only.

#include "Core/FrameStepCounter.h"
#include "Core/ManagerFactory.h"
#include "Game/Scripts/IScriptHost.h"
#include "IEventReceiver.h"
#include "video/EDriverTypes.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {
class RunLoop;
}

namespace engine {
class EngineDevice;
namespace video {
class IVideoDriver;
}
} // namespace engine

class IApplicationView;
class IDrawable;
class IEvent;
class IUpdatable;
class MusicPlayer;
class SoundManager;
class VUV;
class cMediaPlayer;

class Application : public engine::IEventReceiver, public IScriptHost
{
public:
    static constexpr int kLanguageCount = 6;
    static constexpr int kGlyphSetCount = 7;
    static constexpr int kChallengeCount = 40;
    static constexpr int kTrophyCount = 20;
    static constexpr int kDefaultFps = 30;
    static const char* const s_kOrientationStyles[2];

    enum OrientationStyle
    {
        ORIENTATION_NORMAL = 0, // fixed landscape
        ORIENTATION_AUTO = 1, // follows the device
    };

    // The generic characters' unlock states.
    enum GenericCharacterStatus
    {
        GENERIC_LOCKED = 0,
        GENERIC_UNLOCKED = 2,
    };
    static constexpr int kGenericCharacterCount = 2;
    struct GenericCharacter
    {
        int32_t status = GENERIC_LOCKED;
        int32_t reserved = 0;
    };

    struct ChallengeValue
    {
        int value = 0; // best result, shown by the challenge description
        int extra = 0;
    };

    static Application& GetInstance();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Set before InitIPhone to replace the objects the application makes.
    void SetManagerFactory(ManagerFactory* factory);
    // The platform's main view, or null.
    void SetView(IApplicationView* view) { m_view = view; }
    // The platform's main run loop, or null; set before InitIPhone.
    void SetRunLoop(platform::RunLoop* loop) { m_runLoop = loop; }

    // Takes over the creator's reference to the device. Creates the platform
    // objects, then runs Init. False when the device is missing.
    bool InitIPhone(engine::EngineDevice* device, float left, float top, float right, float bottom);
    // Creates every manager and enters the first game state. False when the
    // device or the platform objects are missing.
    bool Init(engine::EngineDevice* device);
    // One frame: the fixed steps due, then the drawing.
    void Update();
    void _Draw();
    // A second Pause without a Resume, and a Resume without a Pause, are
    // ignored.
    void Pause();
    void Resume();
    // The screen turned: the world (created when there is none yet) and the
    // HUD rebuild their camera projections.
    void OnOrientationChanged();
    // Ends the game: every manager is deleted and the device released.
    void Quit();

    // Appended to the update order; null ignored, duplicates kept.
    void RegisterForUpdate(IUpdatable* updatable);
    // Removes every entry of the pointer; null ignored.
    void UnRegisterForUpdate(IUpdatable* updatable);
    const std::vector<IUpdatable*>& GetUpdatables() const { return m_updatables; }
    const std::vector<IDrawable*>& GetDrawables() const { return m_drawables; }

    // 1.0 is normal speed; the engine clock runs at the same speed.
    void SetSlowMotion(float factor);
    // The tilt sensor through the view; nothing without one.
    void EnableAccelerator(bool on);

    // measured: the real time the last update pass stands for (s, at most
    // 0.2: at full speed, since the pass before); else the fixed step.
    static float getDT(bool measured);
    // The fixed step in seconds.
    static float getAverageDT();
    static void FlushDTHistory();
    const FrameStepCounter& GetFrameCounter() const { return m_frameCounter; }
    // The fixed steps the frames have run since the application started.
    long GetStepsRun() const { return m_stepsRun; }
    // The fixed step becomes 1 / fps seconds, counted from now.
    void SetUpdatesPerSecond(int fps);
    // How full-speed frames step: by the clock, or one step at least a frame
    // (for a clock that moves by a set interval a frame).
    void SetStepPacing(FrameStepCounter::Pacing pacing) { m_frameCounter.SetPacing(pacing); }

    bool GetOrvixState() const { return m_orvixActive; }
    // The social overlay takes the frame: every sound but the click pauses.
    void SetOrvixState(bool active);

    // Settings, each stored into "gameprofile.sav"; the result is the write's.
    bool LoadOrientationStyle();
    // Turns the status bar and the view as the orientation style says.
    void ApplyOrientationStyle();
    bool SaveOrientationStyle();
    bool SaveLanguage();
    bool SaveInvertY();
    bool SaveToggleControls();
    bool SaveMusicType();
    bool SaveVolume();

    // Engine input: keys and mouse become game events.
    bool OnEvent(const engine::SEvent& event) override;
    // Raises a game event on the bus; nothing before the bus exists.
    void RaiseEvent(const IEvent& event);

    // Earned trophies are not queued for display in this game: the listener,
    // when one is installed (the tests', to see what the game earns), hears
    // of each.
    void UnlockTrophy(int id);
    static void (*s_trophyListener)(int id);
    bool HasUnlockedTrophy() const { return !m_unlockedTrophies.empty(); }
    // The oldest waiting trophy id, or -1.
    int GetUnlockedTrophy() const;
    void RemoveUnlockedTrophy();
    // Where a challenge group's completion would unlock a trophy: true when
    // every challenge of the challenge's difficulty group has a value. Ids
    // outside 1 to 40, and ids without a challenge, give false.
    bool SetChallengeCompletedForTrophy(int challenge);
    void SaveChallengeValue(int, int, int);
    void SaveGenericCharactersStatus();

    // Forwarded to the view; without one nothing happens and texts are empty.
    void ShowStatusBar(bool show);
    void ShowActivityIndicator(bool show);
    void GetYouTubeUser(char* buf, int size);
    void GetYouTubePassword(char* buf, int size);
    void InitYouTubeLogin();
    void UninitYouTubeLogin();
    void ShowYouTubeLoginFields();
    void HideYouTubeLoginFields();
    void ShowYouTubeActivity(bool show);
    // The promotion catalogue made by the view (the main menu's StartVUV
    // keeps it as m_vuv); null without a view that can show one.
    bool CanCreateVUV() const;
    VUV* CreateVUV(int language);
    void SetStatusBarPortrait();
    // The view's frame timer; the default is 1/60 s.
    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;
    void SetAnimationInterval(double seconds);
    void SetDefaultAnimationInterval() { SetAnimationInterval(kDefaultAnimationInterval); }
    void StartBuyFull();
    // What makes the states and the objects the application owns.
    ManagerFactory& GetManagerFactory() const { return *m_factory; }

    // IScriptHost.
    Scriptable* GetControlManager() override;
    IWorldManager* GetWorld() override;
    ISoundManager* GetSoundManager() override;
    IMusicPlayer* GetMusicPlayer() override;
    bool IsInGameMenuShown() const override { return m_inGameMenuShown; }
    bool IsDialogHudShown() const override { return m_dialogHudShown; }
    bool IsGameMusicUsed() const override { return s_gameMusicUsed; }
    bool IsMusicLibraryAvailable() const override { return s_isOS30Available; }

    // Application-wide state other subsystems read and set.
    int m_invertY = 1;
    bool m_leftHanded = false;
    int m_language = 0;
    bool m_showLanguageMenu = false;
    bool m_showSplashScreen = true;
    bool m_glyphsPreloaded[kGlyphSetCount] = {};
    VUV* m_vuv = nullptr;
    float m_slowMotion = 1.0f;
    float m_savedTimerSpeed = 1.0f;
    int m_orientationStyle = ORIENTATION_AUTO;
    bool m_orvixActive = false;
    bool m_paused = false;
    bool m_pausedInGame = false;
    bool m_inGameMenuShown = false;
    bool m_hudPaused = false;
    bool m_inGame = false;
    bool m_landscapeRight = false;
    bool m_dialogHudShown = false;
    bool m_shareLinkPending = false;
    std::deque<int> m_unlockedTrophies;
    // Non-zero once the trophy of that index is unlocked.
    uint8_t m_trophyUnlocked[kTrophyCount] = {};
    ChallengeValue m_challengeValues[kChallengeCount];
    GenericCharacter m_genericCharacters[kGenericCharacterCount];

    // The device and the managers; null before Init and after Quit.
    engine::EngineDevice* m_device = nullptr;
    TouchScreenIPhone* m_touchScreen = nullptr;
    AccelerometerIPhone* m_accelerometer = nullptr;
    PyDataConstants* m_pyConstants = nullptr;
    EventManager* m_eventManager = nullptr;
    StringMgr* m_stringMgr = nullptr;
    SoundManager* m_soundManager = nullptr;
    CheatManager* m_cheatManager = nullptr;
    ReplayManager* m_replayManager = nullptr;
    Trophy* m_trophy = nullptr;
    VLServerConfigObserver* m_serverConfigObserver = nullptr;
    VLReplayObserver* m_replayObserver = nullptr;
    MusicPlayer* m_musicPlayer = nullptr;
    SkateInventoryConfiguration* m_inventory = nullptr;
    StateMachine* m_stateMachine = nullptr;
    CControlManager* m_controlManager = nullptr;
    VLRenderFX* m_menuFX = nullptr;
    cMediaPlayer* m_musicLibrary = nullptr;

    static engine::video::IVideoDriver* s_videoDriver;
    // Fixed steps due this frame; the world runs that many skater steps.
    static int m_numUpdatesNeeded;
    // The game's soundtrack is the chosen music (else the user's library).
    static bool s_gameMusicUsed;
    // Whether the device's music library may be used: it holds songs.
    static bool s_isOS30Available;

private:
    static constexpr int kPauseFramesToDraw = 2;
    static constexpr int kProcessBufferHeapSize = 0x20000;
    // Driver options: draws go to the dynamic batch; textures get mip maps.
    static constexpr unsigned kDriverOptions[] = { engine::video::EDO_BATCHING,
                                                   engine::video::EDO_TEXTURE_CREATE_MIP_MAPS };

    Application();
    ~Application() override;

    void CreateManagers();
    void InitFlashLayer();
    void InitSound();
    void InitMusicLibrary();
    void RegisterFrameObjects();
    void UpdateAll(int stepMs);
    void PauseWorld();
    void PauseMusicLibrary();
    void ResumeMusicLibrary();
    bool MaySoundsResume();
    void DestroyManagers();
    void RaiseKeyEvent(const engine::SEvent& event);
    void RaiseMouseEvent(const engine::SEvent& event);
    // Loads the settings record, lets `change` set one field and writes it back.
    template <class Change>
    bool SaveProfileField(Change change);

    // Frames still drawn while paused.
    int m_pauseFramesToDraw = kPauseFramesToDraw;
    // Managers only the application itself uses.
    FileSystemIPhone* m_fileSystem = nullptr;
    MediaPlayerIPhone* m_moviePlayer = nullptr;
    DataReloaderManager* m_dataReloader = nullptr;
    PyDataArrays* m_pyArrays = nullptr;
    EventRegister* m_eventRegister = nullptr;
    ManagerFactory m_defaultFactory;
    ManagerFactory* m_factory = &m_defaultFactory;
    IApplicationView* m_view = nullptr;
    platform::RunLoop* m_runLoop = nullptr;
    FrameStepCounter m_frameCounter;
    long m_stepsRun = 0;
    std::vector<IUpdatable*> m_updatables;
    std::vector<IUpdatable*> m_updateWalk;
    // Counts removals from the update order, so a walk knows to recheck.
    unsigned m_updatableRemovals = 0;
    std::vector<IDrawable*> m_drawables;
};
