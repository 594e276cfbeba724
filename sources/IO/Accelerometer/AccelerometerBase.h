#pragma once
// Tilt input. Each reading is stored and raised at once as one
// EvAcceleration on the event bus; the game keeps no other tilt state.

#include "Core/IUpdatable.h"

class EventManager;

class AccelerometerBase : public IUpdatable
{
public:
    AccelerometerBase() = default;
    ~AccelerometerBase() override = default;

    // Readings are delivered through events only, so the frame has nothing to do.
    void update(double dt) override;

    // A reading in the game's axis convention, in units of gravity.
    virtual void moved(float x, float y, float z);

    // The bus the readings are raised on. The accelerometer is made before the
    // application's bus exists, so the owner attaches the bus once it does;
    // until then readings are only stored.
    void setEventManager(EventManager* bus) { m_bus = bus; }

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getZ() const { return m_z; }

private:
    EventManager* m_bus = nullptr;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};
