/*
 * Stores a tilt reading before raising its event, so a handler that asks the getters sees the new
 * values.
 */
#include "IO/Accelerometer/AccelerometerBase.h"

#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvAcceleration.h"

void AccelerometerBase::update(double) { }

void AccelerometerBase::moved(float x, float y, float z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    if (EventManager* bus = Application::GetInstance().m_eventManager)
        bus->raise(EvAcceleration(x, y, z));
}
