#pragma once
// The platform entry of tilt: the platform reports gravity with the opposite
// sign of the game's axes.

#include "IO/Accelerometer/AccelerometerBase.h"

class AccelerometerIPhone : public AccelerometerBase
{
public:
    void moved(float x, float y, float z) override;
};
