#pragma once
// The HUD on the generator's "Tricks.swf" through the menu harness, with
// the fake world and skater, and a receiver that records the input events
// the HUD raises: "press a m", "move a m", "release a m" (angle and
// magnitude to two decimals) and "button phase button"; a test may attach
// it to other ids too ("event id").

#include "EventManager/EventManager.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "EventManager/IEventReceiver.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "support/MenuHarness.h"
#include "swfplayer/character.h"
#include "os/Timer.h"
#include "swfplayer/matrix.h"

#include <cstdio>
#include <string>
#include <vector>

namespace hudtest {

class InputLog : public IEventReceiver
{
public:
    void onEvent(const IEvent* event, const EventManager*) override
    {
        const int id = event->getEventID();
        char line[64];
        if (id < EV_STICK_MOVE || id > EV_VIRTUAL_BUTTON) {
            std::snprintf(line, sizeof line, "event %d", id);
        } else if (id == EV_VIRTUAL_BUTTON) {
            const auto* button = static_cast<const EvVirtualButton*>(event);
            std::snprintf(line, sizeof line, "button %d %d", button->m_phase, button->m_button);
        } else {
            if (id == EV_STICK_MOVE)
                stick(line, "move", static_cast<const EvStickMove*>(event));
            else if (id == EV_STICK_PRESSED)
                stick(line, "press", static_cast<const EvStickPressed*>(event));
            else
                stick(line, "release", static_cast<const EvStickReleased*>(event));
        }
        lines.push_back(line);
    }

    template <class Stick>
    static void stick(char (&line)[64], const char* kind, const Stick* event)
    {
        std::snprintf(line, sizeof line, "%s %.2f %.2f", kind, double(event->m_angle), double(event->m_magnitude));
    }

    // The lines that begin with the prefix.
    std::vector<std::string> only(const std::string& prefix) const
    {
        std::vector<std::string> kept;
        for (const std::string& line : lines) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                kept.push_back(line);
        }
        return kept;
    }

    std::vector<std::string> lines;
};

// A HUD whose protected state tests read.
class OpenHud : public HudMenu
{
public:
    using HudMenu::HudMenu;
    using HudMenu::m_anywhereTouch;
    using HudMenu::m_dpadMoved;
    using HudMenu::m_menu;
    using HudMenu::m_musicPlayer;
    using HudMenu::m_stickAngle;
    using HudMenu::m_stickMagnitude;
    using HudMenu::m_stickRadius;
    using HudMenu::SetStick;

    VLRenderFX& movie() const { return *m_menu->m_movie; }
};

class HudTest : public testsupport::MenuHarness
{
protected:
    void SetUp() override
    {
        MenuHarness::SetUp();
        // The application outlives a test: the settings tests change go back.
        m_app.m_leftHanded = false;
        m_factory.m_world.m_skater = &m_factory.m_skater;
        for (int id : { EV_STICK_MOVE, EV_STICK_RELEASED, EV_STICK_PRESSED, EV_VIRTUAL_BUTTON })
            m_app.m_eventManager->attach(id, &log);
        hud = &makeMenu<OpenHud>();
    }

    // Init, then one frame (the first resets the d-pad); the log starts
    // empty after it.
    void initHud()
    {
        hud->Init();
        runHud();
        advance(1);
        log.lines.clear();
    }
    // Each frame the engine clock ticks, as the device's run does, and the
    // HUD updates. The virtual time starts far from 0, the HUD's "none".
    void runHud()
    {
        engine::os::Timer::setTime(kVirtualStart);
        m_update = [this] {
            engine::os::Timer::tick();
            hud->Update();
        };
    }
    static int now() { return int(engine::os::Timer::getTime()); }

    static constexpr engine::u32 kVirtualStart = 100000;

    TouchScreenBase& screen() { return *m_app.m_touchScreen; }
    void down(int x, int y, int slot = 0) { screen().touchBegan(Point2D<short>(short(x), short(y)), slot); }
    void moveTo(int x, int y, int slot = 0) { screen().touchMoved(Point2D<short>(short(x), short(y)), slot); }
    void up(int x, int y, int slot = 0) { screen().touchEnded(Point2D<short>(short(x), short(y)), slot); }

    // The clip's position in its parent, pixels.
    std::pair<int, int> position(const char* clip)
    {
        const swfplayer::matrix& m = hud->movie().Find(clip)->get_matrix();
        return { int(m.m_[0][2] / 20), int(m.m_[1][2] / 20) };
    }
    std::vector<std::string> movieCalls() { return calls(hud->movie()); }
    std::string root(const char* name) { return rootText(hud->movie(), name); }
    FakeSkater& skater() { return m_factory.m_skater; }
    FakeWorld& world() { return m_factory.m_world; }

    InputLog log;
    OpenHud* hud = nullptr;
};

} // namespace hudtest
