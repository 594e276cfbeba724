#pragma once
// What a chase camera reads of the skater it follows beyond the target
// interface: the skater's movement flags, ground contact, wall distances and
// hints, the collision object its camera ray passes through, and whether the
// skater's own developer tuning has the keyboard. The skater fills it from
// its members; tests set it by hand.

#include "Game/Skate/GroundContact.h"
#include "core/vector3d.h"

class btCollisionObject;

struct ChaseTargetState
{
    // A wall distance when no wall was found.
    static constexpr float kNoWall = 10000.0f;

    GroundContact ground;

    bool isGrindBalancing = false;
    bool isLipBalancing = false;
    bool isOnGrind = false;
    bool launchedFromRamp = false;
    bool inVertAir = false;
    bool onSteepRamp = false;
    bool droppedIn = false;
    bool tilted = false;
    bool tiltedTakeOff = false;
    bool overRamp = false;
    bool startedDescending = false;
    bool launchLeftSide = false;
    bool launchSideways = false;
    // The two side flags of the grind balance (sent with its start event).
    bool balanceSideFirst = false;
    bool balanceSideSecond = false;

    // Feet above the ground straight below; -1 when nothing is below.
    float heightFromFloor = -1.0f;
    // Degrees: -15 or 30 before a step up or down, else 0.
    float cameraPitchHint = 0.0f;
    float rightWallDistance = kNoWall;
    float rightRayDistance = kNoWall;
    float leftRayDistance = kNoWall;
    float frontWallDistance = kNoWall;
    // Position and facing at the last grounded step.
    engine::core::vector3df lastGroundPosition;
    engine::core::vector3df lastGroundFront;

    // The skater's own collision object, which the camera ray ignores.
    const btCollisionObject* ghost = nullptr;
    // The skater's developer tuning mode is on.
    bool beingModified = false;
};
