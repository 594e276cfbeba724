#pragma once
// The skater's part of one world frame: the fixed steps due, each in the
// order transpose (when grounded), pre-physics, collision detection,
// updateAction, post-physics and the chase camera; during replay playback
// no step runs and only the probes and the scene node follow the recorded
// pose. Either way the frame ends by clearing the skater's control words,
// so an input event counts for the steps of one frame.
// WorldManager::Update and the skater's tests both run it.

class ChaseCamera;
class ISkater;
class btCollisionWorld;

class SkaterFixedSteps
{
public:
    struct Frame
    {
        // Fixed steps due this frame (0 to 4) and their length in seconds.
        int steps = 0;
        float dt = 1.0f / 30.0f;
        bool playingBack = false;
    };

    // `world` and `camera` may be null (no collision pass, no camera step).
    static void Run(ISkater& skater, btCollisionWorld* world, ChaseCamera* camera, const Frame& frame);

private:
    static void Step(ISkater& skater, btCollisionWorld* world, ChaseCamera* camera, float dt);
};
