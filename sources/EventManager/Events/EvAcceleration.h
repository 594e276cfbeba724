#pragma once
// A tilt reading in the game's axis convention, in units of gravity.

#include "EventManager/EventIds.h"
#include "EventManager/IEvent.h"

class EvAcceleration : public IEvent
{
public:
    EvAcceleration(float x, float y, float z) : IEvent(EV_ACCELERATION), m_x(x), m_y(y), m_z(z) { }

    float m_x;
    float m_y;
    float m_z;
};
