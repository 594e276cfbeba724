#pragma once
// Turns the bus's input events into calls on the skater (steering, tilt,
// the A, B and C actions, a developer trick) and into the pad bits that the
// control manager and the skater's automats read. The manager creates one
// for its target and activates it while it has one.
//
// Three bit words hold the pad: `m_pressed` (directions while pressed; a
// button's bit marks it just pressed), `m_held` (buttons held) and
// `m_justReleased`. A direction counts as just released for kReleaseWindowMs
// of real time after its release. A button press runs the skater's automats
// inside the raising call (Skater::UpdateScript(0)), so they see the press
// at once. Main thread only.

#include "EventManager/EventIds.h"
#include "EventManager/Events/EvStick.h"
#include "EventManager/IEventReceiver.h"

#include <cstdint>

class CControlManager;
class EvKeyboard;
class EvVirtualButton;
class Skater;

class COnFootControlHandler : public IEventReceiver
{
public:
    enum PadBit : uint16_t
    {
        PAD_A = 0x0001,
        PAD_B = 0x0002,
        PAD_UP = 0x0004,
        PAD_DOWN = 0x0008,
        PAD_LEFT = 0x0010,
        PAD_RIGHT = 0x0020,
        PAD_C = 0x0040,
        PAD_ANYWHERE = 0x1000,
        PAD_DIRECTIONS = PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT,
    };
    static constexpr uint32_t kReleaseWindowMs = 100;
    // The stick's sectors (radians off forward): forward within a quarter
    // turn, back beyond 145 degrees, the sides between.
    static constexpr float kForwardSector = 0.7853982f;
    static constexpr float kBackSector = 2.5307274f;
    // The events heard, in the order they are attached.
    static constexpr int kHeardEvents[] = { EV_STICK_MOVE,     EV_STICK_RELEASED, EV_STICK_PRESSED,
                                            EV_VIRTUAL_BUTTON, EV_KEYBOARD,       EV_ACCELERATION };

    COnFootControlHandler(Skater* target, CControlManager* manager);
    ~COnFootControlHandler() override;
    COnFootControlHandler(const COnFootControlHandler&) = delete;
    COnFootControlHandler& operator=(const COnFootControlHandler&) = delete;

    void onEvent(const IEvent* event, const EventManager* bus) override;
    // Hears the bus from its next raise on; a fresh pad (angle, magnitude
    // and the three words cleared).
    virtual void activate();
    virtual void deactivate();

    // Null: events are ignored.
    void SetTarget(Skater* target) { m_target = target; }
    Skater* GetTarget() const { return m_target; }

    // Stick let go: every pressed direction becomes just released.
    void handleStickReleased();
    // Directions: within the window after their release; other bits: the
    // just-released word.
    bool IsJustReleased(uint16_t bit) const;
    // Once per manager update: the just-released bits end, but A's (which
    // its own timer ends) unless the cheat mode is on.
    void UpdateRelease();

    // The pad, written as events arrive; read by CControlManager's queries
    // (the skater's step code and the automats' pad functions) during the
    // world's update, and aged by CControlManager::Update after the step.
    float m_stickAngle = 0.0f; // radians: 0 forward, +pi/2 left
    float m_stickMagnitude = 0.0f;
    uint16_t m_pressed = 0;
    uint16_t m_held = 0;
    uint16_t m_justReleased = 0;
    // Real time (ms) of each direction's last release: up, down, left, right.
    uint32_t m_releaseTime[4] = {};

private:
    void OnStickMove(const EvStickMove& stick);
    void OnVirtualButton(const EvVirtualButton& button);
    void OnKey(const EvKeyboard& key);
    // One step of a button's table: `steps` is a set of ButtonStep bits.
    void RunButtonSteps(uint16_t bit, unsigned steps);
    void Action(uint16_t bit);
    void PressDirection(uint16_t bit, uint16_t opposite);
    void ReleaseDirection(uint16_t bit);
    // Steers by the pressed directions, as the keys hold them.
    void SteerByKeys();
    // The release-time slot of a direction bit; -1 for other bits.
    static int DirectionSlot(uint16_t bit);
    static bool IsCheatOn();

    Skater* m_target;
    CControlManager* m_manager;
};
