#pragma once
// The touch slots the game polls. The application creates the touch screen
// at start-up and steps it every frame, which advances its clock; the slots
// themselves come with the platform shell.

#include "Core/IUpdatable.h"

class TouchScreenBase : public IUpdatable
{
public:
    // The clock, in the units the application steps it with (ms).
    void update(double dt) override { m_clock += dt; }
    double GetClock() const { return m_clock; }

    virtual short getLeftBound() const = 0;
    virtual short getRightBound() const = 0;
    virtual short getTopBound() const = 0;
    virtual short getBottomBound() const = 0;

    // Debug outline of the touch regions; the shipped game draws none.
    static void drawTouchRegionDebug() {}

private:
    double m_clock = 0.0;
};
