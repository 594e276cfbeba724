#pragma once
// Watches the player service's server configuration for the game. The
// application creates it at start-up and steps it every frame; the requests
// it follows come with the player-service client.

#include "Core/IUpdatable.h"

class VLServerConfigObserver : public IUpdatable
{
public:
    // Sets the observer up once; later calls change nothing.
    void Init();
    bool IsInitialised() const { return m_initialised; }

    void update(double dt) override;

private:
    bool m_initialised = false;
};
