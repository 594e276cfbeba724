/*
 * Flips the sign of all three tilt axes, then passes the reading to the base class.
 */
#include "IO/Accelerometer/AccelerometerIPhone.h"

void AccelerometerIPhone::moved(float x, float y, float z)
{
    AccelerometerBase::moved(-x, -y, -z);
}
