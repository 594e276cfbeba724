#pragma once
// The camera that follows the skater during play. Once per fixed game step
// it chases a smoothed reference point on its target, a yaw and a pitch that
// follow the target's heading and slope, and offsets that place the camera
// and its look-at point around the reference; a ray keeps level geometry
// from coming between the camera and the skater. It also carries the
// skater's short effects (skate push, dolly zoom, charge framing), a
// developer free camera and tuning driven by keys and the virtual pad, and
// a 40-byte replay slice.
//
// Angles are degrees in [0, 360), times milliseconds, distances world units;
// each step lasts the application's fixed step. The world creates the
// camera, registers its slice with the replay manager, gives it a target and
// a collision world, and calls Update once per fixed step; Update allocates
// nothing.
//
// ChaseCamera.cpp holds construction, the target and the step's order;
// ChaseCamera_Chase.cpp the chase itself (angle chasers, framing, yaw and
// pitch, offsets, the reference point and the placement);
// ChaseCamera_Collision.cpp the camera ray; ChaseCamera_Effects.cpp the
// skater's effects (push, dolly zoom, charge framing, speed distance);
// ChaseCamera_Input.cpp the developer keys, the free camera and the touch;
// ChaseCamera_Replay.cpp the replay slice and the pose of playback.

#include "EventManager/IEventReceiver.h"
#include "Game/Camera/GenericCamera.h"
#include "Game/Replay/IReplayable.h"
#include "IO/TouchScreen/ITouchable.h"

class ITargetable;
class btCollisionWorld;
struct ChaseTargetState;

class ChaseCamera : public GenericCamera, public IEventReceiver, public ITouchable, public IReplayable
{
public:
    // The view of play: 48 degrees.
    static constexpr float kFov = 0.8377580f;
    static constexpr int kSliceSize = 40;

    // On while the developer tuning of the camera has the keyboard.
    static bool s_cameraBeingModified;

    explicit ChaseCamera(engine::scene::ISceneManager* sceneManager);
    // Takes the node out of the scene and stops hearing events.
    ~ChaseCamera() override;

    // Follows `target` (the skater); the node looks at it at once.
    void SetTarget(ITargetable* target);
    // Where the camera ray runs; null: no ray.
    void SetCollisionWorld(btCollisionWorld* world) { m_collisionWorld = world; }
    // One fixed step; the argument is not used. During replay playback only
    // the recorded pose is applied.
    void Update(int ms);
    // Straight behind the target at once (after a respawn); the argument is
    // not used.
    void ResetState(bool unused = false);
    // The developer free camera is on and moves with the input (the skater's
    // automats then stand still).
    bool FreeCamMovesWithInput() const { return m_freeCam && m_freeCamMoves; }

    // Angle chasers over the fixed step; both answer an angle in [0, 360).
    // UpdateAngle covers the fraction dt x 1000 / time of the way per step
    // (not below threshold); UpdateAngleDiff turns at `speed` degrees per
    // second scaled by 1000 / time.
    static float UpdateAngle(float current, float goal, float threshold, float time);
    static float UpdateAngleDiff(float current, float goal, float speed, float unused, float time);

    // Effects the skater triggers.
    void SetSkateEffect();
    void ResetSkateEffect();
    // Dolly zoom from the last aimed field of view to `fov`; a fov outside
    // (0, pi), or too narrow to draw, is refused.
    void SetDollyZoom(float fov, bool unused = false);
    void SetSpeedDistanceOffset(float offset) { m_speedOffsetGoal = offset; }
    void SetChargeEffect();
    void ResetChargeEffect();
    void ResetChargeEffectDelayTime();

    // The developer free camera is on and moves with the pad's input (the
    // skater then ignores the stick).
    bool IsFreeCamMoving() const { return m_freeCam && m_freeCamMoves; }

    // IEventReceiver: stick, buttons and developer keys.
    void onEvent(const IEvent* event, const EventManager* bus) override;

    // ITouchable.
    void processTouch(long id) override;
    void processTouchRelease() override { m_touchUsed = false; }
    bool isUsed() const override { return m_touchUsed; }

    // IReplayable: position, look-at, field of view and up vector, as
    // little-endian floats. A slice holding a value that is not finite, or
    // a field of view the camera cannot draw with, is refused: the pose stays.
    int CalculateReplaySize() const override { return kSliceSize; }
    void EnterPlaybackReplay() override;
    void ExitPlaybackReplay() override;
    void UpdateRecordReplay(BufferStream& out) const override;
    void UpdatePlaybackReplay(BufferStream& in) override;

    // Side shift the skater asks for while preparing a change of stance.
    float m_goofyShift = 0.0f;
    // Extra height of both up offsets during a cut-scene.
    float m_cutsceneHeight = 0.0f;

    // Side, forward and up distances in the camera's working basis.
    struct Offset
    {
        float side;
        float forward;
        float up;
    };

protected:
    enum ChargeState
    {
        CHARGE_IDLE = -1,
        CHARGE_RELEASING = 1,
        CHARGE_WAITING = 2,
        CHARGE_HELD = 3,
        CHARGE_WIDENING = 4,
    };

    static float StepSeconds();
    const ChaseTargetState& State() const;
    void HandToNode();

    // The chase, in its order of steps.
    void AntiShakeChase();
    void ChaseOrientation();
    void UpdatePlayerOnSlopeOffset();
    void EnterAirFraming();
    void UpdateYaw();
    void UpdatePitch();
    void UpdateGoofiness();
    void UpdateTargetReferencePosition();
    void PlaceCamera();
    void UpdateCameraCollision();
    // Moves the camera off the surface through `point` (unit `normal`
    // towards the skater) until no corner of its near plane reaches it.
    void KeepNearPlaneOff(const engine::core::vector3df& point, const engine::core::vector3df& normal);

    // Effects.
    void UpdateSkatePush();
    void UpdateDollyZoomEffect();
    void UpdateChargeSide();
    void StartDolly(float fovStart, float fovEnd);
    // Sets the field of view, its focal length and the node's.
    void ApplyFov(float fov);
    void RestEffects();

    // Developer input and the free camera.
    void OnKey(int keyCode);
    void AdjustTuning(float delta);
    void UpdateFreeCam();
    void UpdateTouchLook(float dt);

    // Playback: the recorded pose to the node.
    void ApplyPlaybackPose();

    bool m_touchUsed = false;
    engine::core::vector3df m_currentUp{ 0.0f, 0.0f, 1.0f };
    ITargetable* m_target = nullptr;
    long m_touchId = 0;
    engine::core::vector3df m_position;
    engine::core::vector3df m_lookAt;
    engine::core::vector3df m_axisForward;
    engine::core::vector3df m_axisUp;
    engine::core::vector3df m_axisSide;
    Offset m_cameraOffsetGoal{ -50.0f, -230.0f, 75.0f };
    Offset m_lookOffsetGoal{ 5.0f, 0.0f, 85.0f };
    engine::core::vector3df m_targetPosition;
    float m_skatePush = 0.0f;
    float m_skatePushGoal = 0.0f;
    bool m_wallSide = false;
    bool m_wallSideReturn = false;
    Offset m_cameraOffset{ -50.0f, -230.0f, 75.0f };
    Offset m_lookOffset{ 5.0f, 0.0f, 85.0f };
    engine::core::vector3df m_reference;
    float m_yaw = 0.0f;
    float m_yawGoal = 0.0f;
    float m_yawTime = 500.0f;
    float m_slopeX = 0.0f;
    float m_slopeXGoal = 0.0f;
    float m_pitchTime = 500.0f;
    float m_slopeY = 0.0f;
    float m_slopeYGoal = 0.0f;
    float m_pitchGoal = 0.0f;
    float m_pitch = 0.0f;
    float m_followTime = 25.0f;
    float m_offsetTime = 300.0f;
    float m_pitchHold = 0.0f;
    float m_pitchHoldKind = 0.0f;
    bool m_trackYaw = true;
    bool m_trackSlope = true;
    bool m_followTarget = true;
    float m_dollyFovStart = kFov;
    float m_dollyFovEnd = kFov;
    float m_restFocalLength;
    // Below 1: no dolly zoom runs.
    float m_dollyFocalStart = -1.0f;
    float m_dollyFocalEnd = -1.0f;
    float m_dollyOffset = 0.0f;
    float m_dollyFov = kFov;
    float m_replayFov = kFov;
    float m_chargeSide = 0.0f;
    float m_chargeDelay = -1.0f;
    float m_speedOffsetGoal = 0.0f;
    float m_speedOffset = 0.0f;
    int m_chargeState = 0;
    bool m_airFraming = false;
    bool m_airDescent = false;
    bool m_fastOffsets = false;
    bool m_airSideRight = false;
    float m_airYawShift = 0.0f;
    btCollisionWorld* m_collisionWorld = nullptr;
    float m_pushDistance = 0.0f;
    float m_push = 0.0f;
    engine::core::vector3df m_pushDirection;
    bool m_firstUpdate = true;
    bool m_tuning = false;
    int m_tuningParam = 0;
    bool m_freeCam = false;
    bool m_freeCamMoves = true;
    float m_freeYaw = 0.0f;
    float m_freePitch = 0.0f;
    float m_savedSlopeY = 0.0f;
    engine::core::vector3df m_freePosition;
    engine::core::vector3df m_freeDirection;
    float m_stickAngle = 0.0f;
    float m_stickMagnitude = 0.0f;
    bool m_moveForward = false;
    bool m_moveBackward = false;
    int m_lastTouchX = -1;
    int m_lastTouchY = -1;
    // A refused slice was logged in this playback.
    bool m_badSliceLogged = false;
};
