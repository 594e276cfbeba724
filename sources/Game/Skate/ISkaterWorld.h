#pragma once
// What the skater reads of the world and asks of it. The world installs
// itself with Skater::SetWorld; without one the skater has no collision
// world, no respawn is pending and no shadow to show.

#include "core/vector3d.h"

#include <LinearMath/btVector3.h>

class ChallengeTargets;
class ISkater;
class NPCFX;
class btCollisionWorld;
struct ZoneInformation;

namespace engine {
namespace scene {
class ICameraSceneNode;
class ISceneNode;
} // namespace scene
} // namespace engine

class ISkaterWorld
{
public:
    virtual ~ISkaterWorld() = default;

    // The level's skater; null before it is made.
    virtual ISkater* GetSkater() { return nullptr; }
    // Where the skater's probes and sweeps run; null before the level has one.
    virtual btCollisionWorld* GetCollisionWorld() = 0;
    // A respawn is under way, from its start until the skater is back: only
    // falls may play, and a bail holds its pose.
    virtual bool IsRespawnPending() const = 0;
    // The skater is in a warp zone marked to keep its state ("donotstop"):
    // a respawn there (the warp's own) leaves its speed as it was.
    virtual bool KeepsSkaterState() const = 0;
    virtual void SetShadowVisible(bool visible) = 0;
    // The area the skater rides in; -1 none.
    virtual int GetCurrentArea() const { return -1; }
    // The zone the skater is in; null outside every zone.
    virtual ZoneInformation* GetSkaterZone() { return nullptr; }
    // The direction along which surfaces whose third tag is '$' push the
    // skater (its w kept); zero: none.
    virtual btVector3 GetPushDirection() const { return btVector3(0.0f, 0.0f, 0.0f); }
    // A pressed bail that has played out ends the respawn fade-in.
    virtual void StopFadeIn() { }
    // Every collectable of the current area collected or back in place.
    virtual void ResetCollectables(bool) { }
    // Switches the static bodies near the skater (with `all`, every one)
    // into collision, at most once until the guard is cleared; the world
    // clears it each frame.
    virtual void UpdateCollision(engine::scene::ICameraSceneNode* camera, float radius, bool all) = 0;
    virtual void ClearCollisionGuard() = 0;
    // The challenge arrow's targets.
    virtual const ChallengeTargets& GetChallengeTargets() const = 0;

    // What the skater's bails, challenges and cut-scenes start in the
    // world; without a world they do nothing. A respawn fades the screen
    // over the skater's current animation and puts it back once covered.
    virtual void startRespawn() { }
    virtual void StopSFXSpeedEffect() { }
    // The world's camera animation; the empty name goes back to the chase
    // camera.
    virtual void SetCameraAnim(const char*) { }
    virtual engine::core::vector3df getCameraPosition() const { return {}; }
    virtual void SetCutscene(bool) { }
    virtual void ShowNPCs(bool) { }
    virtual void NPCCheering(bool) { }
    // The respawn point of the spawn zones nearest `point`; null for none.
    virtual engine::scene::ISceneNode* GetNearestRespawnPoint(engine::core::vector3df&) { return nullptr; }
    virtual void SetCurrentArea(int) { }
    // The NPC effect the skater is near (its clips are what the skater
    // plays on the NPC), and the one whose NPC gave the running challenge;
    // null none.
    virtual NPCFX* GetCurrentNPC() { return nullptr; }
    virtual NPCFX* GetTalkingNPC() { return nullptr; }
    virtual void SetTalkingNPC(NPCFX*) { }
    // An NPC talks in a dialog: no NPC meeting starts meanwhile.
    virtual bool IsTalking() const { return false; }
    // The world takes gameplay input: no fade and no respawn runs.
    virtual bool AllowsInput() const { return true; }
    // The tutorial's end respawns the skater at the level start: true while
    // that fade runs.
    virtual bool IsRespawningAtStart() const { return false; }
    // Starts the world's automat of that name.
    virtual void RunWorldAutomat(const char*) { }
    // Inside the tutorial's box of area 1.
    virtual bool IsInTutorialBox(const engine::core::vector3df&) const { return false; }
    // The flying challenge's target in an area (zero: none), and its
    // checkpoint counter back to that area's last point.
    virtual engine::core::vector3df getFlyingPositions(int) { return {}; }
    virtual void ResetFlyingPoint(int) { }
    // The tutorial's pieces of the world: the fades stopped; the next
    // respawn at the level start; the world's automat unloaded; one world
    // update at once.
    virtual void StopFades() { }
    virtual void SetRespawnAtStart() { }
    virtual void UnloadWorldAutomat() { }
    virtual void UpdateOnce() { }
    // A challenge's collectables back in place, or away.
    virtual void InitCollectables(int) { }
    virtual void UninitCollectables(int) { }
};
