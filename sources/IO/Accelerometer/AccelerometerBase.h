#pragma once
// Tilt readings become EvAcceleration events on the application's bus, one
// event per reading, delivered at once.

#include "Core/IUpdatable.h"

class AccelerometerBase : public IUpdatable
{
public:
    // Stores the reading and raises one EvAcceleration carrying it.
    virtual void moved(float x, float y, float z);

    // Readings travel only as events; nothing to step.
    void update(double dt) override;

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};
