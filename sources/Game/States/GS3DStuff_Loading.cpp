// The level's loading, one step per update behind the loading screen.
//
// Step 0 takes the world; the world then loads in its own steps 1 to c,
// counted, until it reports itself loaded. From there, counted from c: + 1
// to + 3 the pause menu (made, initialised, one frame), + 4 to + 6 the HUD
// the same way, + 7 the skip-tutorial check, + 8 to + 14 one held sound
// each (the first step also makes the menus' bitmaps into textures), and
// any later step finishes.

#include "Game/States/GS3DStuff.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/ResManager/FileManager.h"
#include "Game/World/IWorldManager.h"
#include "Game/World/World.h"
#include "IO/Audio/MusicPlayer.h"
#include "IO/Audio/SoundManager.h"
#include "menufx/RenderFX.h"

#include <algorithm>

namespace {

enum MenuStep
{
    MAKE_IN_GAME_MENU = 1,
    INIT_IN_GAME_MENU = 2,
    UPDATE_IN_GAME_MENU = 3,
    MAKE_HUD = 4,
    INIT_HUD = 5,
    UPDATE_HUD = 6,
};

constexpr int kCharacters = 8;

} // namespace

const char* const GS3DStuff::kPreloadedSounds[kPreloadSteps] = {
    "mem_sfx_menu_pause_wav",
    "mem_sfx_menu_depause_wav",
    "mem_sfx_clic_wav",
    "mem_sfx_tutorial_in_wav",
    "mem_sfx_tutorial_out_wav",
    "sfx_teleport_wav",
    "mem_sfx_character_select_slide_wav",
};

void GS3DStuff::LoadIncremental(int step)
{
    if (step == 0) {
        m_world = Application::GetInstance().GetWorld();
        return;
    }
    if (!m_world) {
        Logs::errorf("the play state has no world to load; the level is empty");
    } else if (!m_world->IsLoaded()) {
        m_world->LoadNextStep(kWorldList);
        ++m_worldSteps;
        return;
    }
    const int menuStep = step - m_worldSteps;
    if (menuStep <= UPDATE_HUD)
        LoadMenus(menuStep);
    else if (menuStep == kSkipTutorialStep)
        CheckSkipTutorial();
    else if (menuStep < kFinishStep)
        Preload(menuStep - kFirstPreloadStep);
    else
        FinishLoading();
}

void GS3DStuff::LoadMenus(int menuStep)
{
    switch (menuStep) {
    case MAKE_IN_GAME_MENU:
        delete m_inGameMenu;
        m_inGameMenu = new InGameMenu(this);
        break;
    case INIT_IN_GAME_MENU:
        m_inGameMenu->Init();
        break;
    case UPDATE_IN_GAME_MENU:
        m_inGameMenu->Update();
        break;
    case MAKE_HUD:
        delete m_hud;
        m_hud = new HudMenu(this);
        break;
    case INIT_HUD:
        m_hud->Init();
        break;
    case UPDATE_HUD:
        m_hud->Update();
        break;
    default:
        break;
    }
}

void GS3DStuff::CheckSkipTutorial()
{
    const World& world = World::GetInstance();
    bool otherDone = false;
    for (int i = 0; i < kCharacters; ++i) {
        const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(i));
        SkaterConfiguration config;
        if (!resource || !config.Load(resource->m_saveFile) || config.m_tutorialDone != 1)
            continue;
        if (i == world.m_characterIndex)
            return;
        otherDone = true;
    }
    if (otherDone && world.m_gameMode == World::MODE_CAREER)
        Application::GetInstance().RaiseEvent(EvShowSkipTutorial());
}

// A sound the registry lacks, or cannot read, is logged and left out.
void GS3DStuff::Preload(int index)
{
    if (index == 0)
        RenderFX::ForceTexturesToVRAM(false, nullptr);
    const char* name = kPreloadedSounds[index];
    const int id = FileManager::_GetId(name);
    if (id < 0) {
        Logs::errorf("no sound \"%s\" to hold for the game", name);
        return;
    }
    if (!FileManager::_Load(id, nullptr, false))
        return;
    m_preloaded[index] = id;
    // A sound held whole is also made ready to play, so that its first play
    // in a frame (a pickup's click) makes nothing.
    if (SoundManager* sounds = Application::GetInstance().m_soundManager)
        sounds->Hold(id);
}

void GS3DStuff::ReleasePreloads()
{
    SoundManager* sounds = Application::GetInstance().m_soundManager;
    for (int& id : m_preloaded) {
        if (id >= 0) {
            FileManager::_Unload(id);
            if (sounds)
                sounds->Release(id);
        }
        id = -1;
    }
}

void GS3DStuff::FinishLoading()
{
    Application& app = Application::GetInstance();
    app.SetDefaultAnimationInterval();
    m_loaded = true;
    app.m_inGame = true;
    if (m_hud)
        m_hud->SetEnabled(true);
    StartChosenMusic();
    m_loadingScreen.Hide();
    if (m_pendingLanguage >= 0) {
        const int language = m_pendingLanguage;
        m_pendingLanguage = -1;
        StartIncrementalTxtLoading(language);
    }
}

// The player's own songs play on from where the master playlist's queue
// stands (its first song, when the menus queued it last) without a touch;
// the soundtrack starts from the world's frame instead. Music the player
// paused stays paused, and an empty master playlist leaves the ride silent.
void GS3DStuff::StartChosenMusic()
{
    MusicPlayer* music = Application::GetInstance().m_musicPlayer;
    if (!Application::s_gameMusicUsed && music && !music->isMusicPaused())
        music->play(true);
}
