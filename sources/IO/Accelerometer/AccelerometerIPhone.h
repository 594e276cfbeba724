#pragma once
// The platform's accelerometer: its readings, in units of gravity, point the
// other way from the game's axes.

#include "IO/Accelerometer/AccelerometerBase.h"

class AccelerometerIPhone : public AccelerometerBase
{
public:
    void moved(float x, float y, float z) override { AccelerometerBase::moved(-x, -y, -z); }
};
