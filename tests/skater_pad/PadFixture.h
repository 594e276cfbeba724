#pragma once
// A skater steered through the real event bus by a control manager that the
// application and the script host both hand out, on a hand-driven clock,
// with a cheat manager whose mode the test sets.

#include "Game/Cheats/CheatManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/ControlHandlers/COnFootControlHandler.h"
#include "Game/automat/Automat.h"
#include "Game/automat/AutomatData.h"
#include "packkit/AutomatAssembler.h"
#include "support/InstallAutomat.h"
#include "support/PadScriptHost.h"
#include "support/SkaterFixture.h"
#include "support/ManualClock.h"

namespace padtest {

using Pad = COnFootControlHandler;
using packkit::Code;

inline Code N(float value)
{
    return Code::Number(value);
}

// GetControl()._name(args): a pad query as the skater's automats ask it.
inline Code PadAsk(const char* name, std::initializer_list<Code> args = {})
{
    return Code::Method(Code::Fn("GetControl"), name, args);
}

class SwitchableCheats : public CheatManager
{
public:
    bool IsCheatOn() const override { return on; }
    bool on = false;
};

class PadTest : public skatertest::SkaterTest
{
protected:
    void SetUp() override
    {
        SkaterTest::SetUp();
        Application::GetInstance().m_controlManager = &m_pad;
        Application::GetInstance().m_cheatManager = &m_cheats;
    }
    void TearDown() override
    {
        m_pad.unsetTarget();
        Application::GetInstance().m_controlManager = nullptr;
        Application::GetInstance().m_cheatManager = nullptr;
        SkaterTest::TearDown();
    }

    // Makes the skater and gives it to the pad.
    Skater& Steer()
    {
        Skater& skater = Make();
        m_pad.setTarget(&skater);
        return skater;
    }
    void Raise(const IEvent& event) { m_bus.raise(event); }
    Pad& Handler() { return *m_pad.GetActiveHandler(); }

    // The value of `code` on `object`, evaluated as an automat condition is.
    float Eval(Scriptable& object, const Code& code)
    {
        packkit::AutomatAssembler automat;
        const int state = automat.State("entry");
        automat.Transition(state, state, code);
        EXPECT_NE(nullptr, testsupport::InstallAutomat(m_nextAutomatId, automat));
        Automat probe;
        probe.Load(m_nextAutomatId++);
        return object.Execute(probe.m_data->m_states[0].m_transitions[0].m_condition).AsFloat();
    }
    float Ask(const char* query) { return Eval(*m_skater, PadAsk(query)); }

    testsupport::ManualClock m_clock;
    CControlManager m_pad;
    SwitchableCheats m_cheats;
    PadScriptHost m_padHost{ m_pad };
    engine::s32 m_nextAutomatId = 5000;
};

} // namespace padtest
