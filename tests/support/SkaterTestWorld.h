#pragma once
// The skater's world in tests: the collision world of a MiniWorld, flags,
// the zone, the push direction, challenge targets, the nearest respawn
// point and the NPC the test sets, the shadow's visibility as the skater
// last set it, and the collision updates, fade-in stops and NPC clips it
// asked for.
// Installed with Skater::SetWorld for its lifetime.

#include "Game/Skate/ISkaterWorld.h"
#include "Game/World/ChallengeTargets.h"
#include "Game/World/ZoneInformation.h"
#include "Game/Skate/Skater.h"
#include "support/MiniWorld.h"
#include "support/RecordingNpc.h"

#include <memory>
#include <string>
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
    ISkater* GetSkater() override { return skater; }
    int GetCurrentArea() const override { return currentArea; }
    void SetCurrentArea(int area) override { currentArea = area; }
    engine::scene::ISceneNode* GetNearestRespawnPoint(engine::core::vector3df&) override { return respawnPoint; }
    ZoneInformation* GetSkaterZone() override { return zone; }
    btVector3 GetPushDirection() const override { return pushDirection; }
    void StopFadeIn() override { ++fadeInStops; }
    void startRespawn() override { ++respawns; }
    const ChallengeTargets& GetChallengeTargets() const override { return targets; }
    void InitCollectables(int challengeId) override { collectablesBack.push_back(challengeId); }
    NPCFX* GetCurrentNPC() override { return npcInReach ? &Npc() : nullptr; }
    NPCFX* GetTalkingNPC() override { return talkingNpc; }
    void SetTalkingNPC(NPCFX* npc) override { talkingNpc = npc; }
    bool IsTalking() const override { return talking; }
    bool AllowsInput() const override { return allowsInput; }
    // The NPC in reach, made on first use.
    RecordingNpc& Npc()
    {
        if (!m_npc)
            m_npc = std::make_unique<RecordingNpc>(npcAnims);
        return *m_npc;
    }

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
    // What the developer cheats act on.
    ISkater* skater = nullptr;
    // What the nearest-respawn-point search finds.
    engine::scene::ISceneNode* respawnPoint = nullptr;
    ZoneInformation* zone = nullptr;
    btVector3 pushDirection{ 0.0f, 0.0f, 0.0f };
    int fadeInStops = 0;
    // The current NPC, and the clips it played: "name once|loop blend
    // speed"; the NPC the skater talks to.
    bool npcInReach = false;
    std::vector<std::string> npcAnims;
    NPCFX* talkingNpc = nullptr;
    bool talking = false;
    bool allowsInput = true;
    int respawns = 0;
    // The challenges whose collectables were put back in place.
    std::vector<int> collectablesBack;
    bool keepsSkaterState = false;
    bool shadowVisible = false;
    int shadowCalls = 0;

private:
    MiniWorld& m_world;
    std::unique_ptr<RecordingNpc> m_npc;
};

} // namespace testsupport
