#pragma once
// The virtual pad as the game sees it. The application makes one at start-up
// and steps it after the updatables on every frame with a step due; the
// world gives it the skater once a level has loaded. It owns the on-foot
// handler, which keeps the pad bits; the manager adds hold timers, answers
// the game code's pad queries and publishes the pad to the automats through
// its script functions. It is a script object too: it runs automats of its
// own when any are loaded on it.
//
// Before the first target there is no handler: every query answers false
// and the pad hears no event.

#include "Game/ControlHandlers/COnFootControlHandler.h"
#include "Game/Scripts/ScriptFunctionTable.h"
#include "Game/Scripts/SkateScriptWrapper.h"

#include <cstdint>
#include <memory>

class ISkater;
class WorldManager;

class CControlManager : public SkateScriptWrapper
{
public:
    static constexpr int kFunctionCount = 17;
    // "IsJustReleasedA" answers only this long after the release (ms).
    static constexpr int kReleaseWindowA = 500;
    static constexpr const char* kClickSound = "mem_sfx_clic.wav";

    CControlManager();
    ~CControlManager() override;

    // The skater to steer, bound when a level has loaded: the first call
    // makes the on-foot handler; every call activates it (it hears the bus
    // from the next raise).
    void setTarget(ISkater* target);
    void unsetTarget();
    void setCameraProxy(WorldManager* world) { m_cameraProxy = world; }
    ISkater* GetTarget() const { return m_target; }
    WorldManager* GetCameraProxy() const { return m_cameraProxy; }

    // Per frame with a step due: the manager's automats, then the hold
    // timers over one fixed step. Nothing while disabled. The argument is
    // not used.
    void Update(int ms);
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    void FunctionCall(const CallFunc& call, int id) override;

    // Queries of the game code over the handler's bits.
    bool IsHoldingA() const { return Held(COnFootControlHandler::PAD_A); }
    bool IsHoldingB() const { return Held(COnFootControlHandler::PAD_B); }
    bool IsHoldingUp() const { return Held(COnFootControlHandler::PAD_UP); }
    bool IsHoldingDown() const { return Held(COnFootControlHandler::PAD_DOWN); }
    bool IsHoldingLeft() const { return Held(COnFootControlHandler::PAD_LEFT); }
    bool IsHoldingRight() const { return Held(COnFootControlHandler::PAD_RIGHT); }
    bool IsPressingB() const { return Pressed(COnFootControlHandler::PAD_B); }
    bool IsPressingUp() const { return Pressed(COnFootControlHandler::PAD_UP); }
    bool IsPressingDown() const { return Pressed(COnFootControlHandler::PAD_DOWN); }
    bool IsPressingLeft() const { return Pressed(COnFootControlHandler::PAD_LEFT); }
    bool IsPressingRight() const { return Pressed(COnFootControlHandler::PAD_RIGHT); }
    bool IsJustPressAnywhere() const { return Pressed(COnFootControlHandler::PAD_ANYWHERE); }
    bool IsJustReleasedA() const { return JustReleased(COnFootControlHandler::PAD_A); }
    bool IsJustReleasedB() const { return JustReleased(COnFootControlHandler::PAD_B); }
    bool IsJustReleasedUp() const { return JustReleased(COnFootControlHandler::PAD_UP); }
    bool IsJustReleasedDown() const { return JustReleased(COnFootControlHandler::PAD_DOWN); }
    bool IsJustReleasedLeft() const { return JustReleased(COnFootControlHandler::PAD_LEFT); }
    bool IsJustReleasedRight() const { return JustReleased(COnFootControlHandler::PAD_RIGHT); }
    // The stick's magnitude, 0 to 1.
    float GetIntensity() const;

    // While locked the handler ignores every event.
    bool isLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    // Pushes the skater forward as if up were pressed (the challenges).
    void PressUp();
    // Every button and direction let go at once, without release marks.
    void ReleaseAllKeys();

    COnFootControlHandler* GetActiveHandler() const { return m_activeHandler; }

    // Milliseconds each control has been held or pressed.
    int m_holdTimeA = 0;
    int m_sinceReleaseA = 0; // since A was last held
    int m_holdTimeB = 0;
    int m_holdTimeUp = 0;
    int m_holdTimeDown = 0;
    int m_holdTimeLeft = 0;
    int m_holdTimeRight = 0;

private:
    bool Held(uint16_t bit) const;
    bool Pressed(uint16_t bit) const;
    bool JustReleased(uint16_t bit) const;
    // The timer grows by a step while the control is on, else restarts.
    static void Time(int& timer, bool on, int stepMs) { timer = on ? timer + stepMs : 0; }
    // The script's "time" argument (named, else positional 0, else -1), in
    // whole milliseconds.
    static int TimeArgument(const CallFunc& call);
    void PushBool(bool value) { PushNumber(value ? 1.0f : 0.0f); }

    void script_CControlManagerdummy_fn(const CallFunc& call);
    void script_IsHoldingA(const CallFunc& call);
    void script_IsJustPressA(const CallFunc& call);
    void script_IsHoldingB(const CallFunc& call);
    void script_IsJustPressB(const CallFunc& call);
    void script_IsPressingUp(const CallFunc& call);
    void script_IsPressingDown(const CallFunc& call);
    void script_IsPressingLeft(const CallFunc& call);
    void script_IsPressingRight(const CallFunc& call);
    void script_IsJustReleasedA(const CallFunc& call);
    void script_ResetJustReleasedA(const CallFunc& call);
    void script_IsJustReleasedB(const CallFunc& call);
    void script_IsJustReleasedUp(const CallFunc& call);
    void script_IsJustReleasedDown(const CallFunc& call);
    void script_IsJustReleasedLeft(const CallFunc& call);
    void script_IsJustReleasedRight(const CallFunc& call);
    void script_IsJustPressAnywhere(const CallFunc& call);

    static const ScriptFunctionEntry<CControlManager> s_functions[kFunctionCount];

    int m_firstFunctionId = 0;
    COnFootControlHandler* m_activeHandler = nullptr;
    std::unique_ptr<COnFootControlHandler> m_onFootHandler;
    ISkater* m_target = nullptr;
    WorldManager* m_cameraProxy = nullptr;
    bool m_locked = false;
    bool m_enabled = true;
};
