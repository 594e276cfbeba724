#pragma once
// A skater world that answers quietly: the skater it is given, no collision
// world, no respawn and no zone state, empty challenge targets. Installed
// with Skater::SetWorld for its lifetime; tests derive to record what they
// watch.

#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skater.h"
#include "Game/World/ChallengeTargets.h"

namespace testsupport {

class QuietSkaterWorld : public ISkaterWorld
{
public:
    explicit QuietSkaterWorld(ISkater* owner) : skater(owner) { Skater::SetWorld(this); }
    ~QuietSkaterWorld() override { Skater::SetWorld(nullptr); }
    QuietSkaterWorld(const QuietSkaterWorld&) = delete;
    QuietSkaterWorld& operator=(const QuietSkaterWorld&) = delete;

    ISkater* GetSkater() override { return skater; }
    btCollisionWorld* GetCollisionWorld() override { return nullptr; }
    bool IsRespawnPending() const override { return false; }
    bool KeepsSkaterState() const override { return false; }
    void SetShadowVisible(bool) override { }
    void UpdateCollision(engine::scene::ICameraSceneNode*, float, bool) override { }
    void ClearCollisionGuard() override { }
    const ChallengeTargets& GetChallengeTargets() const override { return targets; }

    ISkater* skater;
    ChallengeTargets targets;
};

} // namespace testsupport
