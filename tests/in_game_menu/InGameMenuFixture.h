#pragma once
// The in-game menu on the generated "in_game_menu.swf" through the menu
// harness, with the inventory, skater and carousel samples; a view and a
// play state that record what the menu asks of them; the fake skater in a
// small skater world whose update is logged among the skater's steps
// ("world update"); and the application's real replay manager with one
// fake participant.

#include "Core/Application.h"
#include "Data/Settings/GameProfile.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Game/Menus/GameMenuController.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/Skater.h"
#include "Game/World/World.h"
#include "SampleFamilies.h"
#include "support/FakeReplayable.h"
#include "support/FakeSkater.h"
#include "support/MenuHarness.h"
#include "support/QuietSkaterWorld.h"
#include "support/QuietView.h"
#include "support/RecordingMenuController.h"
#include "support/StreamCapture.h"
#include "os/Timer.h"
#include "swfplayer/as_value.h"

#include <algorithm>
#include <string>
#include <vector>

namespace igm {

// "status bar 1", "login fields 0", "activity 1", "init login", "uninit
// login"; the login fields hold "ab" and "pw".
class RecordingView : public testsupport::QuietView
{
public:
    void ShowStatusBar(bool show) override { log.push_back("status bar " + std::to_string(show)); }
    void GetYouTubeUser(char* buf, int size) override { std::snprintf(buf, size, "%s", "ab"); }
    void GetYouTubePassword(char* buf, int size) override { std::snprintf(buf, size, "%s", "pw"); }
    void InitYouTubeLogin() override { log.push_back("init login"); }
    void UninitYouTubeLogin() override { log.push_back("uninit login"); }
    void ShowYouTubeLoginFields() override { log.push_back("login fields 1"); }
    void HideYouTubeLoginFields() override { log.push_back("login fields 0"); }
    void ShowYouTubeActivity(bool show) override { log.push_back("activity " + std::to_string(show)); }

    std::vector<std::string> log;
};

using RecordingController = testsupport::RecordingMenuController;

class MenuWorld : public testsupport::QuietSkaterWorld
{
public:
    explicit MenuWorld(FakeSkater& skater) : QuietSkaterWorld(&skater), m_skater(skater) { }
    void UpdateOnce() override { m_skater.m_steps.push_back("world update"); }

private:
    FakeSkater& m_skater;
};

class OpenInGameMenu : public InGameMenu
{
public:
    using GameMenu::m_listClip;
    using GameMenu::m_menu;
    using InGameMenu::InGameMenu;
};

class InGameMenuTest : public testsupport::MenuHarness
{
protected:
    void SetUp() override
    {
        m_extraFamilies = { WriteInventorySamples, WriteSkaterSamples, WriteCarouselSamples, WriteInGameMenuSamples };
        MenuHarness::SetUp();
        m_app.SetView(&view);
        World::GetInstance() = World();
        Skater::m_savedgear = Skater::Gear();
        m_app.m_invertY = 1;
        m_app.m_leftHanded = false;
        Application::s_gameMusicUsed = true;
        m_app.m_replayManager->Register(&participant);
    }

    void TearDown() override
    {
        MenuHarness::TearDown();
        m_app.SetView(nullptr);
    }

    // A menu after Init, updated after each frame as the device's run
    // ticks the engine clock; one at a time.
    OpenInGameMenu& open()
    {
        m_update = nullptr;
        m_menu.reset();
        OpenInGameMenu& menu = makeMenu<OpenInGameMenu>(&controller);
        menu.Init();
        m_update = [&menu] {
            engine::os::Timer::tick();
            menu.Update();
        };
        return menu;
    }

    // A recording of `seconds`, stopped.
    void record(double seconds)
    {
        ReplayManager& replays = *m_app.m_replayManager;
        replays.SwitchState(ReplayManager::STATE_STOPPED);
        replays.SwitchState(ReplayManager::STATE_RECORDING);
        for (double t = 0.0; t < seconds; t += kRecordStep)
            replays.update(kRecordStep);
        replays.SwitchState(ReplayManager::STATE_STOPPED);
    }

    std::string root(const OpenInGameMenu& menu, const char* name) const
    {
        return rootText(*menu.m_menu->m_movie, name);
    }
    double number(const OpenInGameMenu& menu, const char* name) const
    {
        return rootNumber(*menu.m_menu->m_movie, name);
    }
    // The movie's logged calls whose text begins with the prefix, then
    // forgotten.
    std::vector<std::string> takeCalls(const OpenInGameMenu& menu, const std::string& prefix = "")
    {
        std::vector<std::string> kept;
        for (const std::string& line : calls(*menu.m_menu->m_movie)) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                kept.push_back(line);
        }
        menu.m_menu->m_movie->SetMember("calls", swfplayer::as_value(""));
        return kept;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static void saveProfile(const GameProfile& profile)
    {
        ASSERT_TRUE(profile.Save(GameProfile::s_gameProfileResource));
    }

    static constexpr double kRecordStep = 0.1;

    RecordingView view;
    RecordingController controller;
    FakeSkater& skater = m_factory.m_skater;
    MenuWorld world{ m_factory.m_skater };
    testsupport::FakeReplayable participant{ 16, false };
};

} // namespace igm
