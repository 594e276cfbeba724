#pragma once
// The HUD's virtual stick: held and moving, released (its last values), or
// just pressed. The angle is in radians.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

template <int Id>
class EvStick : public IEvent
{
public:
    EvStick(float angle, float magnitude) : IEvent(Id), m_angle(angle), m_magnitude(magnitude) { }

    float m_angle;
    float m_magnitude;
};

using EvStickMove = EvStick<EV_STICK_MOVE>;
using EvStickReleased = EvStick<EV_STICK_RELEASED>;
using EvStickPressed = EvStick<EV_STICK_PRESSED>;
