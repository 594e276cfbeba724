/*
 * Turns stick, tilt, button and keyboard events into pad bits and into calls on the skater. Stick
 * and keys share the direction bits in m_pressed, and buttons run through a table of steps that
 * fixes when bits change relative to the skater's action and automats. CControlManager reads the
 * resulting words and calls UpdateRelease once per step to age the release marks. Events arrive
 * only between activate and deactivate, and they are ignored without a target or while the manager
 * is locked.
 */
#include "Game/ControlHandlers/COnFootControlHandler.h"

#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvAcceleration.h"
#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "Game/Cheats/CheatManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Skate/Skater.h"
#include "core/engineMath.h"
#include "os/Timer.h"
#include "platform/runloop/MainThread.h"

#include <iterator>

namespace {

// Serves both as the edge of the up sector and as the angle of the up-left and up-right key
// diagonals. Angles grow to the left, with 0 straight ahead.
constexpr float kQuarterPi = COnFootControlHandler::kForwardSector;
constexpr float kBackSector = COnFootControlHandler::kBackSector;
// Down with a side key: 134 degrees, not 3pi/4.
constexpr float kKeyBackDiagonal = 2.3387411f;

// The developer keyboard, as engine key codes.
enum KeyCode
{
    KEY_LEFT = 0x41, // A
    KEY_RIGHT = 0x44, // D
    KEY_TRICK = 0x4A, // J
    KEY_BUTTON_B = 0x4B, // K
    KEY_BUTTON_A = 0x4C, // L
    KEY_DOWN = 0x53, // S
    KEY_UP = 0x57, // W
};
constexpr const char* kKeyTrick = "ollie_max__loop";

// What one button phase does, in this order: the bit words, the action, the
// skater's automats, then the bits that last only for that automat update.
enum ButtonStep : unsigned
{
    STEP_PRESS = 1u << 0, // set pressed and held
    STEP_HOLD = 1u << 1, // clear pressed, set held
    STEP_RELEASE = 1u << 2, // clear pressed and held, set just released
    STEP_CANCEL = 1u << 3, // clear pressed and held
    STEP_FRESH = 1u << 4, // clear just released, unless the cheat mode is on
    STEP_FORGET = 1u << 5, // clear just released
    STEP_ACTION = 1u << 6,
    STEP_SCRIPT = 1u << 7,
    STEP_UNPRESS = 1u << 8, // clear pressed after the automats ran
    STEP_UNRELEASE = 1u << 9, // clear just released after the automats ran
};

// By button (A, B, menu, C, anywhere) and phase (pressed, held, released,
// cancelled). The menu button is the HUD's own.
constexpr unsigned kButtonSteps[5][4] = {
    { STEP_PRESS | STEP_FRESH | STEP_ACTION | STEP_SCRIPT | STEP_UNPRESS, STEP_HOLD | STEP_ACTION,
      STEP_RELEASE | STEP_SCRIPT | STEP_UNRELEASE, STEP_CANCEL | STEP_SCRIPT },
    { STEP_PRESS | STEP_ACTION | STEP_SCRIPT | STEP_UNPRESS, STEP_HOLD | STEP_ACTION, STEP_RELEASE | STEP_SCRIPT,
      STEP_CANCEL | STEP_SCRIPT },
    { 0, 0, 0, 0 },
    { STEP_PRESS | STEP_ACTION | STEP_SCRIPT, STEP_HOLD | STEP_ACTION, STEP_RELEASE | STEP_SCRIPT, 0 },
    { STEP_PRESS, STEP_HOLD, STEP_RELEASE, 0 },
};
// Indexed by the same button number as the rows of kButtonSteps, so the two must keep one order.
// The menu entry has no bit because its row has no steps.
constexpr uint16_t kButtonBits[5] = { COnFootControlHandler::PAD_A, COnFootControlHandler::PAD_B, 0,
                                      COnFootControlHandler::PAD_C, COnFootControlHandler::PAD_ANYWHERE };

EventManager* Bus()
{
    return Application::GetInstance().m_eventManager;
}

} // namespace

COnFootControlHandler::COnFootControlHandler(Skater* target, CControlManager* manager)
    : m_target(target), m_manager(manager)
{
}

COnFootControlHandler::~COnFootControlHandler()
{
    // The bus was given this object's pointer, so it has to be detached before the object goes
    // away.
    deactivate();
}

void COnFootControlHandler::activate()
{
    if (EventManager* bus = Bus()) {
        for (int id : kHeardEvents)
            bus->attach(id, this);
    }
    // Bits left from an earlier activation would read as controls still held, as their release may
    // have gone unheard meanwhile.
    m_stickAngle = m_stickMagnitude = 0.0f;
    m_pressed = m_held = m_justReleased = 0;
}

void COnFootControlHandler::deactivate()
{
    if (EventManager* bus = Bus()) {
        for (int id : kHeardEvents)
            bus->detach(id, this);
    }
}

void COnFootControlHandler::onEvent(const IEvent* event, const EventManager*)
{
    MAIN_THREAD_ONLY();
    // The cases below use m_target without testing it and rely on this check. An event dropped
    // here is not replayed: a button let go while locked keeps its held bit until something else
    // clears it.
    if (!m_target || (m_manager && m_manager->isLocked()))
        return;
    switch (event->getEventID()) {
    case EV_STICK_MOVE:
        OnStickMove(static_cast<const EvStickMove&>(*event));
        break;
    case EV_STICK_RELEASED:
        handleStickReleased();
        break;
    case EV_ACCELERATION: {
        const auto& tilt = static_cast<const EvAcceleration&>(*event);
        // Tilt goes straight to the skater and leaves the pad bits alone.
        m_target->moveAccelerometer(tilt.m_x, tilt.m_y, tilt.m_z, false);
        break;
    }
    case EV_VIRTUAL_BUTTON:
        OnVirtualButton(static_cast<const EvVirtualButton&>(*event));
        break;
    case EV_KEYBOARD:
        OnKey(static_cast<const EvKeyboard&>(*event));
        break;
    default: // stick pressed: the first move follows
        break;
    }
}

void COnFootControlHandler::OnStickMove(const EvStickMove& stick)
{
    const float a = stick.m_angle;
    const float m = stick.m_magnitude;
    m_stickAngle = a;
    m_stickMagnitude = m;
    // Directions are rebuilt on each move, so at most one is set afterwards. Sliding from left to
    // up therefore drops PAD_LEFT without a release mark, as only letting go of the stick makes
    // one.
    m_pressed &= ~PAD_DIRECTIONS;
    // Written as a negation so that a NaN magnitude is rejected along with zero.
    if (!(m > 0.0f))
        return;
    m_target->move(a, m);
    // Up and down also need enough magnitude, each with its own limit on the skater, while left
    // and right need none. At angle 0 with a magnitude below m_physicsBlendA the skater is still
    // moved but no direction bit is set. An angle exactly on kQuarterPi belongs to no sector.
    if (a > -kQuarterPi && a < kQuarterPi && m >= m_target->m_physicsBlendA)
        m_pressed |= PAD_UP;
    else if ((a > kBackSector || a < -kBackSector) && m >= m_target->m_physicsBlendB)
        m_pressed |= PAD_DOWN;
    else if (a > kQuarterPi && a < kBackSector)
        m_pressed |= PAD_LEFT;
    else if (a > -kBackSector && a < -kQuarterPi)
        m_pressed |= PAD_RIGHT;
}

void COnFootControlHandler::handleStickReleased()
{
    m_stickAngle = m_stickMagnitude = 0.0f;
    const uint32_t now = engine::os::Timer::getRealTime();
    // Only directions that were on get a mark and a time, so a stick let go below the up or down
    // limit reports no release.
    for (uint16_t bit : { PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT }) {
        if (m_pressed & bit) {
            m_justReleased |= bit;
            m_releaseTime[DirectionSlot(bit)] = now;
        }
    }
    m_pressed &= ~PAD_DIRECTIONS;
}

void COnFootControlHandler::OnVirtualButton(const EvVirtualButton& button)
{
    // Both numbers index the tables, so a button outside 0 to 4 or a phase outside 0 to 3 is
    // dropped here.
    if (button.m_button < 0 || button.m_button >= static_cast<int>(std::size(kButtonSteps)) || button.m_phase < 0 ||
        button.m_phase >= 4)
        return;
    RunButtonSteps(kButtonBits[button.m_button], kButtonSteps[button.m_button][button.m_phase]);
}

// The order of the blocks is the contract. Pressing A on the screen sets pressed and held, runs
// ActionA and the automats, then clears pressed, so automats see the press in that one update
// while held stays on. Releasing A sets its mark, runs the automats and clears the mark again. B's
// release has no STEP_UNRELEASE, so its mark waits for UpdateRelease.
void COnFootControlHandler::RunButtonSteps(uint16_t bit, unsigned steps)
{
    if (steps & STEP_PRESS) {
        m_pressed |= bit;
        m_held |= bit;
    }
    if (steps & STEP_HOLD) {
        m_pressed &= ~bit;
        m_held |= bit;
    }
    if (steps & (STEP_RELEASE | STEP_CANCEL)) {
        m_pressed &= ~bit;
        m_held &= ~bit;
    }
    if (steps & STEP_RELEASE)
        m_justReleased |= bit;
    // A new press of A wipes the mark of its last release, which could otherwise read as pressed
    // and just released together.
    if ((steps & STEP_FORGET) || ((steps & STEP_FRESH) && !IsCheatOn()))
        m_justReleased &= ~bit;
    if (steps & STEP_ACTION)
        Action(bit);
    if ((steps & STEP_SCRIPT) && m_target)
        m_target->UpdateScript(0);
    if (steps & STEP_UNPRESS)
        m_pressed &= ~bit;
    if (steps & STEP_UNRELEASE)
        m_justReleased &= ~bit;
}

void COnFootControlHandler::Action(uint16_t bit)
{
    if (!m_target)
        return;
    if (bit == PAD_A)
        m_target->ActionA();
    else if (bit == PAD_B)
        m_target->ActionB();
    else if (bit == PAD_C)
        m_target->ActionC();
}

void COnFootControlHandler::OnKey(const EvKeyboard& key)
{
    const bool down = key.m_pressed;
    switch (key.m_keyCode) {
    case KEY_LEFT:
        down ? PressDirection(PAD_LEFT, PAD_RIGHT) : ReleaseDirection(PAD_LEFT);
        break;
    case KEY_RIGHT:
        down ? PressDirection(PAD_RIGHT, PAD_LEFT) : ReleaseDirection(PAD_RIGHT);
        break;
    case KEY_UP:
        down ? PressDirection(PAD_UP, PAD_DOWN) : ReleaseDirection(PAD_UP);
        break;
    case KEY_DOWN:
        down ? PressDirection(PAD_DOWN, PAD_UP) : ReleaseDirection(PAD_DOWN);
        break;
    case KEY_TRICK:
        if (down)
            m_target->performTrick(kKeyTrick);
        break;
    case KEY_BUTTON_A:
    case KEY_BUTTON_B: {
        const uint16_t bit = key.m_keyCode == KEY_BUTTON_A ? PAD_A : PAD_B;
        // Only A needs its old mark cleared on a press, since UpdateRelease can leave that one
        // standing from step to step.
        const unsigned fresh = bit == PAD_A ? STEP_FORGET : 0u;
        if (!down)
            RunButtonSteps(bit, STEP_RELEASE | STEP_SCRIPT);
        else if (m_held & bit) // key repeat
            RunButtonSteps(bit, STEP_HOLD | STEP_ACTION);
        else
            RunButtonSteps(bit, STEP_PRESS | fresh | STEP_ACTION | STEP_SCRIPT);
        break;
    }
    default:
        break;
    }
    // Runs after any key, not just directions. With no direction bit on, a press of J also sets
    // the stick values to zero.
    SteerByKeys();
}

void COnFootControlHandler::PressDirection(uint16_t bit, uint16_t opposite)
{
    // The newer of two opposite keys wins, and the older gets no release mark. Holding A and then
    // pressing D leaves only PAD_RIGHT; letting go of D leaves neither until A sends another down
    // event.
    m_pressed = static_cast<uint16_t>((m_pressed | bit) & ~opposite);
}

void COnFootControlHandler::ReleaseDirection(uint16_t bit)
{
    m_pressed &= ~bit;
    // The release is recorded whether or not the bit was still on, so a key overruled by its
    // opposite is stamped too when it comes up.
    m_justReleased |= bit;
    m_releaseTime[DirectionSlot(bit)] = engine::os::Timer::getRealTime();
}

void COnFootControlHandler::SteerByKeys()
{
    const bool up = m_pressed & PAD_UP;
    const bool down = m_pressed & PAD_DOWN;
    const bool left = m_pressed & PAD_LEFT;
    const bool right = m_pressed & PAD_RIGHT;
    float angle;
    // Pairs are tested before single directions, otherwise up alone would match first and hide up
    // with left. W and A together steer at kQuarterPi with magnitude 1.
    if (up && left)
        angle = kQuarterPi;
    else if (up && right)
        angle = -kQuarterPi;
    else if (down && left)
        angle = kKeyBackDiagonal;
    else if (down && right)
        angle = -kKeyBackDiagonal;
    else if (up)
        angle = 0.0f;
    else if (down)
        angle = engine::core::PI;
    else if (left)
        angle = engine::core::HALF_PI;
    else if (right)
        angle = -engine::core::HALF_PI;
    else {
        // With no direction left the stick is centred and the skater gets no further move call.
        m_stickAngle = m_stickMagnitude = 0.0f;
        return;
    }
    m_stickAngle = angle;
    m_stickMagnitude = 1.0f;
    if (m_target)
        m_target->move(angle, 1.0f);
}

bool COnFootControlHandler::IsJustReleased(uint16_t bit) const
{
    const int slot = DirectionSlot(bit);
    if (slot < 0)
        return (m_justReleased & bit) != 0;
    // Directions go by time instead of the mark, so clearing m_justReleased does not end them, and
    // asking does not use the release up. For a release at 1000 the answer turns false when the
    // clock reaches 1000 + kReleaseWindowMs.
    return engine::os::Timer::getRealTime() < m_releaseTime[slot] + kReleaseWindowMs;
}

void COnFootControlHandler::UpdateRelease()
{
    // While cheats are armed A's mark goes too, so one release is not read again on later steps.
    // Otherwise A's mark stays, because the script query limits its age by its own timer.
    if (IsCheatOn())
        m_justReleased = 0;
    else
        m_justReleased &= PAD_A;
}

// The slots index m_releaseTime. Buttons and combined bits give -1, which sends IsJustReleased to
// the mark instead.
int COnFootControlHandler::DirectionSlot(uint16_t bit)
{
    switch (bit) {
    case PAD_UP:
        return 0;
    case PAD_DOWN:
        return 1;
    case PAD_LEFT:
        return 2;
    case PAD_RIGHT:
        return 3;
    default:
        return -1;
    }
}

bool COnFootControlHandler::IsCheatOn()
{
    const CheatManager* cheats = Application::GetInstance().m_cheatManager;
    // True only while the cheats are armed; being merely enabled does not change how marks are
    // handled.
    return cheats && cheats->IsCheatOn();
}
