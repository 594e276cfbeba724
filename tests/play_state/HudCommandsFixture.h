#pragma once
// The HUD's own commands on the generated "Tricks.swf": the HUD with a play
// state that records what it is asked ("menu 1", "main menu"), the pause
// menu's movie behind InGameMenu::s_inGameMenu, the fake skater standing on
// a node of its own, a view that counts the store's openings, and the
// events the commands raise ("event 49").

#include "Core/Application.h"
#include "EventManager/EventIds.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/SoundManager.h"
#include "SampleFamilies.h"
#include "support/HudFixture.h"
#include "support/QuietView.h"
#include "support/RecordingMenuController.h"
#include "support/StreamCapture.h"

#include <string>
#include <vector>

namespace playtest {

class StoreView : public testsupport::QuietView
{
public:
    void StartBuyFull() override { ++storeOpenings; }

    int storeOpenings = 0;
};

// The pause menu's movie alone, as the play state's menu holds it.
class PauseMenu : public InGameMenu
{
public:
    explicit PauseMenu(GameMenuController* controller) : InGameMenu(controller)
    {
        m_menu = new SwfMenu("./in_game_menu.swf", this, nullptr);
    }
    VLRenderFX& movie() const { return *m_menu->m_movie; }
};

class CommandHud : public hudtest::OpenHud
{
public:
    using HudMenu::CallFlashFunction;
    using HudMenu::m_bonusScore;
    using HudMenu::m_challengeButtonTouched;
    using HudMenu::m_comboBase;
    using HudMenu::m_comboLanded;
    using HudMenu::m_comboShown;
    using HudMenu::m_gamePaused;
    using HudMenu::m_trickListShown;
    using OpenHud::OpenHud;
};

class HudCommandsTest : public hudtest::HudTest
{
protected:
    void SetUp() override
    {
        m_extraFamilies = { WriteInGameMenuSamples };
        HudTest::SetUp();
        m_menu.reset();
        commands = &makeMenu<CommandHud>(&controller);
        hud = commands;
        initHud();
        pauseMenu = new PauseMenu(&controller);
        m_app.SetView(&view);
        skater().m_node = world().m_sceneRoot;
        for (int id : { EV_SHOW_SCORE, EV_HIDE_SCORE, EV_HIDE_UNLOCKED_TROPHY, EV_INIT_CHALLENGE_CONTROLS })
            m_app.m_eventManager->attach(id, &log);
        clearCalls();
    }

    void TearDown() override
    {
        delete pauseMenu;
        m_app.SetView(nullptr);
        HudTest::TearDown();
    }

    void send(const char* command, const char* args = "") { commands->OnFSCommand(command, args); }
    void clearCalls() { commands->SetFlashVariable("calls", ""); }
    // The movie's calls since the last clear.
    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> taken = movieCalls();
        clearCalls();
        return taken;
    }
    // The events raised since the last look.
    std::vector<std::string> takeEvents()
    {
        std::vector<std::string> taken = log.only("event");
        log.lines.clear();
        return taken;
    }
    std::vector<std::string> takeSkaterCalls()
    {
        std::vector<std::string> taken;
        taken.swap(skater().m_calls);
        return taken;
    }
    bool skaterHeld() { return world().m_sceneRoot->hasOption(engine::scene::EOPF_PAUSED); }
    bool flag(ISkater::HudFlag flag) { return skater().GetHudFlag(flag); }
    bool soundPlaying(const char* name) { return m_app.m_soundManager->IsSoundPlaying(FileManager::_GetId(name), 0); }
    ReplayManager& replays() { return *m_app.m_replayManager; }

    testsupport::RecordingMenuController controller;
    StoreView view;
    CommandHud* commands = nullptr;
    PauseMenu* pauseMenu = nullptr;
};

} // namespace playtest
