#pragma once
// What game code outside the skater asks of it.

class Challenge;
class ITargetable;
class Scriptable;
class btActionInterface;
class btCollisionWorld;
class Skater;
class btCollisionObject;
struct SkaterRail;

#include "core/aabbox3d.h"
#include "core/vector3d.h"

#include <LinearMath/btTransform.h>

#include <cstdint>

namespace engine {
namespace scene {
class ISceneNode;
}
} // namespace engine

class ISkater
{
public:
    virtual ~ISkater() = default;

    // The skater as a script object.
    virtual Scriptable* GetScriptObject() = 0;
    // Set while the game is paused (pause menu, HUD pause).
    virtual bool IsPaused() const = 0;
    // Stops the rolling sounds and plays one of the fall sounds at random.
    virtual void playFallSound() = 0;
    // The challenge the skater is taking, or null.
    virtual Challenge* GetCurrentChallenge() = 0;
    // The number of the challenge the skater is taking; -1 for none.
    virtual int GetCurrentChallengeNumber() const = 0;
    // What the running challenge and the developer cheats write back: the
    // challenge-ended flag (a score challenge won or lost), the speed
    // automat a grind's end would start forgotten, the tutorial lesson
    // marked done, and the alert text shown on EvUpdateAlert.
    virtual bool IsChallengeEnded() const = 0;
    virtual void SetChallengeEnded() = 0;
    virtual void ForgetSpeedAutomat() = 0;
    virtual void CompleteTutorial() = 0;
    virtual void CopyAlertText(const char* text) = 0;
    // Set while the skater is held still.
    virtual bool IsBlocked() const = 0;
    // The challenge dialog is being set up or is shown.
    virtual bool IsInChallengeDialog() const = 0;
    // The skater's scene node; null while it has none.
    virtual engine::scene::ISceneNode* GetSceneNode() = 0;
    // The name of the clip the skater plays; empty before its first.
    virtual const char* GetClipName() const = 0;
    // Set while the level's pipe-switch bodies are out of the way.
    virtual bool GetPipeSwitch() const = 0;
    // Counters the level raises while its areas load: the glow count of a
    // challenge id and the part count of a grind index; null outside the
    // skater's tables.
    virtual int* GlowCount(int challengeId) = 0;
    virtual int* PartCount(int grindIndex) = 0;

    // The fixed step, in the order SkaterFixedSteps runs it ----------------
    // Standing on the ground as the last probes found it.
    virtual bool IsGrounded() const = 0;
    // Fallen off the board, until the world has put the skater back.
    virtual bool IsBailing() const = 0;
    // Transposes the rotation of the skater's collision object in place.
    virtual void transposeWorldTransform() = 0;
    // Milliseconds of the step; nothing for ms < 1.
    virtual void UpdatePrePhysic(int ms) = 0;
    // Movement, sweeps, probes, contacts and hints; nothing for dt > 1 s.
    virtual void updateAction(btCollisionWorld* world, float dt) = 0;
    // Automats, animation and the scene node; nothing for ms < 1.
    virtual void UpdatePostPhysic(int ms) = 0;
    // The probes and the scene node alone, for replay playback.
    virtual void CalcGroundDistAndRot(btCollisionWorld* world) = 0;
    virtual void CastAllRays(btCollisionWorld* world, float dt) = 0;
    virtual void UpdateSceneNode() = 0;
    // Clears the control words: an input event counts for one frame's steps.
    virtual void ResetControlUpdate() = 0;

    // What loading a level asks of the skater it made: the chase camera's
    // target; the character controller added to the collision world (null
    // for none); settling on the ground below once that is done; where the
    // shadow goes and how it and the arrow turn (Euler degrees); the
    // board's node (null for none).
    virtual ITargetable* GetTarget() = 0;
    virtual btActionInterface* GetCharacterController() = 0;
    virtual void SettleOnGround(btCollisionWorld* world) = 0;
    virtual engine::core::vector3df getShadowPosition() const = 0;
    virtual engine::core::vector3df getShadowOrientation() const = 0;
    virtual engine::core::vector3df getArrowOrientation() = 0;
    virtual engine::scene::ISceneNode* GetSkateboardNode() = 0;

    // What the world's visibility reads: replay playback ended and every
    // area's challenge nodes are to be refreshed; the helicopter carries the
    // skater; the part flag of a glow number (null outside the skater's
    // table); the progress that sinks the pipe switches is unlocked.
    virtual bool IsRefreshingAll() const = 0;
    virtual bool GetHelicopterFlag() const = 0;
    virtual const uint8_t* PartFlag(int glow) const = 0;
    virtual bool IsUnlocked() const = 0;

    // What the rail search reads and writes: the controller's half height
    // (the collision object's transform is GetWorldTransform), the board's
    // box, the velocity, the stance, the grind and grind-contact bytes, and
    // the rail record it fills.
    virtual float GetHalfHeight() const = 0;
    virtual engine::core::aabbox3df getSkateboardAABB() const = 0;
    virtual btVector3 GetVelocity() const = 0;
    virtual bool IsGoofy() const = 0;
    virtual bool IsOnGrind() const = 0;
    virtual bool HasGrindContact() const = 0;
    virtual SkaterRail& Rail() = 0;

    // What the world's dialogs, fades and collectables use: prepares the
    // HUD for a dialog; the length of the current animation (ms); the fall
    // into water being handled; clears the state a respawn start drops
    // (the queued animation, the hard impact, the acceleration after a
    // collision); the collision object's transform (origin: where the
    // skater stands).
    virtual void initChallengeDialog() = 0;
    virtual float GetAnimTotalTime() = 0;
    virtual bool IsWaterLocked() const = 0;
    virtual void ClearRespawnState() = 0;
    virtual btTransform GetWorldTransform() const = 0;

    // What the world update reads of the skater each frame, as its last
    // step and probes left it.
    struct WorldUpdateState
    {
        engine::core::vector3df position;
        // The object under the board and the object the sidewalk probe
        // found (their user pointers are colObjectProperty); null for none.
        const btCollisionObject* ground = nullptr;
        const btCollisionObject* sidewalk = nullptr;
        // The skater's own collision object (rays from the world skip it).
        const btCollisionObject* collisionObject = nullptr;
        // Close to the ground: the distance below the contact threshold.
        float groundDistance = 0.0f;
        float contactThreshold = 0.0f;
        // Not positive on the ground.
        float airTimer = 0.0f;
        float heightFromFloor = 0.0f;
        // Above the surface below, at least 5: the shadow's drop.
        float heightAboveSurface = 5.0f;
        float railLandingTimer = 0.0f;
        bool onGround = false;
        // The automats bailed: zone warps leave the skater to the bail's
        // own respawn, after which the world clears it (ClearWarpLock).
        bool warpLocked = false;
        bool outro = false;
        bool inChallenge = false;
        bool inTutorial = false;
        // The challenge ended and the skater goes to its finish point.
        bool challengeFinish = false;
        // Where the camera of the shown challenge stands; zero for none.
        engine::core::vector3df challengeCameraPosition;
        // The 46 progress bytes; null for none.
        const uint8_t* progress = nullptr;
    };
    virtual WorldUpdateState GetWorldUpdateState() const = 0;
    virtual void SetWaterLocked(bool locked) = 0;
    virtual void ClearWarpLock() = 0;

    // What the world's warps, falls and respawns ask: a speed limit; a
    // place at the named spawn point of a level file; a place at a pose
    // (null pointers: where the skater is) and the pose of the next
    // respawn; an animation started and restarted; the trick bailed; the
    // challenge restarted; the camera and the challenge's nodes reset; the
    // rail landing on the surface under the board.
    virtual void SetMaxSpeed(float speed) = 0;
    virtual void Respawn(const char* levelFile, const char* spawnName) = 0;
    virtual void Respawn(const btVector3* position, const btQuaternion* orientation, float turnAngle) = 0;
    virtual btVector3 getRespawnPosition() const = 0;
    virtual btQuaternion getRespawnOrientation() const = 0;
    virtual float getRespawnTurnAngle() const = 0;
    virtual void SetAnim(const char* name, bool loop, float blendMs, float speed, float weight) = 0;
    virtual void PlayCurAnimFromStart() = 0;
    virtual void BailTrick() = 0;
    virtual void ChallengeRespawn(bool keepState) = 0;
    virtual void ResetChallenge() = 0;
    virtual void ResetCameraPos() = 0;
    virtual void RefreshChallengeVisibility() = 0;
    virtual void manageRailLanding(btCollisionWorld* world) = 0;

    // The flags the HUD's touch controller and frame read and write: the
    // tutorial runs; a tutorial step waits (the stick's moves are held
    // back); the tutorial waits for a tap; the gameplay is frozen; the game
    // is paused; a reward screen (an unlocked item, the challenge list) is
    // up; the unlocked-item banner just closed (its next touch is spent);
    // the two locks of a challenge's dialog and intro; the challenge dialog
    // is prepared or shown; the player stopped the challenge; leaving the
    // tutorial was asked for, and its prompt was shown; a score challenge's
    // time is up and its result waits; the character may take the
    // challenges of the kind the set-up restricts; the challenge screen
    // is shown (a challenge list or page; scripts ask "IsInChallengeDialog");
    // the buy prompt is up.
    enum HudFlag
    {
        HUD_TUTORIAL,
        HUD_TUTORIAL_WAIT,
        HUD_TAP_WAIT,
        HUD_GAMEPLAY_FROZEN,
        HUD_GAME_PAUSED,
        HUD_REWARD_SCREEN,
        HUD_ITEM_BANNER_GUARD,
        HUD_CHALLENGE_LOCK_DIALOG,
        HUD_CHALLENGE_LOCK_INTRO,
        HUD_CHALLENGE_DIALOG,
        HUD_CHALLENGE_STOPPED,
        HUD_LEAVE_TUTORIAL_REQUEST,
        HUD_LEAVE_TUTORIAL_SHOWN,
        HUD_CHALLENGE_RESULT,
        HUD_RESTRICTED_KIND_AVAILABLE,
        HUD_CHALLENGE_SCREEN,
        HUD_BUY_PROMPT,
        HUD_FLAG_COUNT
    };
    virtual bool GetHudFlag(HudFlag flag) const = 0;
    virtual void SetHudFlag(HudFlag flag, bool on) = 0;
    // Ends the current challenge (the HUD's "leave the challenge").
    virtual void deinitChallenge() = 0;

    // What the HUD's commands ask: the offer slot the player picked (0 to
    // 3, -1 none; any other number is refused, logged, and the selection
    // stays); the selected challenge started; a tutorial row's controls
    // shown; the tutorial skipped, left (finished or back to its start),
    // shown again from its current box's first step and its next box made
    // due; an automat by the name the scripts use, in place of the running
    // ones.
    virtual int GetSelectedChallenge() const = 0;
    virtual bool SelectChallenge(int slot) = 0;
    virtual void StartChallenge() = 0;
    virtual void SetChallengeTrickDesc(int row) = 0;
    virtual void SkipTutorial() = 0;
    virtual void LeaveTutorial(bool finished) = 0;
    virtual void goToFirstTutorialBox() = 0;
    virtual void resetForTutorial() = 0;
    virtual void LoadNamedAutomat(const char* name) = 0;
    // The shop changed the saved gear: the statistics and the board are
    // rebuilt from it (a stand-in without a board has nothing to rebuild).
    virtual void RebuildBoard() { }

    // What the HUD's score reads and writes: the speed (a timed trick's
    // trophy), the best combo, and a new best stored with the skater's record.
    virtual float GetSpeed() const = 0;
    virtual int GetBestCombo() const = 0;
    virtual void SaveBestCombo(int score) = 0;

    // What the play state asks: the skater stopped for a challenge button;
    // turned round; its stance about to change, then changed; the dialog's
    // page answers stored; the balance angle (radians) its meter shows; the
    // offered challenge's title text id; the alert text.
    virtual void StopPlayer() = 0;
    virtual void ChangeFacing() = 0;
    virtual void PrepareChangeGoofiness() = 0;
    virtual void ChangeGoofiness() = 0;
    virtual void SetChallengePages(bool prev, bool next) = 0;
    virtual float GetBalanceAngle() const = 0;
    virtual int GetChallengeTextId() const = 0;
    virtual const char* GetAlertText() const = 0;

    // The skater object behind this interface, for the pad's handler; null
    // for a stand-in.
    virtual ::Skater* GetSkaterObject() { return nullptr; }
};
