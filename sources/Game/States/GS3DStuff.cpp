// The play state's life: entering (which starts the loading), the frame in
// its cases (loading, leaving, under the pause menu, play), the pause menu
// and leaving.

#include "Game/States/GS3DStuff.h"

#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "Game/Challenge/Challenge.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Menus/LoadingMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Scripts/Random.h"
#include "Game/Skate/ISkater.h"
#include "Game/States/GSMainMenu.h"
#include "Game/World/IWorldManager.h"
#include "StateMachine/StateMachine.h"
#include "core/engineMath.h"
#include "os/Timer.h"
#include "platform/runloop/MainThread.h"

#include <algorithm>

namespace {

constexpr double kLoadingInterval = 0.1;
// The balance meter shows -45 to +45 degrees as 0 to 100.
constexpr int kBalanceHalfRange = 50;

void SetControlsEnabled(bool enabled)
{
    if (CControlManager* pad = Application::GetInstance().m_controlManager)
        pad->SetEnabled(enabled);
}

} // namespace

GS3DStuff* GS3DStuff::m_GS3DStuff = nullptr;

GS3DStuff::GS3DStuff()
{
    m_GS3DStuff = this;
    // -1 marks each entry as empty; 0 is left free as a real value.
    std::fill(std::begin(m_preloaded), std::end(m_preloaded), -1);
    Random::s_seed = static_cast<engine::s32>(engine::os::Timer::getRealTime());
}

// A state deleted without its dtor still leaves nothing behind; after its
// dtor there is nothing left to release.
GS3DStuff::~GS3DStuff()
{
    // Safe to repeat after the state machine's own call, since dtor ignores its argument and nulls
    // the world and menu pointers it releases.
    dtor(nullptr);
    // A newer state may have put itself here already; only this state's own pointer is cleared.
    if (m_GS3DStuff == this)
        m_GS3DStuff = nullptr;
}

void GS3DStuff::ctor(const StateMachine*)
{
    Application& app = Application::GetInstance();
    AttachEvents(true);
    app.SetUpdatesPerSecond(Application::kDefaultFps);
    m_menuShown = false;
    m_loaded = false;
    m_textReload = false;
    m_worldSteps = 0;
    m_step = 0;
    app.SetAnimationInterval(kLoadingInterval);
    m_loadingScreen.Show(Application::s_videoDriver, LoadingScreen::Tip::Random);
    // Runs step 0 at once, so the counters and flags above must be reset first.
    AdvanceLoading();
}

void GS3DStuff::dtor(const StateMachine*)
{
    AttachEvents(false);
    // The world is unloaded before the factory destroys it, and the null pointer makes a second
    // dtor call skip both.
    if (m_world) {
        m_world->Unload();
        Application::GetInstance().GetManagerFactory().DestroyWorld();
        m_world = nullptr;
    }
    DeleteMenus();
    ReleasePreloads();
}

// Each menu's movie goes with it.
void GS3DStuff::DeleteMenus()
{
    delete m_inGameMenu;
    m_inGameMenu = nullptr;
    delete m_hud;
    m_hud = nullptr;
    m_loadingScreen.Hide();
}

GameMenu* GS3DStuff::GetShownMenu() const
{
    if (!m_loaded)
        return m_loadingScreen.GetMenu();
    if (m_menuShown)
        return m_inGameMenu;
    return m_hud;
}

// Multiplying first keeps the integer division useful: step 10 of 40 gives 25, while 10 / 40 would
// already be 0. A text reload has its own number of steps.
int GS3DStuff::Progress() const
{
    return m_step * 100 / (m_textReload ? kTextReloadSteps : kLoadingProgressSteps);
}

ISkater* GS3DStuff::Skater() const
{
    return m_world ? m_world->GetSkater() : nullptr;
}

bool GS3DStuff::IsReplayViewActive() const
{
    return m_inGameMenu && m_inGameMenu->GetReplayState() == InGameMenu::REPLAY_PLAYBACK;
}

// The frame ----------------------------------------------------------------------

void GS3DStuff::update(StateMachine* sm)
{
    MAIN_THREAD_ONLY();
    // Until loading is done, each frame runs one step and nothing else; menus and world are not
    // updated.
    if (!m_loaded) {
        AdvanceLoading();
        return;
    }
    Application& app = Application::GetInstance();
    if (m_mainMenuRequested) {
        LeaveForMainMenu(sm);
        return;
    }
    if (m_menuShown)
        UpdateUnderMenu();
    else
        UpdatePlay();
    // A pause request lasts one frame: UpdatePlay has read it by now, and one that
    // MayOpenMenuOnRequest refused is dropped.
    app.m_pausedInGame = false;
}

void GS3DStuff::AdvanceLoading()
{
    // Progress is drawn before the counter moves, so the first call shows 0 percent and runs step
    // 0. The counter is already advanced when the step runs.
    m_loadingScreen.Update(Progress());
    const int step = m_step++;
    if (m_textReload)
        LoadTxtIncremental(step);
    else
        LoadIncremental(step);
}

// Every receiver of the bus goes: each one of the next game attaches again.
// The switch deletes this state, so nothing of it is touched afterwards.
void GS3DStuff::LeaveForMainMenu(StateMachine* sm)
{
    Application& app = Application::GetInstance();
    if (app.m_eventManager)
        app.m_eventManager->clearEvents();
    app.m_pausedInGame = false;
    // Leaving from the pause menu does not pass through CloseMenu, so the controls OpenMenu
    // disabled are enabled here.
    SetControlsEnabled(true);
    sm->_switchState(new GSMainMenu());
}

void GS3DStuff::UpdateUnderMenu()
{
    Application::GetInstance().SetUpdatesPerSecond(Application::kDefaultFps);
    // Under the menu the world moves only for replay playback; otherwise it stands still.
    if (IsReplayViewActive() && m_world)
        m_world->Update();
    if (m_inGameMenu)
        m_inGameMenu->Update();
}

void GS3DStuff::UpdatePlay()
{
    Application& app = Application::GetInstance();
    app.SetUpdatesPerSecond(Application::kDefaultFps);
    ISkater* skater = Skater();
    if (m_hud) {
        // The angle is in radians: 22.5 degrees is half of PI / 4, giving 0.5 * 50 + 50 = 75, and
        // -45 degrees gives 0. Values beyond 45 degrees are not clamped here.
        if (m_balanceShown && skater)
            m_hud->UpdateBalance(
                static_cast<int>(skater->GetBalanceAngle() / (engine::core::PI / 4.0f) * kBalanceHalfRange) +
                kBalanceHalfRange);
        m_hud->Update();
    }
    const bool hudPaused = m_hud && m_hud->IsGamePaused();
    // A pending pause request already stops the world in this frame, before the menu opens below.
    if (!hudPaused && !app.m_inGameMenuShown && !app.m_pausedInGame && m_world)
        m_world->Update();
    if (app.m_pausedInGame && MayOpenMenuOnRequest()) {
        ShowMenu(true);
        if (m_inGameMenu)
            m_inGameMenu->CallFlashFunction("openIGM");
    }
}

// Refuses while the HUD has paused the game or the skater is in a dialog, buy prompt or challenge
// screen. Without a skater nothing stands in the way.
bool GS3DStuff::MayOpenMenuOnRequest() const
{
    if (m_hud && m_hud->IsGamePaused())
        return false;
    const ISkater* skater = Skater();
    return !skater ||
        (!skater->IsInChallengeDialog() && !skater->GetHudFlag(ISkater::HUD_BUY_PROMPT) &&
         !skater->GetHudFlag(ISkater::HUD_CHALLENGE_SCREEN));
}

// The pause menu --------------------------------------------------------------------

void GS3DStuff::ShowMenu(bool show)
{
    // Ignoring a repeated call keeps the pauses in OpenMenu and the resumes in CloseMenu paired.
    if (show == m_menuShown)
        return;
    m_menuShown = show;
    m_hudHidden = show;
    Application::GetInstance().m_inGameMenuShown = show;
    if (show)
        OpenMenu();
    else
        CloseMenu();
}

void GS3DStuff::OpenMenu()
{
    Application& app = Application::GetInstance();
    if (m_hud) {
        m_hud->PauseGame();
        m_hud->ResetMusicPlayer();
    }
    ISkater* skater = Skater();
    if (skater)
        skater->SetHudFlag(ISkater::HUD_GAME_PAUSED, true);
    if (app.m_replayManager)
        app.m_replayManager->Pause();
    // The challenge is paused separately from the skater's paused flag; without a skater there is
    // none to pause.
    if (Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr)
        challenge->Pause();
    SetControlsEnabled(false);
    if (m_inGameMenu) {
        m_inGameMenu->SetEnabled(true);
        m_inGameMenu->ReloadSkaterConfig();
    }
    app.ShowStatusBar(true);
}

// Undoes the pauses, control lock and status bar of OpenMenu; the music player reset and the
// configuration reload have no counterpart.
void GS3DStuff::CloseMenu()
{
    Application& app = Application::GetInstance();
    if (m_hud)
        m_hud->ResumeGame();
    ISkater* skater = Skater();
    if (skater)
        skater->SetHudFlag(ISkater::HUD_GAME_PAUSED, false);
    if (Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr)
        challenge->Resume();
    if (app.m_replayManager)
        app.m_replayManager->Resume();
    SetControlsEnabled(true);
    if (m_inGameMenu)
        m_inGameMenu->SetEnabled(false);
    app.ShowStatusBar(false);
}

// Only records the request. The switch deletes this state, so it waits for update, which acts on
// it once loading is done.
void GS3DStuff::ShowMainMenu()
{
    m_mainMenuRequested = true;
    Application::GetInstance().ShowStatusBar(false);
}
