// The movie's commands the HUD handles itself, one row each; any other
// command goes on, unchanged, to the commands all menus share ("callTut",
// which asks nothing of the game, among them). Every command first closes
// a reward screen that no challenge button holds open. The commands of the
// challenge screens and the tutorial are in HudMenu_ChallengeCommands.cpp,
// "apply_bonus" with the score and "musicPlayer" with the music player.

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Menus/GameMenuController.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/IWorldManager.h"
#include "IO/Audio/SoundManager.h"
#include "os/Timer.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* kResumeSound = "mem_sfx_menu_depause_wav";
// The sound effects a freeze stops: all but the pause sound.
constexpr const char* kPauseSoundStem = "mem_sfx_menu_pause";
constexpr const char* kTeleportSound = "sfx_teleport.wav";
constexpr const char* kTeleportPoint = "SpawnPoint_01_Position";
constexpr float kTeleportFadeMs = 1000.0f;
// A freeze of the map removes the trophy the banner shows once it has been
// up this long (real ms); before, only the banner goes.
constexpr engine::u32 kTrophySeenMs = 999;

// The destination line of the map: text 28 of table 0 with the level's
// display name put in.
constexpr int kDestinationText = 28;
struct LevelName
{
    const char* level;
    int textId;
};
constexpr LevelName kLevelNames[] = {
    { "construction", 20 },  { "factory", 18 },     { "factoryInside", 32 }, { "wonderland", 17 }, { "lombardst", 21 },
    { "nuclearInside", 19 }, { "residential", 34 }, { "commercial", 35 },    { "beach", 33 },
};

} // namespace

const HudMenu::CommandRow<HudMenu> HudMenu::kCommandRows[] = {
    { "buy_now", &HudMenu::OpenStore },
    { "exitgame", &HudMenu::ExitGame },
    { "VPadMoving", &HudMenu::SetMovingDPad },
    { "openIGM", &HudMenu::OpenPauseMenu },
    { "exit", &HudMenu::ExitChallengeScreen },
    { "exitScreen2", &HudMenu::BackToChallengeList },
    { "Display_string", &HudMenu::ShowDestination },
    { "switch_moveList", &HudMenu::SwitchMoveList },
    { "chal_selected", &HudMenu::ChallengeSelected },
    { "start_challenge", &HudMenu::StartSelectedChallenge },
    { "display3dReward", &HudMenu::Display3dReward },
    { "apply_bonus", &HudMenu::ApplyBonus },
    { "teleport", &HudMenu::Teleport },
    { "skip", &HudMenu::SkipTutorial },
    { "freezeMap", &HudMenu::FreezeMap },
    { "freezeGameplay", &HudMenu::FreezeGameplay },
    { "freezeTut", &HudMenu::FreezeTutorial },
    { "exitChallenge", &HudMenu::RequestExitChallenge },
    { "exitTutorial", &HudMenu::ExitTutorial },
    { "SetLanguage", &HudMenu::RefreshTexts },
    { "musicPlayer", &HudMenu::MusicPlayerCommand },
};

void HudMenu::OnFSCommand(const char* command, const char* args)
{
    if (!m_challengeButtonTouched)
        SetSkaterFlag(ISkater::HUD_REWARD_SCREEN, false);
    RunCommand(kCommandRows, command, args);
}

void HudMenu::OpenStore(const char*)
{
    Application::GetInstance().StartBuyFull();
}

void HudMenu::ExitGame(const char*)
{
    engine::os::Timer::setSpeed(1.0f);
    if (ReplayManager* replay = Application::GetInstance().m_replayManager)
        replay->Resume();
    if (m_controller)
        m_controller->ShowMainMenu();
}

void HudMenu::SetMovingDPad(const char* args)
{
    m_movingDPadEnabled = SameWord(args, "true");
}

// Refused while a challenge dialog is up or the tutorial waits for a tap:
// the movie's menu button is under them.
void HudMenu::OpenPauseMenu(const char*)
{
    if (SkaterFlag(ISkater::HUD_CHALLENGE_DIALOG) || SkaterFlag(ISkater::HUD_TAP_WAIT))
        return;
    Application& app = Application::GetInstance();
    if (app.m_replayManager)
        app.m_replayManager->Pause();
    PlayPauseSoundAlone();
    if (m_controller)
        m_controller->ShowMenu(true);
    if (InGameMenu::s_inGameMenu)
        InGameMenu::s_inGameMenu->CallFlashFunction("openIGM");
    app.SetSlowMotion(1.0f);
}

// A level the table lacks leaves the movie's line as it was. The display
// name goes in only where the text holds exactly one "%s".
void HudMenu::ShowDestination(const char* level)
{
    const auto known = std::find_if(std::begin(kLevelNames), std::end(kLevelNames),
                                    [level](const LevelName& row) { return std::strcmp(row.level, level) == 0; });
    if (known == std::end(kLevelNames)) {
        Logs::errorf("HUD: no destination for level \"%s\"; the line stays", level);
        return;
    }
    SetFlashVariable("destination", FormatText(Text(kDestinationText), 's', Text(known->textId)).c_str());
}

void HudMenu::Teleport(const char* levelFile)
{
    PlayRegistrySound(kTeleportSound);
    if (ISkater* skater = Skater())
        skater->Respawn(levelFile, kTeleportPoint);
    if (IWorldManager* world = World())
        world->FadeOut(kTeleportFadeMs, 0, true);
}

void HudMenu::FreezeMap(const char* args)
{
    Freeze(SameWord(args, "true"), true);
}

void HudMenu::FreezeGameplay(const char* args)
{
    Freeze(SameWord(args, "true"), false);
}

// The clock speed is left alone while frozen: the skater's node, the
// replay and the challenge stop instead, and the speed saved here comes
// back with the thaw.
void HudMenu::Freeze(bool frozen, bool map)
{
    Application& app = Application::GetInstance();
    m_gamePaused = frozen;
    HoldSkaterNode(frozen);
    if (frozen) {
        m_savedClockSpeed = engine::os::Timer::getSpeed();
        if (map && m_trophyBannerShown)
            CloseTrophyBanner();
    } else {
        engine::os::Timer::setSpeed(m_savedClockSpeed);
    }
    app.m_hudPaused = m_gamePaused;
    ISkater* skater = Skater();
    Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr;
    if (frozen) {
        if (app.m_replayManager)
            app.m_replayManager->Pause();
        PlayRegistrySound(kPauseSound);
        if (app.m_soundManager)
            app.m_soundManager->StopAllSFX(kPauseSoundStem, 0);
        if (challenge)
            challenge->Pause();
        CallFlashFunction("init_moveList");
    } else {
        PlayRegistrySound(kResumeSound);
        if (app.m_replayManager)
            app.m_replayManager->Resume();
        if (challenge)
            challenge->Resume();
        RedrawUnlandedCombo();
    }
    ShowControls(!m_gamePaused);
}

// The banner goes; the trophy it shows leaves the queue only once the
// player has had time to see it.
void HudMenu::CloseTrophyBanner()
{
    const engine::u32 shownFor = engine::os::Timer::getRealTime() - static_cast<engine::u32>(m_trophyBannerTime);
    if (shownFor > kTrophySeenMs)
        Application::GetInstance().RemoveUnlockedTrophy();
    Raise(EvHideUnlockedTrophy());
}

void HudMenu::RedrawUnlandedCombo()
{
    if (!m_comboShown || m_comboLanded)
        return;
    CallFlashFunction("push_move");
    CallFlashFunction("landed_trick");
}

// The movie's texts again in the language it now shows; the language
// itself was set by the menu that changed it.
void HudMenu::RefreshTexts(const char*)
{
    CallFlashFunction("localizedText");
    if (TutorialChallenge* tutorial = CurrentTutorial())
        tutorial->ChangeLanguage();
    else
        CallFlashFunction("reset_hud");
}

// The unlocked-item banner is up: its part is built and drawn where the
// movie draws "mc_trac".
void HudMenu::Display3dReward(const char*)
{
    Init3dUnlockedItem();
    if (m_itemCallbackSet || !m_menu)
        return;
    m_itemCallbackSet = m_menu->m_movie->RegisterDisplayCallback("mc_trac", Render3dUnlockedItem, this);
    if (!m_itemCallbackSet)
        Logs::errorf("HUD: the movie has no \"mc_trac\"; the unlocked part is not drawn");
}
