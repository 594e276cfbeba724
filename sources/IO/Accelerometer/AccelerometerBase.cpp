#include "IO/Accelerometer/AccelerometerBase.h"

#include "EventManager/EventManager.h"
#include "EventManager/Events/EvAcceleration.h"

void AccelerometerBase::update(double) {}

void AccelerometerBase::moved(float x, float y, float z)
{
    m_x = x;
    m_y = y;
    m_z = z;
    if (m_bus)
        m_bus->raise(EvAcceleration(x, y, z));
}
