#pragma once
// The player character: at once the script object that runs the skater's
// automats, the target the chase camera follows, an animated object with its
// board, a replay participant, the Bullet character controller the world
// steps by hand, and a receiver of input events and raw touches.
//
// The world makes one skater per level (after its collision world, the ghost
// and its box) and owns it; the skater reaches the world only through the
// ISkaterWorld installed with SetWorld. The source is split by concern:
// construction and statistics in Skater.cpp, Skater_Script.cpp (the script
// table), Skater_Animation.cpp (animation requests, stance and facing),
// Skater_Target.cpp (camera target and replay slice), Skater_World.cpp
// (what the world update reads).
//   Input: Skater_Input.cpp (the pad, buttons, tutorial gates and developer
// keys), Skater_Steering.cpp (the stick's direction, lean and brake).
//   The step: Skater_Step.cpp (the three step operations and the scene
// node), Skater_Probes.cpp (the probe rays and ground contact),
// Skater_Sweep.cpp (the sweep step and wall distances), Skater_Surface.cpp
// (surface orientation, shadow, arrow and board box), Skater_Tags.cpp
// (surface tags, collision sounds, hints), Skater_Movement.cpp (the
// movement step), Skater_Collision.cpp (the reaction to walls),
// Skater_Speed.cpp (speed levels and braking), Skater_Ground.cpp (ground
// contact, tilt and ground motion), Skater_Sidewalk.cpp (the sidewalk
// ollies).
//   Tricks: Skater_Jump.cpp and Skater_Prediction.cpp (the jump and the
// landing prediction), Skater_Air.cpp and Skater_WallRide.cpp (the rise,
// the airborne step and the wall ride in the air), Skater_AirTurn.cpp
// (spins), Skater_Recovery.cpp (the tilt toward the landing surface),
// Skater_Landing.cpp (the landing check and the ground-step resets),
// Skater_Grind.cpp (grinds and lips), Skater_Rail.cpp (the walk along the
// rail and the falls off it), Skater_Balance.cpp (manuals and the balance
// of manuals, grinds and lips), Skater_Tricks.cpp (trick scores and
// combos).
//   Falls and career: Skater_Bail.cpp (bails, respawn history, trophy hooks
// and banner), Skater_Respawn.cpp (putting the skater back at a point),
// Skater_Challenge.cpp (the NPC offer, the running challenge and its
// results), Skater_ChallengeUpdate.cpp (the per-step supervision of the
// career), Skater_Tutorial.cpp (the tutorial's boxes), Skater_Unlocks.cpp
// (unlocks, the character's record and the developer cheats).
//
// The frame: rows 0, 1 and 2 of the ghost's rotation basis are the side,
// forward and up axes; the ghost's origin lies kHalfHeight above the feet.

#include "EventManager/EventIds.h"
#include "EventManager/IEventReceiver.h"
#include "Game/Camera/ChaseTargetState.h"
#include "Game/Camera/ITargetable.h"
#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/SkaterRail.h"
#include "Game/World/AnimatedWorldObject.h"
#include "Game/World/LevelPoints.h"
#include "IO/TouchScreen/ITouchable.h"
#include "core/aabbox3d.h"

#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

class btBoxShape;
class btPairCachingGhostObject;
class btQuaternion;
class ChaseCamera;
class EvBalanceInit;
class ISkaterWorld;
class Skateboard;
class SkaterConfiguration;
class TutorialChallenge;
struct ZoneInformation;

class Skater : public SkateScriptWrapper,
               public ITargetable,
               public AnimatedWorldObject,
               public btKinematicCharacterController,
               public IEventReceiver,
               public ITouchable,
               public ISkater
{
public:
    static constexpr int kFunctionCount = 101;
    static constexpr int kOwnSliceSize = 101;
    // The collision object's origin lies this far above the feet.
    static constexpr float kHalfHeight = 80.0f; // units
    static constexpr int kMaxCompletedTricks = 100;
    static constexpr int kUnlockFlagCount = 46;
    static constexpr int kGearSlots = 48;
    static constexpr int kNameSize = 64;
    static constexpr int kFormatSize = 128;
    static constexpr int kAnimQueueCapacity = 4;
    // The events the skater hears: tilt, keys, stick and virtual buttons.
    static constexpr int kHeardEvents[] = { EV_ACCELERATION,   EV_KEYBOARD,      EV_STICK_MOVE,
                                            EV_STICK_RELEASED, EV_STICK_PRESSED, EV_VIRTUAL_BUTTON };
    // The probe rays: 0 under the middle of the board, 1 ahead, 2 and 3 to
    // the left and right, 4 and 5 under the front and back, 6 straight down,
    // 7 and 8 straight down 500 and 180 ahead.
    static constexpr int kRayCount = 9;

    // A queued animation request; the name is cut to the field.
    struct AnimQ
    {
        char name[kNameSize] = {};
        bool loop = false;
        float blend = 200.0f; // ms
        float speed = 1.0f; // a factor of the clip's own speed
    };

    // The equipment: 48 item slots {value, flag} (empty: {0, 0xFF}), three
    // ints, then the chosen deck, truck and wheels (indexes into the
    // character's lists).
    struct Gear
    {
        struct Slot
        {
            int32_t value = 0;
            uint8_t flag = 0xFF;
        };
        Slot slots[kGearSlots];
        int32_t values[3] = {};
        int32_t deck = 0;
        int32_t truck = 0;
        int32_t wheels = 0;
    };

    // The sidewalk ollies: the last street (18) or sidewalk (19) tag seen
    // ahead (-1 none), the powerslide to resume after an ollie (empty
    // none), and 0 while an ollie plays (else -1).
    struct SidewalkAnim
    {
        int tag = -1;
        char name[kNameSize] = {};
        int state = -1;
    };

    struct CompletedTrick
    {
        int textId = 0;
        int repeats = 0;
    };

    Skater(const char* modelFile, const char* animationFile, const char* spawnFile, const char* spawnName,
           ChaseCamera* camera, btPairCachingGhostObject* ghost, btBoxShape* shape);
    ~Skater() override;

    // Installed before the world makes its skater; null: none.
    static void SetWorld(ISkaterWorld* world) { s_world = world; }
    static ISkaterWorld* GetWorld() { return s_world; }

    // Construction and statistics -----------------------------------------
    void initCharacterStats();
    void initCharacterVariables();
    void InitPhysic();
    btTransform GetWorldTransform() const override;
    const btVector3& GetLinearVelocity() const { return m_velocity; }
    void ResetControlUpdate() override;
    // The controller's turn angle, radians.
    float GetHeading() const { return m_turnAngle; }
    void SetHeading(float radians) { m_turnAngle = radians; }

    // Script interface ----------------------------------------------------
    void FunctionCall(const CallFunc& call, int id) override;
    int GetType() override { return 1; }
    void UpdateScript(int ms) { SkateScriptWrapper::Update(ms); }
    int FirstFunctionId() const { return m_firstFunctionId; }

    // Input (Skater_Input.cpp) -------------------------------------------
    // The indexes of m_controlUpdate.
    enum Control
    {
        CONTROL_FORWARD = 0,
        CONTROL_BACK,
        CONTROL_LEFT,
        CONTROL_RIGHT,
        CONTROL_A,
        CONTROL_B,
        CONTROL_C,
    };
    // Stick steering (radians: 0 forward, +pi/2 left; magnitude 0 to 1);
    // ignored while the developer free camera moves with the input.
    void move(float angle, float magnitude);
    // Tilt steering and balance. The pad passes sensor samples (fromStick
    // false); the stick passes a made-up tilt while balancing. Samples are
    // dropped for kManualTiltDeadMs after a manual starts, while the pad is
    // touched, and when not finite.
    void moveAccelerometer(float x, float y, float z, bool fromStick);
    void ActionA() { m_controlUpdate[CONTROL_A] = 1; }
    void ActionB() { m_controlUpdate[CONTROL_B] = 1; }
    void ActionC() { m_controlUpdate[CONTROL_C] = 1; }
    // Plays the trick's clip unless an animation is marked playing.
    void performTrick(const char* name);
    // The tutorial and challenge input gates, the replay buttons and the
    // developer keys.
    void onEvent(const IEvent* event, const EventManager* bus) override;
    void processTouch(long) override { m_touchUsed = true; }
    void processTouchRelease() override { m_touchUsed = false; }
    bool isUsed() const override { return m_touchUsed; }

    // Steering (Skater_Steering.cpp) ----------------------------------------
    // One stick event into the step's direction flags, the lean, the delayed
    // brake request, the take-off snapshot and the balance tilt.
    void movePhysicsMode(float angle, float magnitude);
    // The heading change of one ground step of dt seconds from the lean, the
    // pad's intensity and whether A is held.
    float GroundTurn(float dt) const;
    // Adds the turn unless a dialog or a brake freezes the heading; the
    // heading stays in [0, 2pi).
    void TurnHeading(float turn);
    static float WrapHeading(float radians);

    // Challenges (Skater_Challenge.cpp, Skater_ChallengeUpdate.cpp) --------
    static constexpr int kOfferSlots = 4;
    // The automat the in-game state loads when it shows the challenge button.
    static constexpr int kStopAutomatId = 449;
    // Makes the judge of challenge 1 and of the tutorial's exercises (41 to
    // 45); installed by the menus. Without one no judge is made.
    static Challenge* (*s_challengeFactory)(int challengeId);
    // The career's supervision of one fixed step; nothing outside career
    // mode.
    void updateChallenge(ZoneInformation* zone, float dt);
    void StartChallenge() override;
    void initChallenge();
    void StopPlayer() override;
    void SetChallengePages(bool prev, bool next) override;
    void SetChallengeTrickDesc(int trick) override;
    void endChallengeDialog();
    // Every challenge of NPC set `set` (1 to 17) done; false outside.
    bool NpcSetDone(int set) const;
    bool AllNpcSetsDone() const;
    // The tutorial (Skater_Tutorial.cpp): its steps, each a box number (-1
    // a pure dialog), the box text (-1 none; steps sharing it form one
    // box), the dialog text, the page count, two flags for the HUD and the
    // exercise's challenge (-1 none). Texts are indexes of table 3.
    static constexpr int kTutorialSteps = 10;
    struct TutorialBox
    {
        int box;
        int boxText;
        int dialogText;
        int pages;
        uint8_t flag1;
        uint8_t flag2;
        int challenge;
    };
    static const TutorialBox tutBox[kTutorialSteps];
    // The text id of a table-3 index; -1 stays -1.
    static int TutorialText(int index);
    void StartTutorial();
    void GotoNextTutorial();
    // Back to the first step of the current box, shown again.
    void goToFirstTutorialBox() override;
    // The HUD's skip: during the intro the tutorial starts, during the
    // tutorial it ends; the skater goes to the level start either way.
    void SkipTutorial() override;
    // False: back to the spawn point, the tutorial goes on; true: the
    // tutorial ends here.
    void LeaveTutorial(bool finished) override;
    void resetForTutorial() override { m_nextBoxDue = true; }
    void CompleteTutorial() override { m_tutorialActive = true; }

    // Unlocks, record and cheats (Skater_Unlocks.cpp) ----------------------
    // Marks the pending unlocks whose item was locked (and unlocks it),
    // drops the others that are not marked yet, then saves the record.
    void UnlockItems();
    // Every item, trophy, challenge and generic character; then the record.
    void UnlockAll();
    // The selected character's record, field by field from the skater.
    void SaveSkaterConfiguration();
    // The tutorial marked done, then the record.
    void SaveTutorial();
    void PlayOutro();
    // The developer cheats; each does nothing while the world has no skater.
    static void CheatWinChallenge();
    static void CheatDebugReplay();
    static void CheatUnlockGenericCharacters();
    static void CheatUnlockAll();
    static void CheatShowOutro();

    // Animation, stance and facing ----------------------------------------
    // Starts, holds back or refuses a request (the gates of the skater's
    // state); the board plays the same clip at speed x scale.
    void SetAnim(const char* name, bool loop, float blendMs, float speed, float scale) override;
    using AnimatedWorldObject::SetAnim;
    static void AnimationTransitionCallback(engine::scene::ITimelineController* timeline, void* skater);
    void SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop) override;
    void PlayCurAnimFromStart() override;
    void SetStaticAnim(const char* name) override;
    void PlayStaticAnimFromStart() override;
    void ChangeGoofiness() override;
    void PrepareChangeGoofiness() override;
    void ChangeFacing() override;
    void AssembleSkateboard();
    void ClearTrickSequence();
    // `format` with every "%s" replaced by `suffix` and every other "%"
    // kept; cut to kFormatSize - 1 characters. Then, in goofy stance, sides
    // swapped ("_left" <-> "_right").
    void FormatAnimName(char (&out)[kFormatSize], const char* format) const;
    // "" for the character of index 1, "_man" for the others.
    static const char* CharacterSuffix();

    // Camera target -------------------------------------------------------
    engine::core::vector3df GetTargetPosition() const override { return m_position; }
    engine::core::vector3df GetTargetDirection() const override;
    engine::core::vector3df GetTargetVelocity() const override;
    engine::core::vector3df GetTargetOrientation() const override;
    engine::scene::ISceneNode* GetTargetSceneNode() const override { return m_node; }
    engine::core::vector3df GetFront() const override;
    engine::core::vector3df GetRight() const override;
    engine::core::vector3df GetOffset() const override { return m_cameraOffset; }
    void ResetOffset() override { m_cameraOffset.set(0.0f, 0.0f, 0.0f); }
    void SetOffset(const engine::core::vector3df& offset) override { m_cameraOffset = offset; }
    ITargetable* _GetTarget() const override { return m_target; }
    void _SetTarget(ITargetable* target) override { m_target = target; }
    float GetSpeed() const override;
    int _GetType() const override { return -1; }
    const ChaseTargetState& GetChaseState() const override;
    // Euler angles in degrees of a rotation, heading turned half a revolution.
    static engine::core::vector3df GetTargetOrientation(const btQuaternion& q);

    // Replay ----------------------------------------------------------------
    int CalculateReplaySize() const override { return kOwnSliceSize + AnimatedWorldObject::kSliceSize; }
    void UpdateRecordReplay(BufferStream& out) const override;
    // A slice holding a value that is not finite or a stance byte other
    // than 0 or 1 is refused (logged once per playback): the pose stays.
    void UpdatePlaybackReplay(BufferStream& in) override;
    void EnterPlaybackReplay() override;
    void ExitPlaybackReplay() override;

    // ISkater ---------------------------------------------------------------
    Scriptable* GetScriptObject() override { return this; }
    bool IsPaused() const override { return m_isPaused; }
    void playFallSound() override;
    Challenge* GetCurrentChallenge() override { return m_currentChallenge; }
    int GetCurrentChallengeNumber() const override { return m_challengeId; }
    bool IsChallengeEnded() const override { return m_challengeEnded; }
    void SetChallengeEnded() override { m_challengeEnded = true; }
    void ForgetSpeedAutomat() override { m_pendingAutomat = -1; }
    void CopyAlertText(const char* text) override { std::snprintf(m_alertText, sizeof m_alertText, "%s", text); }
    const char* GetAlertText() const override { return m_alertText; }
    float GetBalanceAngle() const override { return m_balanceAngle; }
    int GetChallengeTextId() const override { return m_challengeTextId; }
    bool IsBlocked() const override { return m_isBlocked; }
    bool IsInChallengeDialog() const override { return m_isInChallengeDialog; }
    engine::scene::ISceneNode* GetSceneNode() override { return m_node; }
    using LevelObject::GetSceneNode;
    const char* GetClipName() const override { return GetCurrentAnimName(); }
    bool GetPipeSwitch() const override { return m_pipeSwitch; }
    int* GlowCount(int challengeId) override;
    int* PartCount(int grindIndex) override;
    ITargetable* GetTarget() override { return this; }
    ::Skater* GetSkaterObject() override { return this; }
    btActionInterface* GetCharacterController() override { return this; }
    void SettleOnGround(btCollisionWorld* world) override;
    engine::scene::ISceneNode* GetSkateboardNode() override;
    bool IsRefreshingAll() const override { return m_refreshObjectives; }
    bool GetHelicopterFlag() const override { return m_helicopterUp; }
    const uint8_t* PartFlag(int glow) const override;
    bool IsUnlocked() const override { return m_firstWin; }
    float GetHalfHeight() const override { return m_halfHeight; }
    btVector3 GetVelocity() const override { return m_velocity; }
    bool IsGoofy() const override { return m_isGoofy; }
    bool IsOnGrind() const override { return m_isOnGrind; }
    bool HasGrindContact() const override { return m_grindContact; }
    SkaterRail& Rail() override { return m_rail; }
    // Hides the objectives, the trick list and the challenge button and
    // opens the dialog HUD.
    void initChallengeDialog() override;
    float GetAnimTotalTime() override { return AnimatedWorldObject::GetAnimTotalTime(); }
    bool IsWaterLocked() const override { return m_waterLock; }
    void ClearRespawnState() override;
    int GetSelectedChallenge() const override { return m_selectedChallenge; }
    bool SelectChallenge(int slot) override;
    void LoadNamedAutomat(const char* name) override { RunAutomat(name); }
    bool GetHudFlag(HudFlag flag) const override { return const_cast<Skater*>(this)->HudFlagRef(flag); }
    void SetHudFlag(HudFlag flag, bool on) override { HudFlagRef(flag) = on; }
    void deinitChallenge() override;
    int GetBestCombo() const override { return m_bestScore; }
    void SaveBestCombo(int score) override
    {
        m_bestScore = score;
        SaveSkaterConfiguration();
    }
    void RebuildBoard() override
    {
        initCharacterStats();
        AssembleSkateboard();
    }

    // Fixed step (Skater_Step.cpp) -----------------------------------------
    void UpdatePrePhysic(int ms) override;
    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void UpdatePostPhysic(int ms) override;
    void UpdateSceneNode() override;
    // Debug builds stop at a combination of the trick flags that no step may
    // leave behind (more than one balance, a rail balance or lip exit off the
    // rail, a type outside its clip table, a balance while bailing).
    void AssertConsistentState() const;

    // Probes and ground contact (Skater_Probes.cpp) -----------------------
    bool IsGrounded() const override { return Ground().IsGrounded(); }
    bool IsBailing() const override { return m_isBailing; }
    bool IsNearGround() const { return Ground().IsNearGround(); }
    // What the grounded predicates read, as the chase camera shares them.
    GroundContact Ground() const;
    void transposeWorldTransform() override;
    void CastAllRays(btCollisionWorld* world, float dt) override;
    void CalcGroundDistAndRot(btCollisionWorld* world) override;
    void UpdateGroundCollision(btCollisionWorld* world);
    void SetOnGround(btCollisionWorld* world);
    void SetSkaterToPositionToGround();
    // Height of `point` above the ground below it minus the half height; -1
    // when nothing is below.
    float getHeightFromFloor(btCollisionWorld* world, const btVector3& point) const;

    // Sweep step and walls (Skater_Sweep.cpp) -----------------------------
    void SkaterStepForwardAndStrafe(btCollisionWorld* world, const btVector3& walkMove);
    void UpdateWallCollision(btCollisionWorld* world);
    void UpdateRampCollision(btCollisionWorld* world);

    // Surface orientation, shadow, arrow, board box (Skater_Surface.cpp) --
    // Euler angles in degrees that stand an object on a surface of normal n,
    // facing the skater's heading or the direction d.
    engine::core::vector3df GetPlayerToSurfaceOrientation(float nx, float ny, float nz) const;
    static engine::core::vector3df GetCameraToSurfaceOrientation(float nx, float ny, float nz, float dx, float dy,
                                                                 float dz);
    engine::core::vector3df getShadowPosition() const override { return m_shadowOffset; }
    engine::core::vector3df getShadowOrientation() const override { return m_surfaceRotation; }
    // Toward the current challenge target; a target straight above or below
    // (or no target table) keeps the previous orientation.
    engine::core::vector3df getArrowOrientation() override;
    engine::core::aabbox3df getSkateboardAABB() const override;

    // Surface tags, collision sounds and hints (Skater_Tags.cpp) ----------
    void playObstacleCollisionSound(int tag);
    void playVehicleCollisionSound(int tag);
    void playLipLandSound();
    void UpdateHints();

    // Movement step (Skater_Movement.cpp) ---------------------------------
    // The step's orientation, speed, heading and walk vector, from the
    // flags and the last probes; the branch is chosen anew each step.
    // Virtual so that tests of the later stages of the step can walk the
    // skater by hand.
    virtual void UpdateMovement(btCollisionWorld* world, float dt);
    // The rows of an upright frame turned by the heading and tilted by
    // (axis, angle): side, forward, up.
    static btMatrix3x3 FrameRows(const btVector3& tiltAxis, float tiltAngle, float heading);

    // Collision reaction and wall ride (Skater_Collision.cpp) -------------
    // Once per step after the movement: the side push off a wall beside the
    // board, then, by what was hit and how, a wall ride, a turn away with an
    // impact clip, a bail or the rail landing; then the speed drop of a hard
    // impact once grounded.
    void ReactToCollision(btCollisionWorld* world);

    // Grinds and lips (Skater_Grind.cpp, Skater_Rail.cpp) ------------------
    // The grind types (0 to 10) and lip types (0 to 4); -1 none.
    static constexpr int kGrindTypeCount = 11;
    static constexpr int kLipTypeCount = 5;
    // Lock-on and the ride along the rail record; false when the transform
    // was written here and the movement must stop this step.
    bool updateGrindAndLips(btCollisionWorld* world, btTransform& T, float dt);
    // m_grindType from the take-off frame against the rail and the stick.
    void determineGrindType();
    // Walks `position` along the rail by `displacement` (at most one lap);
    // false when it ran off an open end, when the segment lies outside the
    // rail, or when a closed rail gave no progress.
    bool getNextSplinePosition(engine::core::vector3df displacement, engine::core::vector3df& position,
                               int& segment) const;
    // Puts a skater that landed on a wall top beside it, on the side the
    // tags below prefer; the rotation stays.
    void manageRailLanding(btCollisionWorld* world) override;
    // The fall off a rail, by the floor beside it and the stance.
    void SetGrindBailAnim(btCollisionWorld* world);
    // The rail's frontside flag, as the world's search set it.
    bool IsFrontside() const { return m_rail.reversed; }

    // Manual and balance (Skater_Balance.cpp) -------------------------------
    // A balance angle beyond this falls to its side.
    static constexpr float kBalanceLimit = 0.8552113f; // radians: 49 degrees
    // One step of the running balance (manual, grind or lip).
    void updateBalance(btCollisionWorld* world);
    // Leaves every balance and rail state; `reset` also forgets the angles
    // and difficulties the combo has built up.
    void stopBalance(bool reset);

    // Jump and landing prediction (Skater_Jump.cpp, Skater_Prediction.cpp) --
    // An ollie of `base` clips at `power` per cent of the jump statistic,
    // from the ground or off a rail; a rise under way only restarts the
    // camera's charge delay.
    void Jump(const char* base, float power, bool miniOllie);
    // Simulates the flight from `takeOff` in fixed steps through the world
    // and sets the air timer, the landing surface and the peak height; a
    // landing on a ramp may move takeOff's origin off the surface.
    void predictLanding(btCollisionWorld* world, btTransform& takeOff);
    // One pass from the feet (below the origin along the up axis when
    // alongUp, else straight down); false when alongUp found no ramp.
    bool predictLandingPass(btCollisionWorld* world, btTransform& takeOff, float dt, bool alongUp);

    // Air turns and tilt recovery (Skater_AirTurn.cpp, Skater_Recovery.cpp)
    // `T` turned by the spin of this air; the spin advances once a step.
    btTransform turnInAir(const btTransform& T);
    // The rotation of the step: the heading kept in step with the forward
    // axis, the tilt toward the predicted landing surface wound in over the
    // recovery, the recovery clips and the air turn; `T` is not changed.
    btQuaternion getCollidedOrientation(float dt, bool landing, const btTransform& T, bool keepHeading);

    // Trick scoring and combos (Skater_Tricks.cpp) --------------------------
    static constexpr int kNoTrick = -1;
    // Scores one trick of the combo and tells the HUD; kNoTrick is ignored.
    void AddCompletedTrick(int textId, float score, bool timed);
    // Banks the combo.
    void ClearCompletedTrick();
    // Loses the combo.
    void BailTrick() override;

    // Speed levels and braking (Skater_Speed.cpp) -------------------------
    static constexpr int kSpeedLevelCount = 5;
    // Sets the target and lowers the speed to it.
    void SetMaxSpeed(float speed) override;
    // Selects a speed level (0 or below: stop) with its camera settings.
    void SetMaxSpeedIndice(int level);
    // The level of a target speed, truncated and compared with the level
    // values: number 1 to 5 (0 none or stopped), index 0 to 4 (-1).
    int SpeedLevelNumber(float target) const;
    int SpeedLevelIndex(float target) const { return SpeedLevelNumber(target) - 1; }
    // The walk vector handed to the controller: m_velocity, slowed after
    // a wall hit while grounded (the timer runs down by dt).
    btVector3 SlowedWalk(float dt);

    // Bail, respawn history, trophies (Skater_Bail.cpp) -------------------
    static constexpr int kHistorySize = 3;
    // The oldest safe place of the history.
    btVector3 getRespawnPosition() const override { return m_safePositions[kHistorySize - 1]; }
    btQuaternion getRespawnOrientation() const override;
    float getRespawnTurnAngle() const override { return m_safeHeadings[kHistorySize - 1]; }

    // What the world update reads and asks (Skater_World.cpp) --------------
    WorldUpdateState GetWorldUpdateState() const override;
    void SetWaterLocked(bool locked) override { m_waterLock = locked; }
    void ClearWarpLock() override { m_scriptBailed = false; }
    void ResetChallenge() override;
    void RefreshChallengeVisibility() override;

    // Respawns (Skater_Respawn.cpp) -----------------------------------------
    // The level the skater starts in and its start point.
    static constexpr const char* kLevelFile = "./wonderland.gmap";
    static constexpr const char* kStartPoint = "Skater_01_Position";
    // At the named point of a level file. While a landing check is pending
    // only the helicopter pick-up is forgotten; a name too long for its
    // field or a point the file lacks is logged and the skater stays.
    void Respawn(const char* levelFile, const char* spawnName) override;
    // At a safe place: the helicopter's or a roof-top point when one is
    // asked for, else the world's respawn point nearest the skater, else
    // (none, or in the tutorial) `position` turned to `turnAngle`, or with
    // a null position the level start. The rotation is not read.
    void Respawn(const btVector3* position, const btQuaternion* orientation, float turnAngle) override;
    // At the running challenge's start (false) or at the finish point the
    // challenge's script stored (true, once an NPC offered challenges).
    void ChallengeRespawn(bool finished) override;
    // Forgets the dialog's camera position.
    void ResetCameraPos() override;

    btPairCachingGhostObject* GetGhost() const { return m_ghostObject; }
    const btVector3& GetWalkDirection() const { return m_walkDirection; }
    // The contact the last sweep step left for the collision reaction.
    bool HasSweepContact() const { return m_touchingContact; }
    const btVector3& GetSweepNormal() const { return m_touchingNormal; }

    Skateboard* GetSkateboard() const { return m_skateboard; }
    AnimatedWorldObject* GetCinematicObject() const { return m_cinematicObject; }

    // Survives the skaters: the menus write the chosen parts here (its
    // slots stay empty: the owned parts are the record's).
    static Gear m_savedgear;
    static bool s_skaterBeingModified;

    // Script and tricks.
    int m_firstFunctionId = 0;
    CompletedTrick m_completedTricks[kMaxCompletedTricks];
    int m_completedTrickCount = 0;
    std::deque<int> m_trickQueue;

    // Input and control.
    static constexpr uint32_t kManualTiltDeadMs = 300;
    static constexpr uint32_t kTutorialInputDelayMs = 1000;
    static constexpr uint32_t kBackHoldMs = 225;
    bool m_touchUsed = false;
    int m_controlUpdate[7] = {}; // forward, back, left, right, A, B, C
    float m_accelSensitivity = 1.0f;
    float m_turnLean = 0.0f; // degrees: negative left
    // Tilt: the last sample, its low-pass and high-pass parts, the balance
    // inputs (+-0.1 or 0 on the balance's axis, an angle on the other), the
    // neutral angle and the furthest angle on the current side.
    float m_tiltRaw[3] = {};
    float m_tiltFiltered[3] = {};
    float m_tiltHighPass[3] = {};
    float m_tiltPitch = 0.0f;
    float m_tiltRoll = 0.0f;
    float m_tiltCentre = 0.0f;
    float m_tiltExtreme = 0.0f;
    bool m_tiltRecentre = false;
    float m_stickBalanceSign = 0.0f;
    float m_stickBalance = 0.0f;
    bool m_stickBalanceActive = false;
    bool m_badTiltLogged = false;
    uint32_t m_manualStartTime = 0; // real ms
    // The balance in progress: 1 manual (forward and back, roll), 2 sides
    // (pitch), else none.
    int m_balanceAxis = 0;
    // Real ms of the first back event of a pull, 0 when not timing.
    uint32_t m_backHoldStart = 0;
    btTransform m_takeOffTransform = btTransform::getIdentity();
    float m_airTurnAngle = 0.0f;
    int m_airTurnRateTime = 0;
    float m_airSpinRate = 0.0f;
    bool m_isAirTurning = false;
    uint32_t m_airTurnHoldStart = 0;
    bool m_dialogHudOpen = false;
    // The speed level (1 to 4) the developer keys edit; -1: not editing.
    int m_skaterValueIndex = -1;
    bool m_debugReplay = false;
    // Tutorial and challenge input.
    bool m_inputSeen = false;
    bool m_challengeStickInput = false;
    bool m_tutorialPrompt = false;
    bool m_exerciseRunning = false;
    bool m_tutorialLockInput = false;

    // Speeds and statistics. A speed (levels, target, m_speed) is in half
    // units a second: the ground walk covers 2 x speed x dt a step. The jump
    // statistics are the vert launches' upward speeds (units/s) by launch
    // level.
    int m_maxSpeedLevels[5] = {};
    float m_jumpStatValues[6] = {};
    float m_speed = 0.0f;
    float m_targetSpeed = 0.0f;
    // The ground turn's rate in per cent of the lean a second (A held: B);
    // the air spin's rate factors on level ground (C) and in vert air (D),
    // scaled by the balance statistic (Skater_AirTurn.cpp).
    int m_speedConstA = 220, m_speedConstB = 110, m_speedConstC = 45, m_speedConstD = 30;
    // The stick's magnitude (a fraction 0..1 of full deflection) that
    // pushes forward (A) and pulls back (B).
    float m_physicsBlendA = 0.5f;
    float m_physicsBlendB = 0.3f;
    // The hang after an apex (s): the landing statistic in ms / 1000.
    float m_landingScale = 0.0f;
    int m_statJumpHeight = 0, m_statJump = 0, m_statLanding = 0, m_statSpeed = 0, m_trickScale = 0;
    int m_statBalance = 0, m_statRecover5 = 0, m_statRecover6 = 0, m_statRecover7 = 0;
    float m_statBalanceFraction = 0.0f;
    int m_statConst85 = 85, m_statConst110 = 110;
    int m_statTrickRaw = 0;
    // The share of the step's walk that a grind moves along the rail, a
    // factor; the horizontal part of a unit ground normal (the sine of the
    // slope) above which the ground is vert (A) or steep (B).
    float m_grindBalanceFactor = 0.8f, m_landingFactorA = 0.8f, m_landingFactorB = 0.6f;
    // m_airFactor is kept with the others but read by nothing; the grind
    // cooldown after a ride or a balance ends is m_balanceFactor (s) or
    // twice it.
    float m_airFactor = 3.0f, m_balanceFactor = 0.25f;

    // Surface, air and ground.
    btVector3 m_velocity{ 0.0f, 0.0f, 0.0f };
    // Grounded, near ground and the throttles read these records; a ray not
    // cast in a pass keeps its previous record.
    btVector3 m_rayFrom[kRayCount];
    btVector3 m_rayTo[kRayCount];
    float m_rayFraction[kRayCount] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    btVector3 m_rayNormal[kRayCount];
    // Element 0 is the ground object.
    const btCollisionObject* m_rayObject[kRayCount] = {};
    bool m_rayEnabled[kRayCount] = {};
    bool m_skipDropRayOnce = false, m_snapToGround = false;
    int m_grindType = -1;
    int m_lipType = -1;
    // The rail the world's search found, and whether the board touches it.
    SkaterRail m_rail;
    bool m_grindContact = false;
    bool m_isOnGrind = false, m_isGrindBalancing = false, m_isLipBalancing = false, m_isManual = false,
         m_isWallRiding = false;
    bool m_isBraking = false, m_checkLanding = false, m_jumpFlag = false;
    // Seconds rays 7, 4, 5 and 8 have been skipped (100: cast in the first pass).
    float m_aheadRaySkipTime = 100.0f, m_frontRaySkipTime = 100.0f;
    float m_backRaySkipTime = 100.0f, m_nearAheadRaySkipTime = 100.0f;
    float m_groundContactFraction = 0.095f; // fraction 0..1 of ray 0
    float m_groundDistance = 0.0f;
    engine::core::vector3df m_surfaceRotation{ 0.0f, 0.0f, 0.0f }; // degrees
    engine::core::vector3df m_shadowOffset{ 0.0f, 0.0f, 0.0f };
    float m_heightFromFloor = -1.0f;
    float m_frontWallDistance = -1.0f;
    float m_leftWallDistance = 100000.0f, m_rightWallDistance = 100000.0f;
    float m_leftRayDistance = 500.0f, m_rightRayDistance = 500.0f;
    // The sweep's last counting hit this step; sweeps ignore hits while
    // dropped in.
    const btCollisionObject* m_sweepHitObject = nullptr;
    int m_collisionContactCount = 0;
    bool m_droppedIn = false, m_jumpStarted = false, m_onSteepRamp = false;
    // The air state.
    bool m_inVertAir = false, m_vertAirFlag2 = false, m_launchedFromRamp = false, m_launchedStraightUp = false;
    bool m_onVert = false;
    // Grind surface tag while grinding; the push of a conveyor surface.
    int m_grindSurfaceTag = -1;
    btVector3 m_pushVector{ 0.0f, 0.0f, 0.0f };
    int m_challengeArea = -1;
    engine::core::vector3df m_arrowOrientation{ 0.0f, 0.0f, 0.0f };
    float m_tiltAngle = 0.0f;
    btVector3 m_tiltAxis{ 0.0f, 0.0f, 1.0f };
    float m_jumpTimer = 0.0f;
    float m_grindCooldown = -1.0f;
    // Bails: speeds in units per second, frictions in units per second
    // squared.
    bool m_isBailing = false, m_bailSlide = false, m_bailFall = false, m_bailTurn = false, m_bailGrounded = false;
    float m_bailPushSpeed = 400.0f;
    float m_bailSlideSpeed = 800.0f;
    float m_bailFallFriction = 500.0f;
    float m_bailTurnFriction = 1250.0f;
    float m_bailSlideFriction = 650.0f;
    // Respawn history, newest first; m_historyTime in virtual ms.
    btVector3 m_safePositions[kHistorySize];
    btQuaternion m_safeRotations[kHistorySize];
    float m_safeHeadings[kHistorySize] = {};
    int32_t m_historyTime = 0;
    bool m_unlockBannerShown = false;
    bool m_npcMet = false;
    // The next safe-place respawn uses the helicopter's drop point, its
    // pick-up point, or roof-top point m_roofTopIndex; the skater asked the
    // world for a respawn; the challenge ended and the skater goes to its
    // finish point.
    bool m_helicopterDown = false, m_helicopterUp = false, m_roofTop = false;
    bool m_respawnRequested = false;
    bool m_challengeFinish = false;
    // A take-off from a lip (cleared by respawns).
    bool m_lipLaunch = false;
    bool m_wasNearGround = true, m_descending = false;
    // Hints of the last step for the camera and the jump.
    bool m_leftGround = false, m_tiltedTakeOff = false, m_tilted = false, m_startedDescending = false;
    bool m_overRamp = false;
    engine::core::vector3df m_lastGroundPosition{ 0.0f, 0.0f, 0.0f };
    engine::core::vector3df m_lastGroundFront{ 0.0f, 0.0f, 0.0f };
    float m_forwardZ = 0.0f;
    btVector3 m_aheadGroundPoint{ 0.0f, 0.0f, 0.0f };
    float m_cameraPitchHint = 0.0f; // degrees
    bool m_charging = false, m_chargeReleased = false;
    bool m_needAccelerateAfterCollision = false, m_forcePowerSlide = false;
    bool m_doNotPush = false, m_canStop = false;
    // Speed levels: the launch strength index of the next vert launch (-1
    // none), the powerslide's parameters, slow acceleration after a drop-in
    // and the wall-hit slow-down left (s).
    int m_launchLevel = -1;
    float m_powerSlideAngle = 0.0f;
    float m_powerSlideDecel = 0.0f;
    bool m_slowAccel = false;
    float m_collisionSlowTimer = 0.0f;
    // Ground contact and alignment: the tag of the last ground step (0 none,
    // -1 an object without tags), the tilt (radians, 0 or negative) and the
    // last tilt the confirmation ray accepted, and the degrees the tilt may
    // change per step.
    int m_groundTag = 0;
    bool m_onSteepGround = false, m_onTag43 = false, m_resetTilt = false, m_onGroundLastStep = false;
    int m_roofTopIndex = -1;
    int m_zoneId = -1;
    bool m_zoneFlag = false;
    btVector3 m_confirmedTiltAxis{ 0.0f, 0.0f, 1.0f };
    float m_confirmedTiltAngle = 0.0f;
    float m_tiltAngleStep = 8.0f;
    float m_tiltAxisStep = 8.0f;
    btVector3 m_dropInNormal{ 0.0f, 0.0f, 0.0f };
    // Timers of jumps, airs and drop-ins (s; -1 none).
    float m_jumpDuration = -1.0f;
    float m_airTimer = -1.0f;
    float m_dropInTimer = -1.0f;
    float m_predictedLandingTime = -1.0f;
    bool m_airTurnedThisStep = false;

    // Air turns: the turn left to run (radians), its direction and sign
    // (-1, 0, +1), the whole turn of the last air (radians) and the angle of
    // the spin tricks of the combo.
    float m_airTurnRemaining = 0.0f;
    int m_airTurnDirection = 0;
    int m_airTurnSign = 0;
    float m_inAirTurnAngle = 0.0f;
    // Set by a take-off: a grind may not lock on before the take-off clip
    // has mostly run.
    bool m_launchFlag2 = false;

    // Jumps and airs. The rise: its vertical speed (units/s) and the part of
    // the take-off's displacement added to every rise step; the hang after
    // the apex (s); the transforms of the launch and along the arc.
    float m_jumpVerticalSpeed = 0.0f;
    float m_jumpVerticalOffset = 0.0f;
    bool m_apexReached = true;
    float m_hangTimer = 0.0f;
    btTransform m_launchTransform = btTransform::getIdentity();
    btTransform m_airTransform = btTransform::getIdentity();
    bool m_launchLeftSide = false, m_launchSideways = false;
    float m_dropInAngle = 0.0f;
    bool m_lastGroundTag6Or11 = false;
    // The landing prediction: the landing surface's normal, whether its
    // first tag is 6 or 11 and its roof-top index (-1 none), the height of
    // the landing point, the apex above it, and the whole time the tilt
    // toward the landing surface takes (s).
    btVector3 m_predictedLandingVector{ 0.0f, 0.0f, 1.0f };
    bool m_predictedTag6Or11Landing = false;
    int m_predictedLandingArea = -1;
    float m_fallReferenceHeight = 0.0f;
    float m_jumpPeakHeight = 0.0f;
    float m_landingTime = 0.0f;

    // Collision reaction and wall ride.
    bool m_canWallRide = true;
    uint32_t m_lastWallHitTime = 0; // real ms
    bool m_lastWallHitSide = false;
    btVector3 m_wallPushOffset{ 0.0f, 0.0f, 0.0f };
    float m_wallRideHeading = 0.0f;
    bool m_hardImpact = false;

    // Grinds and lips. The cooldown and the exit-side timer are seconds.
    bool m_lipExiting = false;
    int m_pendingAutomat = -1;
    int m_railExitSide = 0;
    float m_railExitSideTimer = 0.0f;
    int m_pendingObjective = -1;
    bool m_dropInFromLip = false;

    // Manual and balance: angles in radians per kind, the last change per
    // step, and difficulties that climb every 250 ms of balancing.
    int m_manualKind = 0; // 1 tail, 2 nose
    bool m_isManualBail = false;
    bool m_fallSideNegative = false, m_fallSidePositive = false;
    float m_balanceAngle = 0.0f;
    float m_grindBalanceAngle = 0.0f, m_manualBalanceAngle = 0.0f, m_lipBalanceAngle = 0.0f;
    float m_grindBalanceRate = 0.0f, m_manualBalanceRate = 0.0f, m_lipBalanceRate = 0.0f, m_balanceRate = 0.0f;
    float m_balanceDifficulty = 0.0f;
    float m_grindBalanceDifficulty = 0.0f, m_manualBalanceDifficulty = 0.0f, m_lipBalanceDifficulty = 0.0f;
    uint32_t m_balanceTickTime = 0; // real ms; 0 before the first step
    float m_balanceSwingStart = 0.0f;

    // Tricks: a bail the automats asked for keeps zone warps from moving
    // the skater, so that it ends in the bail's own respawn; any respawn
    // clears it.
    bool m_scriptBailed = false;

    // Challenges, tutorial and unlocks.
    bool m_isInChallenge = false, m_isInChallengeDialog = false;
    int m_challengeId = -1, m_previousChallengeId = -1;
    int m_offeredChallenges[4] = { -1, -1, -1, -1 };
    int m_selectedChallenge = -1;
    // The NPC whose challenges were offered; -1 none.
    int m_npcChallengeId = -1;
    int m_tutorialBoxText = -1;
    // The current step (-1 before the first); the tutorial drives the
    // skater (dialog steps, and an exercise once completed).
    int m_tutorialStep = -1;
    bool m_tutorialActive = false;
    // The next box is due once the player goes on; the exercise's judge has
    // started; real ms when the exercise was completed (0 none).
    bool m_nextBoxDue = false, m_exerciseStarted = false;
    uint32_t m_tutorialBoxTime = 0;
    int m_tutorialStartTime = -1;
    float m_challengeCountdown = -10.0f; // s
    bool m_unlockFlags[kUnlockFlagCount] = {};
    // A pending unlock: category (-1 generic characters, 0 deck, 1 truck,
    // 2 wheels), slot, and whether the walk unlocked it (then it shows).
    struct UnlockedItem
    {
        int kind;
        int item;
        bool shown;
    };
    std::vector<UnlockedItem> m_unlockedItems;
    // The skater is inside an NPC's challenge scene; the HUD tells the
    // player the challenge finished.
    bool m_isInChallengeFlag = false, m_finishNotice = false;
    // The offer dialog: its title and four lines (text id, value, done),
    // whose challenge ids are m_offeredChallenges.
    int m_challengeTitleId = -1;
    int m_pageTextIds[kOfferSlots] = {};
    int m_pageValues[kOfferSlots] = {};
    bool m_pageDone[kOfferSlots] = {};
    int m_pageCount = 0;
    int m_challengeTextId = -1;
    // Seconds the alert stays up; its text.
    float m_alertTime = 0.0f;
    char m_alertText[kFormatSize] = {};
    // The flags of the challenge flow: the caravan may shake again; the
    // NPC meeting has been tested; results wait; a challenge just ended;
    // the intro asked for the tutorial; the tutorial area was left (the HUD
    // offers to leave, then raises the prompt).
    bool m_leaveChallenge = true, m_npcLatch = false, m_resultsPending = false, m_challengeEnded = false;
    bool m_tutorialStarted = false, m_leaveTutorialRequest = false, m_leaveTutorialPrompt = false;
    bool m_hasPrevPage = false, m_hasNextPage = false;
    bool m_introPlayed = false, m_outroPlayed = false, m_tutorialSaved = false, m_firstWin = false;
    bool m_outroShown = false;
    int m_bestScore = 0;
    Challenge* m_currentChallenge = nullptr;
    bool m_isPaused = false, m_isBlocked = false, m_pipeSwitch = false;
    // A fall into water is being handled; the helicopter carries the skater.
    bool m_waterLock = false;
    // The tutorial runs.
    bool m_inTutorial = false;
    // The HUD flags the skater's own flow does not keep (HudFlagRef).
    bool m_hudFlags[HUD_FLAG_COUNT] = {};
    // Seconds before a rail landing may be handled again.
    float m_railLandingTimer = 0.0f;
    // Where the camera of the shown challenge stands; zero for none.
    engine::core::vector3df m_challengeCameraPosition{ 0.0f, 0.0f, 0.0f };

    // Animation.
    const char* m_currentAnimName = "";
    int m_animTimeScale = 1;
    int m_animPlaying = 0;
    AnimQ m_pendingAnim;
    bool m_pendingAnimSet = false;
    // Front first; reserved at construction, so that a jump's requests
    // allocate nothing.
    std::vector<AnimQ> m_animQueue;
    SidewalkAnim m_sidewalkAnim;
    bool m_staticAnimActive = false, m_skateOnHand = false, m_unstableShown = false;
    engine::scene::ISceneNode* m_skaterNode = nullptr;
    engine::scene::ISceneNode* m_skaterGoofyNode = nullptr;
    engine::scene::ISceneNode* m_rootNode = nullptr;
    bool m_isGoofy = false, m_pendingGoofy = false;
    float m_facingAngle = 0.0f;

    // Spawn, camera and replay.
    ChaseCamera* m_chaseCamera = nullptr;
    engine::core::vector3df m_cameraOffset{ 0.0f, 0.0f, 0.0f };
    char m_spawnFile[kNameSize] = {};
    char m_spawnName[kNameSize] = {};
    // The level files' points, read at the first placement in each.
    LevelPoints m_levelPoints;
    ITargetable* m_target = nullptr;
    Gear m_gear;
    bool m_visibleBeforePlayback = true;
    bool m_refreshObjectives = false;
    std::vector<uint8_t> m_objectiveVisible; // per objective of the current challenge
    bool m_badSliceLogged = false;
    // The scene node's absolute position before its last update.
    engine::core::vector3df m_previousPosition{ 0.0f, 0.0f, 0.0f };
    float m_sceneNodeUpdates = 0.0f; // grows by 5 an update

private:
    // What the ground branch finds under the board: the blended normal
    // (normalised), the belt normal (zero off belts), the ground tag, the
    // object whose tags the speed and push read, and the slope (radians).
    struct GroundStep
    {
        btVector3 normal{ 0.0f, 0.0f, 1.0f };
        btVector3 belt{ 0.0f, 0.0f, 0.0f };
        int tag = 0;
        const btCollisionObject* surface = nullptr;
        float slope = 0.0f;
    };

    // Movement step.
    void UpdateZone(const ZoneInformation* zone);
    // The ground branch; false when a landing ends the step.
    bool UpdateGround(btCollisionWorld* world, btTransform& T, float dt, btVector3& push);
    void EndStep(btTransform& T, float dt, const btVector3& push);
    // Ground contact and alignment (Skater_Ground.cpp).
    void SetTiltLimits(float dt);
    GroundStep FindGround();
    void AddProbeNormal(int probe, GroundStep& step, btVector3& N);
    void TiltTowardGround(btCollisionWorld* world, const GroundStep& step, btTransform& T);
    void SwingTiltAxis(const btVector3& target);
    void SetVertFlags(const GroundStep& step);
    void ConfirmTilt(btCollisionWorld* world, const GroundStep& step, btTransform& T);
    void SetDisplacement(const btTransform& T, float dt);
    void PullOnSlope(const GroundStep& step, float dt);
    void StoreGroundTag(const GroundStep& step);
    btVector3 SurfacePush(const GroundStep& step, const btTransform& T);
    void FacePush(const btTransform& T);
    int checkToPlayGoTOSidewalkAnim();
    // Speed (Skater_Speed.cpp).
    void UpdateGroundSpeed(const GroundStep& step, float dt);
    void Brake(const GroundStep& step, float dt);
    void LevelUpDownhill(const GroundStep& step, float descentDegrees, float dt);
    void Decay(const GroundStep& step, float dt);
    // Bail, history and trophies (Skater_Bail.cpp).
    void UpdateBail(btTransform& T, float dt);
    void ReduceDisplacement(float friction, float dt);
    void RecoverFromBail();
    void RecordSafePosition();
    void UpdateTrophyHooks(const ZoneInformation* zone);
    void ResetMelonSquasherOnGround(const ZoneInformation* zone);
    void UpdateTrophyBanner();
    bool TrophyBannerAllowed() const;
    // Air (Skater_Air.cpp): the air-turn start of every step, the rise of
    // a jump and the airborne step with its launches, vert air, falls,
    // drop-ins and free falls.
    void StartAirTurn();
    void UpdateRising(btTransform& T, float dt);
    void UpdateAirborne(btCollisionWorld* world, btTransform& T, float dt);
    void LaunchOffVert(btCollisionWorld* world, btTransform& T, float dt);
    void LaunchVertAir(btCollisionWorld* world, btTransform& T, float dt);
    void SetLaunchSides();
    // The obstacle ray along the displacement: true when it hit and ended
    // the air upright.
    bool StopAtObstacle(btCollisionWorld* world, btTransform& T);
    void UpdateVertAir(btTransform& T, float dt);
    // The spin and the turn along the arc; false when a flat landing is
    // coming and nothing was done.
    bool OrientAlongArc(btTransform& T);
    void TurnAlongArc(btTransform& T);
    void HeadingFromOrientation(const btTransform& T);
    void Fall(btCollisionWorld* world, btTransform& T, float dt);
    bool MayDropIn(const btTransform& T) const;
    void DropIn(btCollisionWorld* world, btTransform& T, float dt);
    void CheckFreeFall();
    void StartFreeFall();
    // The wall ride in the air and its ends (Skater_WallRide.cpp). The
    // ride's start clip, once played, loops the ride's clip (true).
    bool SettleIntoWallRide();
    void WallRideInAir(btTransform& T);
    void JumpOffWall(btTransform& T);
    // Plays the end clip, starts the speed automat of the level and pushes
    // the skater `pushes` times the wall offset away.
    void EndWallRide(btTransform& T, const char* clip, bool doNotPush, float pushes);
    // The clip of a push off the wall, by the side the ride is on.
    const char* WallPushClip() const;
    // Landing (Skater_Landing.cpp). False when a landing bail ends the step.
    bool CheckLanding(btTransform& T, float dt);
    bool ClassifyLanding(bool& fromWindow);
    void LandCleanly(float a, bool ramp);
    // False when the bail slides the skater and the step ends.
    bool BailOnLanding(btTransform& T, float dt, bool ramp, bool fromWindow);
    void PlayLandingFall(bool ramp, bool fromWindow);
    void ResetJumpPeak();
    void RideDropIn(const btTransform& T);
    void ResetGroundStep(btTransform& T);
    // Air turns (Skater_AirTurn.cpp): the rate of this air is fixed at its
    // first spin step; a step of the half turn is cut to what is left.
    void FixSpinRate(int constant);
    float SpinStep() const;
    void ApplySpin(float step);
    // Jump (Skater_Jump.cpp): the clip speed that makes a clip last
    // `seconds`; 1 for no time.
    float ClipSpeed(const char* clip, float seconds) const;
    void QueueJumpClips(const char* base, float rise);
    void LeaveRailOnJump();
    // Landing prediction (Skater_Prediction.cpp).
    // Nothing below the flight: no landing, the normal straight up; true.
    bool NoLanding();
    // What the segment's ray hit.
    struct SegmentHit
    {
        const btCollisionObject* object;
        btVector3 normal;
        float fraction;
    };
    bool LandInSegment(btCollisionWorld* world, btTransform& T, const SegmentHit& hit, const btVector3& S,
                       const btVector3& P0, const btVector3& P, float flight, bool alongUp);
    void SearchVerticalRamp(btCollisionWorld* world, const btVector3& S, const btVector3& P, btVector3& Q, btVector3& N,
                            bool alongUp);
    // The off-belt push carried on at standstill, as on the ground.
    void HandOffPush(const btTransform& T);
    // Starts "PlayerSpeed02" for speed levels 3 to 5 (with DoNotPush when
    // asked), else "PlayerSpeed01".
    void RunSpeedAutomatForLevel(bool doNotPush);
    // Starts an automat by name in place of the running ones (or on top
    // of them); an unknown name is logged and nothing changes.
    void RunAutomat(const char* name, bool replace = true);

    // Collision reaction (Skater_Collision.cpp). A wall candidate: its
    // distance, its normal into the wall, and what its tags allow.
    struct WallCandidate
    {
        float d = 1000000.0f;
        btVector3 n{ 0.0f, 0.0f, 0.0f };
        bool wall = false, landable = false, rideable = false, fromSweep = false;
        // Adds the flags of a ray's hit; flags are never cleared.
        void Add(const btCollisionObject* object, const btVector3& hitNormal);
    };
    WallCandidate FindWall();
    // A wall seen by side ray `ray` within reach becomes the candidate; the
    // skater is pushed out to `clearance` along `away` (the side axis or
    // its opposite).
    void TakeSideWall(WallCandidate& c, int ray, float clearance, float away);
    // In the air or grinding, unless vert air or a respawn keeps the skater.
    bool MayBailOffWall(bool fromSweep) const;
    // False when the skater moves away from the wall: nothing more happens.
    bool ReactToVerticalWall(btCollisionWorld* world, const WallCandidate& c, float hs);
    void PlayWallReaction(btCollisionWorld* world, const WallCandidate& c, const btVector3& h, const btVector3& vdir,
                          bool side, float a, bool wallRide);
    void StartWallRide(const btVector3& h);
    void TurnInAirOffWall(float turn);
    void TurnOnGroundOffWall(float turn, bool side);
    void PlayCollisionSounds();
    void BailOrLand(btCollisionWorld* world, bool landable);
    void DropSpeedAfterImpact();
    // Grinds and lips (Skater_Grind.cpp, Skater_Rail.cpp).
    const char* GrindBalanceClip() const;
    // The clips of a lip type (an unknown type reads as 0).
    struct LipClips
    {
        const char* entry;
        const char* exit;
        const char* balance;
        const char* fall;
        bool changesStance;
    };
    static const LipClips& LipClipsOf(int lipType);
    bool MayLockOn() const;
    bool RideRail(btTransform& T, float dt);
    void DropOffRail(btTransform& T, float dt);
    // Ends the ride and starts the pending speed automat; answers its id
    // (-1 none).
    int EndRide(int tutorialTrick);
    void StopAirTurn();
    int PendingSpeedAutomat() const;
    void TakeRailFirstStep();
    void LeaveNPCOnGrind();
    bool Grind(btTransform& T, const btVector3& d, float dt);
    void LockOnGrind(btTransform& T);
    bool SpinChangesStance() const;
    void AlignAlongRail(btTransform& T, const btVector3& d);
    void UpdateExitSide(float dt);
    bool Lip(btTransform& T, bool wasAirTurning);
    void LockOnLip(btTransform& T, bool wasAirTurning);
    int LipTypeFromStick() const;
    void StartLipExit();
    void LeaveLip(btTransform& T);
    // 0 without a rail.
    int RailPointCount() const;
    // The object hit straight below `from` within `depth`, or null.
    const btCollisionObject* CastDownAt(btCollisionWorld* world, const btVector3& from, float depth,
                                        float& fraction) const;
    // Balance (Skater_Balance.cpp): the running kind's own values.
    struct BalanceKind
    {
        float& angle;
        float& rate;
        float& difficulty;
        int statistic;
    };
    BalanceKind RunningBalance();
    // The meter shows with the tilt sensor on.
    void BeginBalance(const EvBalanceInit& meter);
    void StartBalance();
    void StopRollingSounds();
    void TickDifficulty();
    void DriftBalance();
    // Both timelines to the clip's middle plus lean (-1 to 1) half clips.
    void ScrubBalanceClips(float lean);
    void EndManualAtLimit();
    void EndGrindAtLimit(btCollisionWorld* world);
    void EndLipAtLimit();
    void MeasureFallSides(btCollisionWorld* world);
    // The horizontal velocity's left side, `length` long; zero when still.
    btVector3 HorizontalLeft(float length) const;
    // Tricks (Skater_Tricks.cpp): the tutorial when it runs, else null.
    TutorialChallenge* Tutorial() const;
    // The combo's record of the trick, one repeat more; null when the
    // table is full.
    CompletedTrick* FindOrAddTrick(int textId);
    void BankObjective();

    // Input.
    void FilterTilt(float x, float y, float z);
    void TakeStickTilt(float y, float z);
    // The tutorial's count of input, once its step has run long enough.
    void CountTutorialInput(bool needsChallenge, bool stick);
    void OnReplayButton(int button);
    void OnDeveloperKey(int keyCode, bool shift);
    bool OnReplayKey(int keyCode);
    bool OnSpeedEditKey(int keyCode);
    void OnCareerKey(int keyCode, bool shift);
    // Steering.
    void TakeOffSnapshot();
    void BalanceTilt();

    // Respawns: the ghost upright at `feet` raised by the half height, its
    // heading the first angle; then the whole rebuild around a new place;
    // then the camera and the score.
    void PlaceGhost(const engine::core::vector3df& feet, const engine::core::vector3df& anglesDegrees);
    // Where a safe-place respawn puts the feet, the angles (degrees) and
    // whether the drop ray waits one pass.
    struct Place
    {
        engine::core::vector3df feet;
        engine::core::vector3df angles;
        bool skipDropRay = false;
    };
    // The helicopter's or the roof-top point when one is asked for; false
    // otherwise (an unknown roof top is logged).
    bool TakeLevelSpawn(Place& place) const;
    void TakeGivenPlace(const btVector3* position, float turnAngle, Place& place);
    void ResetMotionState();
    void RebuildAt(const engine::core::vector3df& feet, const engine::core::vector3df& anglesDegrees);
    void FinishRespawn();
    void script_ResetPlayer(const CallFunc& call);
    void script_ChallengeRespawn(const CallFunc& call);

    // Unlocks: the record's equipment block from m_gear, and m_gear's slots
    // and counts from the record (the chosen parts come from m_savedgear,
    // TakeSavedSelection); the slot of an item id in a category (none: the
    // selected slot); the walk's two kinds of entry (true when this walk
    // unlocked it).
    void WriteGear(SkaterConfiguration& record) const;
    void ReadGear(const SkaterConfiguration& record);
    void TakeSavedSelection();
    int SlotOfItem(int category, uint8_t itemId) const;
    bool UnlockGenericEntry(UnlockedItem& entry);
    bool UnlockGearEntry(UnlockedItem& entry);
    // Fewer than four items, or every item from the fourth on unlocked.
    bool CategoryComplete(int category) const;
    std::vector<UnlockedItem>::iterator FirstUnlockedEntry();
    static Skater* CheatTarget();
    void script_SetUnlockable(const CallFunc& call);
    void script_UnlockItems(const CallFunc& call);
    void script_HasUnlockedItem(const CallFunc& call);
    void script_ShowUnlockedItem(const CallFunc& call);
    void script_HideUnlockedItem(const CallFunc& call);
    void script_SaveSkaterConfiguration(const CallFunc& call);

    void LoadModel(const char* modelFile, const char* animationFile);
    void LoadCinematicObject();
    // Parses the automats a step starts (at an impact, a landing, a lock-on,
    // a wall ride) with the skater, so that no step parses one.
    void PreloadRideAutomats();
    void StartBaseAutomat();
    void ApplyStance(bool goofy);
    void DeriveSpeedAndJump();
    // True when a stored record was read; else the default one is saved.
    bool LoadOrSaveConfiguration(SkaterConfiguration& record) const;
    void DressBoard();
    void ShowPhoneProp(const char* name, bool loop, float speed);
    // The gates of SetAnim before a clip plays; false refuses (or holds
    // back) the request. `name` may be rewritten.
    bool PassesGates(const char*& name, bool& loop, float& blendMs);
    void ResetSidewalkAnim();
    // The first surface tag of the ground under the board; none: GroundContact::kNoTag.
    int GroundTag() const;
    // Cut to the field.
    static void CopyName(char (&out)[kNameSize], const char* text);
    void PlayAnimFromScript(const CallFunc& call, bool isStatic);

    // The field behind a HUD flag: the skater's own where its flow keeps
    // one, else one only the HUD and its screens set.
    bool& HudFlagRef(HudFlag flag);
    // Tutorial: the per-step supervision (false ends the call).
    bool SuperviseTutorial();
    // Whether the step shows a box; and whether that box waits with the
    // game paused under it.
    bool OnTutorialBox() const;
    bool TutorialBoxWaits() const;
    void SupervisePausedTutorial(bool allows);
    void SuperviseActiveTutorial(bool allows, bool boxWaited);
    void ShowTutorialDialog(const TutorialBox& box);
    void ShowTutorialBox(const TutorialBox& box);
    void EndTutorial();
    // The next step, with the game paused when it shows a box.
    void AdvanceTutorial();
    void PromptAndRelease();
    void ReleasePadKeys();
    void ReleaseHeldTricks();
    bool WorldAllowsInputIgnoringPause() const;
    // Challenges.
    void ShowInWorld(bool show);
    // The offered id at m_selectedChallenge; -1 none.
    int SelectedChallengeId() const;
    void CountChallengeTrophy(const Challenge& challenge) const;
    void ShowChallengeObjects();
    void OpenDialog(int textId, int image, const char* text);
    void FollowFlyingArea();
    void SuperviseBetweenChallenges(ZoneInformation* zone);
    bool WorldAllowsInput() const;
    void MeetNpc(ZoneInformation* zone);
    void StartIntro();
    // False when the call ends here.
    bool JudgeRunningChallenge(ZoneInformation* zone, float dt);
    bool InTutorialBox() const;
    bool RunCountdown(float dt);
    // Text `index` of table 0 with its "%d" filled by `seconds`.
    void SetAlertText(int index, int seconds);
    void EndCompletedChallenge();
    void script_StartChallenge(const CallFunc& call);
    void script_StopChallenge(const CallFunc& call);
    void script_ResetChallenge(const CallFunc& call);
    void script_SetIsInChallenge(const CallFunc& call);
    void script_ResetIsInChallenge(const CallFunc& call);
    void script_GetIsInChallenge(const CallFunc& call);
    void script_IsInChallenge(const CallFunc& call);
    void script_IsInChallengeDialog(const CallFunc& call);
    void script_IsInTutorial(const CallFunc& call);
    void script_GetChallengeId(const CallFunc& call);
    void script_GetNPCChallengeId(const CallFunc& call);
    void script_GetSelectedChallengeId(const CallFunc& call);
    void script_ChallengeSucceeded(const CallFunc& call);
    void script_AddChallengeTitle(const CallFunc& call);
    void script_AddChallengeField(const CallFunc& call);
    void script_InitChallengeEndPosition(const CallFunc& call);
    void script_SetChallengeArea(const CallFunc& call);
    void script_ShowChallenge(const CallFunc& call);
    void script_ShowChallengeDescription(const CallFunc& call);
    void script_GotoChallengeNextPage(const CallFunc& call);
    void script_GotoChallengePrevPage(const CallFunc& call);
    void script_HasChallengeNextPage(const CallFunc& call);
    void script_HasChallengePrevPage(const CallFunc& call);
    void script_ShowDialog(const CallFunc& call);
    void script_ShowDialogStr(const CallFunc& call);
    void script_StopDialog(const CallFunc& call);
    // The probe passes: which rays this pass casts, where all nine run.
    void ThrottleRays(float dt);
    void PlaceRays();
    // One world-vertical ray from `from` down `depth`: false with nothing
    // hit (fraction 1).
    bool CastDown(btCollisionWorld* world, const btVector3& from, float depth, float& fraction, btVector3& normal,
                  const btCollisionObject** object = nullptr) const;
    // Origin at `point` plus kHalfHeight along `up`, rotation kept.
    void PlaceOrigin(const btVector3& point, const btVector3& up);
    // The step's sweep with the rotation kept.
    void SweepKeepingRotation(btCollisionWorld* world);
    // Up to ten sweeps from the current toward the target position, sliding
    // along what they hit; without a world the move is free.
    void SweepPass(btCollisionWorld* world, const btVector3& dir);
    // Plays a sound by registry name; an unknown name plays nothing.
    static void PlaySound(const char* name);
    static bool IsSoundPlaying(const char* part);
    // The surface under the board as its material readers see it: while
    // grinding the grind's tag; else whether the ground has a record, is
    // grass (first tag 23), or has a material (a second tag other than -1).
    struct GroundSurface
    {
        bool record = false;
        bool grass = false;
        bool known = false;
        int tag = -1;
    };
    GroundSurface GetGroundSurface() const;
    void UpdatePitchHint();
    void script_IsLanded(const CallFunc& call);
    void script_IsFalling(const CallFunc& call);
    void script_IsClimbing(const CallFunc& call);
    void script_IsOnVert(const CallFunc& call);
    void script_OnGround(const CallFunc& call);
    void script_getHeightFromFloor(const CallFunc& call);
    void script_GetSurface(const CallFunc& call);
    void script_IsOnGrass(const CallFunc& call);
    void script_IsOnRamp(const CallFunc& call);
    void script_IsOnQPRamp(const CallFunc& call);
    void script_IsOnBelt(const CallFunc& call);
    void script_IsWallRide(const CallFunc& call);
    void script_IsOnGrind(const CallFunc& call);
    void script_GetGrindType(const CallFunc& call);
    void script_GetLipType(const CallFunc& call);
    void script_IsFS(const CallFunc& call);
    void script_SetManual(const CallFunc& call);
    void script_UnsetManual(const CallFunc& call);
    void script_IsManual(const CallFunc& call);
    void script_IsManualBail(const CallFunc& call);
    void script_AddCompletedTrick(const CallFunc& call);
    void script_ClearCompletedTrick(const CallFunc& call);
    void script_BailTrick(const CallFunc& call);
    void script_PauseTimedTrick(const CallFunc& call);
    void script_ResumeTimedTrick(const CallFunc& call);
    void script_StopTimedTrick(const CallFunc& call);
    void script_GetTrickScale(const CallFunc& call);

    // The script functions of this class.
    void script_Skaterdummy_fn(const CallFunc& call);
    void script_PlayAnim(const CallFunc& call);
    void script_IsAnimOver(const CallFunc& call);
    void script_PlayAnimStatic(const CallFunc& call);
    void script_ResetCharge(const CallFunc& call);
    void script_IsIdle(const CallFunc& call);
    void script_GetMaxSpeed(const CallFunc& call);
    void script_ChangeGoofiness(const CallFunc& call);
    void script_PrepareChangeGoofiness(const CallFunc& call);
    void script_ChangeFacing(const CallFunc& call);
    void script_IsStopped(const CallFunc& call);
    void script_SetAccelerationEffect(const CallFunc& call);
    void script_IsGoofy(const CallFunc& call);
    void script_GetPlayerSpeed(const CallFunc& call);
    void script_GetAnimTotalTime(const CallFunc& call);
    void script_GetAnimCurrentTime(const CallFunc& call);
    void script_GetZMovement(const CallFunc& call);
    void script_IsInSharpTurnRight(const CallFunc& call);
    void script_IsInSharpTurnLeft(const CallFunc& call);
    void script_GetCharacter(const CallFunc& call);
    void script_GetCharacterName(const CallFunc& call);
    void script_DoNotPush(const CallFunc& call);
    void script_WallCollisionEndSpeedChange(const CallFunc& call);
    void script_NeedAccelerateAfterCollision(const CallFunc& call);
    void script_CanStop(const CallFunc& call);
    void script_ForcePowerSlide(const CallFunc& call);
    void script_SetMaxSpeed(const CallFunc& call);
    void script_setJumpMaxHeight(const CallFunc& call);
    void script_PowerSlideControl(const CallFunc& call);
    void script_IsBreaking(const CallFunc& call);
    void script_Skate(const CallFunc& call);
    void script_SetCharge(const CallFunc& call);
    void script_UnsetCharge(const CallFunc& call);
    void script_IsOnSidewalk(const CallFunc& call);
    void script_Jump(const CallFunc& call);
    void script_GetPrepareJumpAnim(const CallFunc& call);
    void script_CanJump(const CallFunc& call);
    void script_getJumpPeakHeight(const CallFunc& call);
    void script_IsAirTurning(const CallFunc& call);
    void script_GetInAirTurnAngle(const CallFunc& call);

    void PushBool(bool value) { PushNumber(value ? 1.0f : 0.0f); }
    // Restarts the chase camera's charge-effect delay.
    void ResetChargeDelay();
    // Through the application's event manager; nothing without one.
    static void Raise(const IEvent& event);

    static const ScriptFunctionEntry<Skater> s_functions[kFunctionCount];
    static ISkaterWorld* s_world;

    AnimatedWorldObject* m_cinematicObject = nullptr;
    Skateboard* m_skateboard = nullptr;
    mutable ChaseTargetState m_chaseState;
    int m_glowCounts[kUnlockFlagCount] = {};
    int m_partCounts[64] = {};
    // The clip name last reported missing.
    std::string m_missingClip;
};
