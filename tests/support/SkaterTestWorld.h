#pragma once
// The skater's world in tests: the collision world of a MiniWorld, flags
// the test sets, and the shadow's visibility as the skater last set it.
// Installed with Skater::SetWorld for its lifetime.

#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skater.h"
#include "support/MiniWorld.h"

namespace testsupport {

class SkaterTestWorld : public ISkaterWorld
{
public:
    explicit SkaterTestWorld(MiniWorld& world) : m_world(world) { Skater::SetWorld(this); }
    ~SkaterTestWorld() override { Skater::SetWorld(nullptr); }

    btCollisionWorld* GetCollisionWorld() override { return &m_world.world(); }
    bool IsRespawnPending() const override { return respawnPending; }
    bool KeepsSkaterState() const override { return keepsSkaterState; }
    void SetShadowVisible(bool visible) override
    {
        shadowVisible = visible;
        ++shadowCalls;
    }

    bool respawnPending = false;
    bool keepsSkaterState = false;
    bool shadowVisible = false;
    int shadowCalls = 0;

private:
    MiniWorld& m_world;
};

} // namespace testsupport
