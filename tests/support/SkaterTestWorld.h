#pragma once
// The skater's world in tests: the collision world of a MiniWorld, flags,
// the zone, the push direction and challenge targets the test sets, the
// shadow's visibility as the skater last set it, and the collision updates
// and fade-in stops it asked for.
// Installed with Skater::SetWorld for its lifetime.

#include "Game/Skate/ISkaterWorld.h"
#include "Game/World/ChallengeTargets.h"
#include "Game/World/ZoneInformation.h"
#include "Game/Skate/Skater.h"
#include "support/MiniWorld.h"

#include <vector>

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
    void UpdateCollision(engine::scene::ICameraSceneNode*, float radius, bool all) override
    {
        if (guarded)
            return;
        guarded = true;
        collisionUpdates.push_back({ radius, all });
    }
    void ClearCollisionGuard() override { guarded = false; }
    int GetCurrentArea() const override { return currentArea; }
    ZoneInformation* GetSkaterZone() override { return zone; }
    btVector3 GetPushDirection() const override { return pushDirection; }
    void StopFadeIn() override { ++fadeInStops; }
    void startRespawn() override { ++respawns; }
    const ChallengeTargets& GetChallengeTargets() const override { return targets; }

    struct CollisionUpdate
    {
        float radius;
        bool all;
    };
    // What UpdateCollision did, past its guard.
    std::vector<CollisionUpdate> collisionUpdates;
    bool guarded = true;
    ChallengeTargets targets;
    bool respawnPending = false;
    int currentArea = -1;
    ZoneInformation* zone = nullptr;
    btVector3 pushDirection{ 0.0f, 0.0f, 0.0f };
    int fadeInStops = 0;
    int respawns = 0;
    bool keepsSkaterState = false;
    bool shadowVisible = false;
    int shadowCalls = 0;

private:
    MiniWorld& m_world;
};

} // namespace testsupport
