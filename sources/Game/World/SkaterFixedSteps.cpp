/*
 * Advances the skater by the fixed steps due in a frame, or, when a replay plays, refreshes only
 * its ground probe, rays and scene node. Each step finishes with the camera, so the chase view
 * follows the pose just computed.
 */
#include "Game/World/SkaterFixedSteps.h"

#include "Game/Camera/ChaseCamera.h"
#include "Game/Skate/ISkater.h"

#include <btBulletCollisionCommon.h>

void SkaterFixedSteps::Run(ISkater& skater, btCollisionWorld* world, ChaseCamera* camera, const Frame& frame)
{
    if (frame.playingBack) {
        skater.CalcGroundDistAndRot(world);
        skater.CastAllRays(world, frame.dt);
        skater.UpdateSceneNode();
        if (camera)
            camera->Update(0);
    } else {
        for (int i = 0; i < frame.steps; ++i)
            Step(skater, world, camera, frame.dt);
    }
    // Cleared after the loop and not inside it, so with 4 steps due the first does not use up the
    // input of the other three.
    skater.ResetControlUpdate();
}

void SkaterFixedSteps::Step(ISkater& skater, btCollisionWorld* world, ChaseCamera* camera, float dt)
{
    // Truncated to whole milliseconds: a dt of 1/30 s gives 33, while updateAction below gets the
    // unrounded seconds.
    const int ms = static_cast<int>(dt * 1000.0f);
    if (skater.IsGrounded())
        skater.transposeWorldTransform();
    skater.UpdatePrePhysic(ms);
    if (world)
        world->performDiscreteCollisionDetection();
    skater.updateAction(world, dt);
    skater.UpdatePostPhysic(ms);
    if (camera)
        camera->Update(0);
}
