/*
 * Answers what the player is doing on the pad, both to game code and to automats. The bits live in
 * the on-foot handler, which events change between updates; Update turns them into hold times and
 * then lets the handler drop old release marks. Game queries read the bits alone, while several
 * script functions also compare a timer with the script's own limit. setTarget must run once
 * before there is a handler to read.
 */
#include "Game/ControlHandlers/CControlManager.h"

#include "Game/Skate/ISkater.h"

#include "Core/Application.h"
#include "IO/Audio/ISoundManager.h"

using Pad = COnFootControlHandler;

// The array size is fixed by kFunctionCount, so a new entry needs that constant raised as well.
const ScriptFunctionEntry<CControlManager> CControlManager::s_functions[kFunctionCount] = {
    { "CControlManagerdummy_fn", &CControlManager::script_CControlManagerdummy_fn },
    { "IsHoldingA", &CControlManager::script_IsHoldingA },
    { "IsJustPressA", &CControlManager::script_IsJustPressA },
    { "IsHoldingB", &CControlManager::script_IsHoldingB },
    { "IsJustPressB", &CControlManager::script_IsJustPressB },
    { "IsPressingUp", &CControlManager::script_IsPressingUp },
    { "IsPressingDown", &CControlManager::script_IsPressingDown },
    { "IsPressingLeft", &CControlManager::script_IsPressingLeft },
    { "IsPressingRight", &CControlManager::script_IsPressingRight },
    { "IsJustReleasedA", &CControlManager::script_IsJustReleasedA },
    { "ResetJustReleasedA", &CControlManager::script_ResetJustReleasedA },
    { "IsJustReleasedB", &CControlManager::script_IsJustReleasedB },
    { "IsJustReleasedUp", &CControlManager::script_IsJustReleasedUp },
    { "IsJustReleasedDown", &CControlManager::script_IsJustReleasedDown },
    { "IsJustReleasedLeft", &CControlManager::script_IsJustReleasedLeft },
    { "IsJustReleasedRight", &CControlManager::script_IsJustReleasedRight },
    { "IsJustPressAnywhere", &CControlManager::script_IsJustPressAnywhere },
};

CControlManager::CControlManager()
{
    // FunctionCall needs this first id, together with the same table, to find the entry a script
    // calls.
    m_firstFunctionId = RegisterScriptFunctions(*this, s_functions);
}

CControlManager::~CControlManager()
{
    // m_activeHandler does not own its object. m_onFootHandler does, and it is still alive while
    // this body runs.
    if (m_activeHandler)
        m_activeHandler->deactivate();
}

void CControlManager::setTarget(ISkater* target)
{
    m_target = target;
    ::Skater* skater = target ? target->GetSkaterObject() : nullptr;
    // The handler is made once and later calls only swap its skater, so m_activeHandler stays
    // valid. A null target gives a handler without a skater, which ignores events.
    if (!m_onFootHandler) {
        m_onFootHandler = std::make_unique<COnFootControlHandler>(skater, this);
        m_activeHandler = m_onFootHandler.get();
    } else {
        m_onFootHandler->SetTarget(skater);
    }
    // Activating also zeroes the stick and the bit words, so nothing held under the previous
    // target carries over.
    m_activeHandler->activate();
}

void CControlManager::unsetTarget()
{
    // Only the skater is taken away. The handler object stays for the next setTarget.
    if (m_onFootHandler)
        m_onFootHandler->SetTarget(nullptr);
    m_target = nullptr;
    if (m_activeHandler)
        m_activeHandler->deactivate();
}

void CControlManager::Update(int)
{
    if (!m_enabled)
        return;
    // The fraction is cut off: a step of 1/60 s counts as 16 ms, so the timers run slightly behind
    // real time.
    const int stepMs = static_cast<int>(Application::getDT(false) * 1000.0f);
    // The automats run before the timers move, so they compare against the hold times of the
    // previous step. They also run when there is no handler yet.
    SkateScriptWrapper::Update(stepMs);
    if (!m_activeHandler)
        return;
    const bool heldA = Held(Pad::PAD_A);
    Time(m_holdTimeA, heldA, stepMs);
    m_sinceReleaseA = heldA ? 0 : m_sinceReleaseA + stepMs;
    Time(m_holdTimeB, Held(Pad::PAD_B), stepMs);
    // Directions are timed from the pressed bits because the handler records them there, whereas A
    // and B have a separate held bit.
    Time(m_holdTimeUp, Pressed(Pad::PAD_UP), stepMs);
    Time(m_holdTimeDown, Pressed(Pad::PAD_DOWN), stepMs);
    Time(m_holdTimeLeft, Pressed(Pad::PAD_LEFT), stepMs);
    Time(m_holdTimeRight, Pressed(Pad::PAD_RIGHT), stepMs);
    // Release marks are dropped last, so that the automats updated above can still see them.
    m_activeHandler->UpdateRelease();
}

void CControlManager::FunctionCall(const CallFunc& call, int id)
{
    // An id that this table does not handle is passed to the base class.
    if (!DispatchScriptFunction(*this, s_functions, m_firstFunctionId, call, id))
        SkateScriptWrapper::FunctionCall(call, id);
}

bool CControlManager::Held(uint16_t bit) const
{
    return m_activeHandler && (m_activeHandler->m_held & bit);
}

bool CControlManager::Pressed(uint16_t bit) const
{
    return m_activeHandler && (m_activeHandler->m_pressed & bit);
}

bool CControlManager::JustReleased(uint16_t bit) const
{
    return m_activeHandler && m_activeHandler->IsJustReleased(bit);
}

float CControlManager::GetIntensity() const
{
    return m_activeHandler ? m_activeHandler->m_stickMagnitude : 0.0f;
}

void CControlManager::PressUp()
{
    // Only the bit is set; the skater's move is not called. It stays on until a stick or key
    // event, a reset or ReleaseAllKeys clears it.
    if (m_activeHandler)
        m_activeHandler->m_pressed |= Pad::PAD_UP;
}

void CControlManager::ReleaseAllKeys()
{
    if (!m_activeHandler)
        return;
    // Only the bit words are cleared. The stick's angle and magnitude keep their values.
    m_activeHandler->m_pressed = 0;
    m_activeHandler->m_held = 0;
    m_activeHandler->m_justReleased = 0;
}

int CControlManager::TimeArgument(const CallFunc& call)
{
    // Without an argument the limit is -1, which any timer meets, so the query reduces to the bit
    // alone. With 200 the control must have been on for at least 200 ms.
    return static_cast<int>(call.GetNumber("time", 0, -1.0f));
}

// Script functions -----------------------------------------------------------

void CControlManager::script_CControlManagerdummy_fn(const CallFunc&) { }

void CControlManager::script_IsHoldingA(const CallFunc& call)
{
    PushBool(Held(Pad::PAD_A) && m_holdTimeA >= TimeArgument(call));
}

void CControlManager::script_IsJustPressA(const CallFunc&)
{
    PushBool(Pressed(Pad::PAD_A));
}

void CControlManager::script_IsHoldingB(const CallFunc& call)
{
    PushBool(Held(Pad::PAD_B) && m_holdTimeB >= TimeArgument(call));
}

void CControlManager::script_IsJustPressB(const CallFunc&)
{
    PushBool(Pressed(Pad::PAD_B));
}

void CControlManager::script_IsPressingUp(const CallFunc& call)
{
    PushBool(Pressed(Pad::PAD_UP) && m_holdTimeUp >= TimeArgument(call));
}

void CControlManager::script_IsPressingDown(const CallFunc& call)
{
    PushBool(Pressed(Pad::PAD_DOWN) && m_holdTimeDown >= TimeArgument(call));
}

void CControlManager::script_IsPressingLeft(const CallFunc& call)
{
    PushBool(Pressed(Pad::PAD_LEFT) && m_holdTimeLeft >= TimeArgument(call));
}

void CControlManager::script_IsPressingRight(const CallFunc& call)
{
    PushBool(Pressed(Pad::PAD_RIGHT) && m_holdTimeRight >= TimeArgument(call));
}

void CControlManager::script_IsJustReleasedA(const CallFunc&)
{
    // The mark alone is not enough, since A's mark can outlive the step. With 16 ms steps the
    // answer is still true at 496 ms, after 31 steps, and false at 512 ms.
    PushBool(m_activeHandler && (m_activeHandler->m_justReleased & Pad::PAD_A) && m_sinceReleaseA < kReleaseWindowA);
}

void CControlManager::script_ResetJustReleasedA(const CallFunc&)
{
    // One past the window makes the query above fail at once. It can succeed again only after an
    // Update has seen A held and set the timer back to 0.
    m_sinceReleaseA = kReleaseWindowA + 1;
}

void CControlManager::script_IsJustReleasedB(const CallFunc&)
{
    // B needs no timer, because UpdateRelease drops its mark at the end of the step.
    PushBool(m_activeHandler && (m_activeHandler->m_justReleased & Pad::PAD_B));
}

void CControlManager::script_IsJustReleasedUp(const CallFunc&)
{
    PushBool(JustReleased(Pad::PAD_UP));
}

void CControlManager::script_IsJustReleasedDown(const CallFunc&)
{
    PushBool(JustReleased(Pad::PAD_DOWN));
}

void CControlManager::script_IsJustReleasedLeft(const CallFunc&)
{
    PushBool(JustReleased(Pad::PAD_LEFT));
}

void CControlManager::script_IsJustReleasedRight(const CallFunc&)
{
    PushBool(JustReleased(Pad::PAD_RIGHT));
}

void CControlManager::script_IsJustPressAnywhere(const CallFunc&)
{
    const bool pressed = Pressed(Pad::PAD_ANYWHERE);
    // The result is pushed before the sound is considered, so the script gets its answer even
    // without a sound manager.
    PushBool(pressed);
    ISoundManager* sound = Sound();
    if (!pressed || !sound)
        return;
    const int click = SoundId(kClickSound);
    // Scripts may ask repeatedly during one press, and this test keeps the click from being
    // started over itself.
    if (!sound->IsSoundPlaying(click, 0))
        sound->playEx(click, nullptr, false, 1.0f, 0, 1.0f, nullptr);
}
