#pragma once
// Watches the player service's replay-video uploads for the game. The
// application creates it at start-up and steps it every frame; the uploads
// it follows come with the player-service client.

#include "Core/IUpdatable.h"

class VLReplayObserver : public IUpdatable
{
public:
    void update(double dt) override;
};
