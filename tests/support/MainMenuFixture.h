#pragma once
// The main menu on the generated pack: the harness's files with the
// inventory, the skaters, the carousels and the main menu's own, a view that
// records what the menu asks of it (and makes a stand-in catalogue when told
// it can), and the state entered through the application's state machine,
// stepped one update at a time.

#include "Core/Application.h"
#include "Core/IApplicationView.h"
#include "Data/Settings/GameProfile.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Skate/Skater.h"
#include "Game/States/GSMainMenu.h"
#include "Game/World/World.h"
#include "SampleFamilies.h"
#include "StateMachine/StateMachine.h"
#include "VUV/VUV.h"
#include "Game/Menus/VLRenderFX.h"
#include "Text/StringMgr.h"
#include "support/MenuHarness.h"

#include <string>
#include <vector>

namespace mainmenu {

class StandInCatalogue : public VUV
{
};

class MenuView : public IApplicationView
{
public:
    void SetStatusBarOrientation(bool) override { }
    void UpdateAutoOrientation() override { }
    void ShowStatusBar(bool) override { }
    void EnableAccelerator(bool) override { }
    void GetYouTubeUser(char* buf, int size) override { std::snprintf(buf, size, "%s", ""); }
    void GetYouTubePassword(char* buf, int size) override { std::snprintf(buf, size, "%s", ""); }
    void InitYouTubeLogin() override { }
    void UninitYouTubeLogin() override { }
    void ShowYouTubeLoginFields() override { }
    void HideYouTubeLoginFields() override { }
    bool CanCreateVUV() const override { return canShowCatalogue; }
    VUV* CreateVUV(int language) override
    {
        catalogueLanguages.push_back(language);
        return canShowCatalogue ? new StandInCatalogue() : nullptr;
    }
    void SetStatusBarPortrait() override { portrait = true; }
    void SetAnimationInterval(double seconds) override { intervals.push_back(seconds); }
    void StartBuyFull() override { ++storePages; }

    bool canShowCatalogue = false;
    std::vector<int> catalogueLanguages;
    bool portrait = false;
    std::vector<double> intervals;
    int storePages = 0;
};

// The base's movie open to the tests.
class OpenMainMenu : public GSMainMenu
{
public:
    using GameMenu::m_menu;
};

class MainMenuTest : public testsupport::MenuHarness
{
protected:
    void SetUp() override
    {
        m_extraFamilies = { m_inventoryFamily, WriteSkaterSamples, WriteCarouselSamples, WriteMainMenuSamples };
        MenuHarness::SetUp();
        // What earlier tests of the process may have left.
        m_app.m_showLanguageMenu = false;
        m_app.m_showSplashScreen = true;
        m_app.m_invertY = 1;
        m_app.m_leftHanded = false;
        m_app.m_shareLinkPending = false;
        m_app.m_savedTimerSpeed = 1.0f;
        Application::s_gameMusicUsed = true;
        World::GetInstance() = World();
        Skater::m_savedgear = Skater::Gear();
        m_app.SetView(&view);
    }

    void TearDown() override
    {
        MenuHarness::TearDown();
        m_app.SetView(nullptr);
    }

    // Enters the main menu (its first loading step runs).
    OpenMainMenu& enter()
    {
        auto* menu = new OpenMainMenu();
        m_app.m_stateMachine->_switchState(menu);
        return *menu;
    }
    void update(GSMainMenu& menu) { menu.update(m_app.m_stateMachine); }
    // Runs the loading up to, not including, `step`.
    void loadUntil(GSMainMenu& menu, int step)
    {
        while (!menu.IsLoaded() && menu.GetLoadStep() < step)
            update(menu);
    }
    OpenMainMenu& enterLoaded()
    {
        OpenMainMenu& menu = enter();
        loadUntil(menu, 1000);
        return menu;
    }
    std::string root(const OpenMainMenu& menu, const char* name) { return rootText(*menu.m_menu->m_movie, name); }
    std::vector<std::string> movieCalls(const OpenMainMenu& menu) { return calls(*menu.m_menu->m_movie); }
    static void saveProfile(const GameProfile& profile)
    {
        ASSERT_TRUE(profile.Save(GameProfile::s_gameProfileResource));
    }

    MenuView view;
    // The inventory's files; a test may write its own.
    void (*m_inventoryFamily)(PackFolder&) = WriteInventorySamples;
};

} // namespace mainmenu
