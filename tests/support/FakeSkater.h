/*
 * Stands in for the skater by answering from public fields and recording what it is told to do. A
 * test sets the fields, runs the code under test, then reads the counters and the two logs. The
 * physics step's operations go to m_steps and the other logged commands to m_calls, so order can
 * be compared within a log but not between them. Nothing here empties the logs or resets the
 * counters; a test that needs a fresh start clears them itself.
 */
#pragma once
// A skater script object with settable flags, challenge, challenge number,
// node and pipe switch that counts its fall sounds, keeps glow and part
// counters and logs its step operations ("pre 33", "action 0.0333"). As a
// level's skater it answers a TestTarget, no controller, counts its
// settlings and answers the shadow and arrow values it holds; what the
// world's visibility, rail search and fades read are fields too, and it
// counts its dialog preparations and respawn-state clears. What the world
// update reads is one record (m_update); the update's warps, falls and
// respawns are logged in m_calls ("respawn beach.gmap megaRamp", "anim
// fall_in_water", "bail"), and so are what challenges ask of it ("forget
// speed automat", "complete tutorial") and the HUD's commands ("start
// challenge", "automat Player.graphml"); its challenge-ended flag and alert
// text are fields, and so are the flags, speed and best combo the HUD reads
// and writes (a saved best combo is logged: "save best combo 1800"), and
// what the play state asks ("stop player", "change facing", "prepare
// goofiness", "change goofiness", "pages <prev> <next>"); the balance angle
// and the challenge's title text id are fields.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/SkaterRail.h"
#include "scene/ISceneNode.h"
#include "support/TestTarget.h"

#include <cstdio>
#include <string>
#include <vector>

class FakeSkater : public SkateScriptWrapper, public ISkater
{
public:
    // The fake is its own script object, so flags that scripts set on it and the ISkater answers
    // belong to one instance.
    Scriptable* GetScriptObject() override { return this; }
    bool IsPaused() const override { return m_paused; }
    void playFallSound() override { ++m_fallSounds; }
    Challenge* GetCurrentChallenge() override { return m_challenge; }
    int GetCurrentChallengeNumber() const override { return m_challengeNumber; }
    bool IsChallengeEnded() const override { return m_challengeEnded; }
    // Only raises the flag; a test lowers it again through the field.
    void SetChallengeEnded() override { m_challengeEnded = true; }
    void ForgetSpeedAutomat() override { m_calls.push_back("forget speed automat"); }
    void CompleteTutorial() override { m_calls.push_back("complete tutorial"); }
    // Keeps its own copy, so the caller's buffer may change afterwards. The text must not be null.
    void CopyAlertText(const char* text) override { m_alertText = text; }
    bool IsBlocked() const override { return m_blocked; }
    bool IsInChallengeDialog() const override { return m_inChallengeDialog; }
    engine::scene::ISceneNode* GetSceneNode() override { return m_node; }
    const char* GetClipName() const override { return ""; }
    bool GetPipeSwitch() const override { return m_pipeSwitch; }
    // Hands out a pointer into the fake's array, so what the caller writes is what the test later
    // finds in m_glowCounts. Ids outside 0 to 45 give null.
    int* GlowCount(int challengeId) override { return Counter(m_glowCounts, challengeId); }
    // Works like GlowCount, with indices from 0 to 31.
    int* PartCount(int grindIndex) override { return Counter(m_partCounts, grindIndex); }
    int GetType() override { return 1; }
    ITargetable* GetTarget() override { return &m_target; }
    btActionInterface* GetCharacterController() override { return nullptr; }
    void SettleOnGround(btCollisionWorld*) override { ++m_settlings; }
    engine::core::vector3df getShadowPosition() const override { return m_shadowPosition; }
    engine::core::vector3df getShadowOrientation() const override { return m_shadowOrientation; }
    engine::core::vector3df getArrowOrientation() override { return m_arrowOrientation; }
    engine::scene::ISceneNode* GetSkateboardNode() override { return m_boardNode; }
    bool IsRefreshingAll() const override { return m_refreshAll; }
    bool GetHelicopterFlag() const override { return m_helicopter; }
    const uint8_t* PartFlag(int glow) const override
    {
        // Null outside 0 to 7. The pointer is to const, so callers can read a part flag but not
        // set it, unlike the two counters above.
        return glow >= 0 && glow < kPartFlagCount ? &m_partFlags[glow] : nullptr;
    }
    bool IsUnlocked() const override { return m_unlocked; }
    float GetHalfHeight() const override { return m_halfHeight; }
    engine::core::aabbox3df getSkateboardAABB() const override { return m_boardBox; }
    btVector3 GetVelocity() const override { return m_velocity; }
    bool IsGoofy() const override { return m_goofy; }
    bool IsOnGrind() const override { return m_onGrind; }
    bool HasGrindContact() const override { return m_grindContact; }
    // Returns the member itself, so changes made through the reference persist and are visible in
    // m_rail.
    SkaterRail& Rail() override { return m_rail; }
    void initChallengeDialog() override { ++m_dialogPreparations; }
    float GetAnimTotalTime() override { return m_animTotalTime; }
    bool IsWaterLocked() const override { return m_waterLock; }
    void ClearRespawnState() override { ++m_respawnClears; }
    btTransform GetWorldTransform() const override { return m_transform; }
    // The flag indexes the array without a check, so it must be below HUD_FLAG_COUNT.
    bool GetHudFlag(HudFlag flag) const override { return m_hudFlags[flag]; }
    void SetHudFlag(HudFlag flag, bool on) override { m_hudFlags[flag] = on; }
    void deinitChallenge() override { m_calls.push_back("deinit challenge"); }
    int GetSelectedChallenge() const override { return m_selectedChallenge; }
    // Accepts -1 to 3, where -1 is also the initial value. A refused slot, such as 4, leaves the
    // earlier selection in place. The call is not logged; the field shows the result.
    bool SelectChallenge(int slot) override
    {
        if (slot < -1 || slot > 3)
            return false;
        m_selectedChallenge = slot;
        return true;
    }
    void StartChallenge() override { m_calls.push_back("start challenge"); }
    void SetChallengeTrickDesc(int row) override { m_calls.push_back("trick desc " + std::to_string(row)); }
    void SkipTutorial() override { m_calls.push_back("skip tutorial"); }
    // The bool converts to a float on its way into Number, so it is logged as 1 or 0: "leave
    // tutorial 1".
    void LeaveTutorial(bool finished) override { m_calls.push_back("leave tutorial " + Number(finished)); }
    void goToFirstTutorialBox() override { m_calls.push_back("first tutorial box"); }
    void resetForTutorial() override { m_calls.push_back("reset for tutorial"); }
    void LoadNamedAutomat(const char* name) override { m_calls.push_back(std::string("automat ") + name); }
    float GetSpeed() const override { return m_speed; }
    int GetBestCombo() const override { return m_bestCombo; }
    // Stores whatever it is given, even a lower score, so GetBestCombo answers the new value from
    // then on; comparing the scores is left to the caller.
    void SaveBestCombo(int score) override
    {
        m_bestCombo = score;
        m_calls.push_back("save best combo " + std::to_string(score));
    }
    void RebuildBoard() override { m_calls.push_back("rebuild board"); }
    void StopPlayer() override { m_calls.push_back("stop player"); }
    void ChangeFacing() override { m_calls.push_back("change facing"); }
    void PrepareChangeGoofiness() override { m_calls.push_back("prepare goofiness"); }
    void ChangeGoofiness() override { m_calls.push_back("change goofiness"); }
    void SetChallengePages(bool prev, bool next) override
    {
        // Previous comes first: with only a previous page the entry is "pages 1 0".
        m_calls.push_back("pages " + Number(prev) + " " + Number(next));
    }
    float GetBalanceAngle() const override { return m_balanceAngle; }
    int GetChallengeTextId() const override { return m_challengeTextId; }
    // The pointer belongs to m_alertText and holds only until that string changes.
    const char* GetAlertText() const override { return m_alertText.c_str(); }

    // Returns a copy, so a caller that keeps it does not see a warp lock cleared afterwards and
    // has to ask again.
    WorldUpdateState GetWorldUpdateState() const override { return m_update; }
    // Changes the field that IsWaterLocked answers and logs the call as well, so a test can check
    // both the final state and the order of changes.
    void SetWaterLocked(bool locked) override
    {
        m_waterLock = locked;
        m_calls.push_back(locked ? "water lock" : "water unlock");
    }
    // Not logged; its effect shows only in m_update.
    void ClearWarpLock() override { m_update.warpLocked = false; }
    void SetMaxSpeed(float speed) override { m_calls.push_back("max speed " + Number(speed)); }
    void Respawn(const char* levelFile, const char* spawnName) override
    {
        m_calls.push_back(std::string("respawn ") + levelFile + " " + spawnName);
    }
    // The position's x and the turn angle are all that is logged: x 150 with angle 90 gives
    // "respawn at 150 90". Tests that tell positions apart must therefore differ in x. If either
    // pointer is null, the entry is "respawn in place".
    void Respawn(const btVector3* position, const btQuaternion* orientation, float turnAngle) override
    {
        m_calls.push_back(position && orientation ? "respawn at " + Number(position->x()) + " " + Number(turnAngle)
                                                  : "respawn in place");
    }
    btVector3 getRespawnPosition() const override { return m_respawnPosition; }
    btQuaternion getRespawnOrientation() const override { return btQuaternion::getIdentity(); }
    float getRespawnTurnAngle() const override { return m_respawnTurnAngle; }
    // The last two parameters are ignored. A looping "idle" with a blend of 200 logs "anim idle
    // loop 200", and without the loop "anim idle 200".
    void SetAnim(const char* name, bool loop, float blendMs, float, float) override
    {
        m_calls.push_back(std::string("anim ") + name + (loop ? " loop " : " ") + Number(blendMs));
    }
    void PlayCurAnimFromStart() override { m_calls.push_back("anim from start"); }
    void BailTrick() override { m_calls.push_back("bail"); }
    void ChallengeRespawn(bool keepState) override { m_calls.push_back("challenge respawn " + Number(keepState)); }
    void ResetChallenge() override { m_calls.push_back("reset challenge"); }
    void ResetCameraPos() override { m_calls.push_back("reset camera"); }
    void RefreshChallengeVisibility() override { m_calls.push_back("refresh challenge"); }
    void manageRailLanding(btCollisionWorld*) override { m_calls.push_back("rail landing"); }

    bool IsGrounded() const override { return m_grounded; }
    // Stays false even after BailTrick, which only logs its call.
    bool IsBailing() const override { return false; }
    // From here to ResetControlUpdate the calls go to m_steps. The pre and post steps log their
    // whole milliseconds, the action and the rays their seconds with four decimals.
    void transposeWorldTransform() override { m_steps.push_back("transpose"); }
    void UpdatePrePhysic(int ms) override { m_steps.push_back("pre " + std::to_string(ms)); }
    void updateAction(btCollisionWorld*, float dt) override { m_steps.push_back("action " + Seconds(dt)); }
    void UpdatePostPhysic(int ms) override { m_steps.push_back("post " + std::to_string(ms)); }
    void CalcGroundDistAndRot(btCollisionWorld*) override { m_steps.push_back("ground"); }
    void CastAllRays(btCollisionWorld*, float dt) override { m_steps.push_back("rays " + Seconds(dt)); }
    void UpdateSceneNode() override { m_steps.push_back("node"); }
    void ResetControlUpdate() override { m_steps.push_back("reset"); }

    // These sizes also set the valid index ranges of GlowCount, PartCount and PartFlag.
    static constexpr int kChallengeCount = 46;
    static constexpr int kGrindCount = 32;
    static constexpr int kPartFlagCount = 8;

    bool m_paused = false;
    int m_fallSounds = 0;
    Challenge* m_challenge = nullptr;
    int m_challengeNumber = -1;
    bool m_challengeEnded = false;
    std::string m_alertText;
    bool m_blocked = false;
    bool m_inChallengeDialog = false;
    // Borrowed, like the challenge and the board node: the fake never deletes them, and null is
    // the starting value.
    engine::scene::ISceneNode* m_node = nullptr;
    bool m_pipeSwitch = false;
    int m_glowCounts[kChallengeCount] = {};
    int m_partCounts[kGrindCount] = {};
    bool m_grounded = false;
    std::vector<std::string> m_steps;
    testsupport::TestTarget m_target;
    int m_settlings = 0;
    engine::core::vector3df m_shadowPosition;
    engine::core::vector3df m_shadowOrientation;
    engine::core::vector3df m_arrowOrientation;
    engine::scene::ISceneNode* m_boardNode = nullptr;
    bool m_refreshAll = false;
    bool m_helicopter = false;
    uint8_t m_partFlags[kPartFlagCount] = {};
    bool m_unlocked = false;
    float m_halfHeight = 80.0f;
    // A box centred on the origin, 100 wide in x and y and 110 in z.
    engine::core::aabbox3df m_boardBox{ -50.0f, -50.0f, -55.0f, 50.0f, 50.0f, 55.0f };
    // Set explicitly because Bullet's default constructor leaves the components uninitialised; the
    // respawn position and the transform are given values for the same reason.
    btVector3 m_velocity{ 0.0f, 0.0f, 0.0f };
    bool m_goofy = false;
    bool m_onGrind = false;
    bool m_grindContact = false;
    SkaterRail m_rail;
    int m_dialogPreparations = 0;
    float m_animTotalTime = 0.0f;
    bool m_waterLock = false;
    int m_respawnClears = 0;
    btTransform m_transform = btTransform::getIdentity();
    // Returned whole by GetWorldUpdateState; of the methods here only ClearWarpLock changes it.
    WorldUpdateState m_update;
    std::vector<std::string> m_calls;
    btVector3 m_respawnPosition{ 0.0f, 0.0f, 0.0f };
    float m_respawnTurnAngle = 0.0f;
    bool m_hudFlags[HUD_FLAG_COUNT] = {};
    int m_selectedChallenge = -1;
    float m_speed = 0.0f;
    int m_bestCombo = 0;
    float m_balanceAngle = 0.0f;
    int m_challengeTextId = -1;

private:
    // Prints up to six significant digits without trailing zeros, so 1200.0 reads "1200" and 33.5
    // stays "33.5". From a million up the exponent form appears: 1234567 gives "1.23457e+06".
    static std::string Number(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(v));
        return text;
    }
    // A fixed four decimals keep the expected texts short and stable: a thirtieth of a second
    // reads "0.0333", a sixtieth "0.0167".
    static std::string Seconds(float s)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", s);
        return text;
    }
    // Takes the array by reference so that N is deduced from its declaration and the check follows
    // the array's real size. For the 32 part counters, index 31 gives the last one, while 32 and
    // -1 give null.
    template <int N>
    static int* Counter(int (&counters)[N], int i)
    {
        return i >= 0 && i < N ? &counters[i] : nullptr;
    }
};
