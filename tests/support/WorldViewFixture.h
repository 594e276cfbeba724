#pragma once
// The world-view tests: the loading tests' world (a device without GL over
// a scratch folder, packkit's levels, a FakeSkater of its own node), with
// an event bus whose dialog and bonus events are logged, a HUD that counts
// what the world asks of it, and calls of the world's script functions by
// their place in its table.

#include "support/WorldLoadingFixture.h"

#include "EventManager/EventManager.h"
#include "EventManager/IEvent.h"
#include "EventManager/IEventReceiver.h"
#include "EventManager/Events/EvShowDialog.h"
#include "EventManager/Events/EvTrickMultBonus.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Scripts/CallFunc.h"

#include <string>
#include <utility>
#include <vector>

namespace worldview {

using namespace worldloading;
using engine::core::vector3df;

// The world's script functions, in table order.
enum Function
{
    DUMMY,
    FADE_IN,
    FADE_OUT,
    IS_FADING,
    SET_CAMERA_ANIM,
    SET_CAMERA_PLAYER_PIVOT,
    RESET_CAMERA_PIVOT,
    IS_CAMERA_ANIM_OVER,
    START_SFX_SPEED_EFFECT,
    RESPAWN,
    IS_RESPAWN,
    STOP_SFX_SPEED_EFFECT,
    SHOW_DIALOG,
    GET_STRING_FROM_ID,
};

class CountingHud : public HudMenu
{
public:
    void ShowControls(bool show) override { controls.push_back(show); }
    void CollectableFX() override { ++effects; }

    std::vector<bool> controls;
    int effects = 0;
};

// "28 dialog text" and "15 first second" lines.
class EventLog : public IEventReceiver
{
public:
    void onEvent(const IEvent* event, const EventManager*) override
    {
        if (const auto* dialog = dynamic_cast<const EvShowDialog*>(event))
            lines.push_back("28 " + std::to_string(dialog->m_textId) + " " + std::to_string(dialog->m_image));
        else if (const auto* bonus = dynamic_cast<const EvTrickMultBonus*>(event))
            lines.push_back("15 " + Number(bonus->m_first) + " " + Number(bonus->m_second));
    }
    std::vector<std::string> lines;

private:
    static std::string Number(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(v));
        return text;
    }
};

class WorldView : public WorldLoadingTest
{
protected:
    using Named = std::vector<std::pair<const char*, float>>;

    void SetUp() override
    {
        WorldLoadingTest::SetUp();
        Application::GetInstance().m_eventManager = &bus;
        bus._attach(28, &events);
        bus._attach(15, &events);
    }
    void TearDown() override
    {
        Application::GetInstance().m_eventManager = nullptr;
        Application::GetInstance().SetSlowMotion(1.0f);
        WorldLoadingTest::TearDown();
    }

    // Runs a script function through the world's dispatch; the number it
    // pushed, or NaN when it pushed none.
    float Call(int function, const std::vector<float>& positional = {}, const Named& named = {})
    {
        CallFunc call;
        for (float value : positional)
            call.AddPositional(Token::Number(value));
        for (const auto& [name, value] : named)
            call.AddNamed(name, Token::Number(value));
        const int before = world->Stack().Top();
        world->FunctionCall(call, world->m_firstScriptFunction + function);
        return world->Stack().Top() > before ? world->Stack().At(world->Stack().Top() - 1).AsFloat() : NAN;
    }

    // The level's skater stands at `at` (node and collision object).
    void Stand(const vector3df& at)
    {
        lastSkater->m_node->setPosition(at);
        lastSkater->m_node->updateAbsolutePosition(false);
        lastSkater->m_transform.setOrigin(btVector3(at.X, at.Y, at.Z));
    }

    EventManager bus;
    EventLog events;
    CountingHud hud;
};

} // namespace worldview
