#pragma once
// Tilt input. Each reading is stored and raised at once as one
// EvAcceleration on the application's event bus; the game keeps no other
// tilt state.

#include "Core/IUpdatable.h"

class AccelerometerBase : public IUpdatable
{
public:
    AccelerometerBase() = default;
    ~AccelerometerBase() override = default;

    // Readings are delivered through events only, so the frame has nothing to do.
    void update(double dt) override;

    // A reading in the game's axis convention, in units of gravity. Before
    // the application has its bus the reading is only stored.
    virtual void moved(float x, float y, float z);

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};
