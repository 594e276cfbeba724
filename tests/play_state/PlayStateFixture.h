#pragma once
// The play state on the generated pack: the harness's files with the
// inventory, the skaters, the carousels, the pause menu's and the main
// menu's own; the fake world (loading in kWorldSteps steps) holding the
// fake skater; a view that records what the state asks of it; the state
// entered through the application's state machine and stepped one update
// at a time. The HUD's and the pause menu's movies log the root functions
// the game calls in `_root.calls`.

#include "Core/Application.h"
#include "EventManager/EventIds.h"
#include "EventManager/EventManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Menus/GameMenu.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Skate/Skater.h"
#include "Game/States/GS3DStuff.h"
#include "Game/World/World.h"
#include "SampleFamilies.h"
#include "StateMachine/StateMachine.h"
#include "support/MenuHarness.h"
#include "support/QuietSkaterWorld.h"
#include "support/QuietView.h"
#include "swfplayer/as_value.h"

#include <algorithm>
#include <string>
#include <vector>

namespace playstate {

// "status bar 1", "interval 0.1".
class RecordingView : public testsupport::QuietView
{
public:
    void ShowStatusBar(bool show) override { log.push_back("status bar " + std::to_string(show)); }
    void SetAnimationInterval(double seconds) override { intervals.push_back(seconds); }

    std::vector<std::string> log;
    std::vector<double> intervals;
};

// The movie of any menu (a menu always plays the game's own movie class).
inline VLRenderFX& MovieOf(const GameMenu& menu)
{
    return static_cast<VLRenderFX&>(*menu.GetMovie());
}

class PlayStateTest : public testsupport::MenuHarness
{
protected:
    static constexpr int kWorldSteps = 3;
    static constexpr int kMaxSteps = 200;

    void SetUp() override
    {
        // After any a derived fixture named.
        m_extraFamilies.insert(m_extraFamilies.end(),
                               { WriteInventorySamples, WriteSkaterSamples, WriteCarouselSamples,
                                 WriteInGameMenuSamples, WriteMainMenuSamples });
        MenuHarness::SetUp();
        m_app.SetView(&view);
        World::GetInstance() = World();
        Skater::m_savedgear = Skater::Gear();
        Application::s_gameMusicUsed = true;
        // What earlier tests of the process may have left.
        m_app.m_invertY = 1;
        m_app.m_leftHanded = false;
        m_app.m_inGame = m_app.m_pausedInGame = m_app.m_inGameMenuShown = false;
        m_app.m_hudPaused = m_app.m_dialogHudShown = false;
        world().m_skater = &skater();
        world().m_stepsToLoad = kWorldSteps;
    }

    void TearDown() override
    {
        MenuHarness::TearDown();
        m_app.SetView(nullptr);
    }

    // Enters the play state (its loading step 0 runs).
    GS3DStuff& enter()
    {
        auto* state = new GS3DStuff();
        m_app.m_stateMachine->_switchState(state);
        return *state;
    }
    void update(GS3DStuff& state) { state.update(m_app.m_stateMachine); }
    GS3DStuff& enterLoaded()
    {
        GS3DStuff& state = enter();
        for (int i = 0; i < kMaxSteps && !state.IsReady(); ++i)
            update(state);
        EXPECT_TRUE(state.IsReady());
        return state;
    }

    // The movie's logged calls whose text begins with the prefix, then
    // forgotten.
    static std::vector<std::string> takeCalls(const GameMenu& menu, const std::string& prefix = "")
    {
        VLRenderFX& movie = MovieOf(menu);
        std::vector<std::string> kept;
        for (const std::string& line : calls(movie)) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                kept.push_back(line);
        }
        movie.SetMember("calls", swfplayer::as_value(""));
        return kept;
    }
    static std::string root(const GameMenu& menu, const char* name) { return rootText(MovieOf(menu), name); }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    FakeSkater& skater() { return m_factory.m_skater; }
    FakeWorld& world() { return m_factory.m_world; }
    // The world's calls, then forgotten.
    std::vector<std::string> takeWorldCalls() { return std::exchange(world().m_calls, {}); }

    RecordingView view;
    testsupport::QuietSkaterWorld skaterWorld{ &m_factory.m_skater };
};

} // namespace playstate
