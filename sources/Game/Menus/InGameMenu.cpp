// The in-game menu's life cycle, its settings and the commands that are
// neither the shop's nor the replay view's. A command is compared whole and
// without case with each row in order; the first match runs. Every other
// command goes to the menu base, which also serves the options this menu
// shares with the main menu ("toggleYInvert", "toggleLeftHanded",
// "setVolume_Music"; "vol_slider" and "Release_setVolume_Music" do nothing).

#include "Game/Menus/InGameMenu.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/Settings/GameProfile.h"
#include "Data/Settings/SkaterResource.h"
#include "EventManager/Events/EvLanguageChange.h"
#include "Game/Menus/GameMenuController.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skater.h"
#include "Game/World/World.h"
#include "IO/Audio/SoundManager.h"
#include "Text/StringMgr.h"
#include "os/Timer.h"

#include <cassert>

namespace {

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

} // namespace

InGameMenu* InGameMenu::s_inGameMenu = nullptr;

const InGameMenu::CommandRow<InGameMenu> InGameMenu::kCommands[] = {
    { "load3D", &InGameMenu::Load3D },
    { "enterIGMMain", &InGameMenu::EnterMain },
    { "exitIGMMain", &InGameMenu::ExitMain },
    { "updateIGMstats", &InGameMenu::UpdateStats },
    { "toggle3Dscrolling", &InGameMenu::Toggle3DScrolling },
    { "exitmenu", &InGameMenu::ExitMenu },
    { "exitgame", &InGameMenu::ExitGame },
    { "SetLanguage", &InGameMenu::SetLanguageInGame },
    { "alert", &InGameMenu::Alert },
    { "replay", &InGameMenu::Replay },
    { "setReplayBegin", &InGameMenu::SetReplayBegin },
    { "setReplayEnd", &InGameMenu::SetReplayEnd },
};

InGameMenu::InGameMenu(GameMenuController* controller) : m_controller(controller)
{
    assert(!s_inGameMenu && "one in-game menu at a time");
    s_inGameMenu = this;
}

InGameMenu::~InGameMenu()
{
    Deinit();
    if (s_inGameMenu == this)
        s_inGameMenu = nullptr;
}

void InGameMenu::Init()
{
    Deinit();
    m_menu = new SwfMenu(kMovie, this, nullptr);
    SetFlashVariableInt("isOS30available", 0);
    m_menu->m_cursorCount = 1;
    m_skaterIndex = World::GetInstance().m_characterIndex;

    m_configuration = SkaterConfiguration();
    if (const SkateInventoryConfiguration* inventory = Application::GetInstance().m_inventory)
        m_configuration.UnlockDefaultEquipment(m_skaterIndex, *inventory);
    ReloadSkaterConfig();
    InitSkateboardSWF();
    m_configLoaded = m_displayCallbackSet = m_boardChanged = m_enabled = false;

    GameProfile profile;
    const bool loaded = profile.Load(GameProfile::s_gameProfileResource);
    RefreshSkaterStatsSWF();
    MirrorSettings(loaded ? &profile : nullptr);
}

void InGameMenu::Deinit()
{
    delete m_menu;
    m_menu = nullptr;
    m_listClip = nullptr;
    m_displayCallbackSet = false;
    Application::GetInstance().m_inGameMenuShown = false;
    DeleteCarousels();
}

void InGameMenu::ReloadSkaterConfig()
{
    const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(m_skaterIndex));
    if (resource)
        m_configuration.Load(resource->m_saveFile);
    else
        Logs::errorf("no character %d: the in-game menu keeps its equipment", m_skaterIndex);
}

// Each stored value outside its range is replaced (volumes) or skipped (the
// rest) by itself; without a stored profile the volumes take their defaults
// and everything else stays.
void InGameMenu::MirrorSettings(const GameProfile* profile)
{
    Application& app = Application::GetInstance();
    if (profile && InRange(profile->m_language, LANGUAGE_EN, LANGUAGE_NONE - 1)) {
        SetFlashVariable("currentLanguage", LANGUAGE_NAMES[profile->m_language]);
        app.m_language = profile->m_language;
    }
    SetStoredVolumes(profile);
    SetFlashVariableInt("currentOrientation", app.m_orientationStyle);
    if (profile)
        SetStoredToggles(*profile);
}

void InGameMenu::Update()
{
    switch (m_replayState) {
    case REPLAY_LOGGING_IN:
        UpdateLogin();
        break;
    case REPLAY_UPLOADING:
        UpdateUpload();
        break;
    case REPLAY_PLAYBACK:
        UpdatePlayback();
        break;
    default:
        break;
    }
    GameMenu::Update();
    if (m_spinMenusCreated)
        UpdateCarousel();
}

void InGameMenu::OnFSCommand(const char* command, const char* args)
{
    RunCommand(kCommands, command, args);
}

void InGameMenu::EnterMain(const char*)
{
    if (m_enabled)
        Application::GetInstance().ShowStatusBar(true);
}

void InGameMenu::ExitMain(const char*)
{
    if (m_enabled)
        Application::GetInstance().ShowStatusBar(false);
}

// Play goes on where it stopped: the recording restarts when the replay view
// left it, and the skater is brought up to date before the next step.
void InGameMenu::ExitMenu(const char*)
{
    PreloadGlyphsInGame();
    Application& app = Application::GetInstance();
    if (ReplayManager* replays = app.m_replayManager) {
        replays->Resume();
        if (replays->GetState() != ReplayManager::STATE_RECORDING) {
            replays->SwitchState(ReplayManager::STATE_STOPPED);
            replays->SwitchState(ReplayManager::STATE_RECORDING);
            if (ISkaterWorld* world = Skater::GetWorld()) {
                const float dt = Application::getDT(false);
                if (ISkater* skater = world->GetSkater()) {
                    skater->CastAllRays(world->GetCollisionWorld(), dt);
                    skater->UpdatePostPhysic(static_cast<int>(dt * 1000.0f));
                }
                world->UpdateOnce();
            }
        }
    }
    SwitchReplayState(REPLAY_NONE);
    if (m_controller)
        m_controller->ShowMenu(false);
    if (SoundManager* sounds = app.m_soundManager)
        sounds->ResumeAllSounds(sounds->GetPausedBGMId());
    if (m_boardChanged)
        ApplyBoard();
    m_configLoaded = false;
    DeleteCarousels();
}

void InGameMenu::ExitGame(const char*)
{
    engine::os::Timer::setSpeed(1.0f);
    SwitchReplayState(REPLAY_NONE);
    if (ReplayManager* replays = Application::GetInstance().m_replayManager)
        replays->Resume();
    if (m_controller)
        m_controller->ShowMainMenu();
}

// The play state takes the event and reloads the texts; the movie shows
// the code at once.
void InGameMenu::SetLanguageInGame(const char* code)
{
    for (int index = LANGUAGE_EN; index < LANGUAGE_NONE; ++index) {
        if (SameWord(code, LANGUAGE_NAMES[index])) {
            Application::GetInstance().RaiseEvent(EvSetLanguageInGame(index));
            SetFlashVariable("currentLanguage", LANGUAGE_NAMES[index]);
            return;
        }
    }
}

void InGameMenu::Alert(const char* args)
{
    if (SameWord(args, "ok") && m_replayState == REPLAY_LOGIN_FORM)
        Application::GetInstance().ShowYouTubeLoginFields();
}

void InGameMenu::SetReplayBegin(const char* percent)
{
    m_replayBegin = static_cast<float>(ArgInt(percent));
}

void InGameMenu::SetReplayEnd(const char* percent)
{
    m_replayEnd = static_cast<float>(ArgInt(percent));
}
