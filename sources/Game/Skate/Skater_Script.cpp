// The skater's script table and the functions that need nothing beyond
// the skater's own members.

#include "Game/Skate/Skater.h"

#include "Data/Settings/SkaterResource.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/World/World.h"

// Connects the names that scripts call to the skater's member functions, and defines the handlers
// that mostly just read or set a member. A call enters through FunctionCall, which hands this
// table, the call and its id to the shared dispatcher and falls back to the base class when no
// handler takes it. Handlers read their arguments by name from the call, with a default beside
// each, and give their answers back through PushBool, PushNumber or PushString. The array's size
// is fixed by kFunctionCount, so one row too many does not compile, while a missing row leaves an
// empty entry at the end; change the count together with the rows.
const ScriptFunctionEntry<Skater> Skater::s_functions[kFunctionCount] = {
    { "Skaterdummy_fn", &Skater::script_Skaterdummy_fn },
    { "PlayAnim", &Skater::script_PlayAnim },
    { "IsAnimOver", &Skater::script_IsAnimOver },
    { "PlayAnimStatic", &Skater::script_PlayAnimStatic },
    { "Jump", &Skater::script_Jump },
    { "ResetCharge", &Skater::script_ResetCharge },
    { "IsLanded", &Skater::script_IsLanded },
    { "IsFalling", &Skater::script_IsFalling },
    { "IsIdle", &Skater::script_IsIdle },
    { "IsClimbing", &Skater::script_IsClimbing },
    { "IsOnGrass", &Skater::script_IsOnGrass },
    { "setJumpMaxHeight", &Skater::script_setJumpMaxHeight },
    { "getHeightFromFloor", &Skater::script_getHeightFromFloor },
    { "getJumpPeakHeight", &Skater::script_getJumpPeakHeight },
    { "SetMaxSpeed", &Skater::script_SetMaxSpeed },
    { "GetMaxSpeed", &Skater::script_GetMaxSpeed },
    { "ChangeGoofiness", &Skater::script_ChangeGoofiness },
    { "PrepareChangeGoofiness", &Skater::script_PrepareChangeGoofiness },
    { "ChangeFacing", &Skater::script_ChangeFacing },
    { "PowerSlideControl", &Skater::script_PowerSlideControl },
    { "IsStopped", &Skater::script_IsStopped },
    { "IsBreaking", &Skater::script_IsBreaking },
    { "SetAccelerationEffect", &Skater::script_SetAccelerationEffect },
    { "IsGoofy", &Skater::script_IsGoofy },
    { "GetPlayerSpeed", &Skater::script_GetPlayerSpeed },
    { "Skate", &Skater::script_Skate },
    { "SetCharge", &Skater::script_SetCharge },
    { "UnsetCharge", &Skater::script_UnsetCharge },
    { "AddCompletedTrick", &Skater::script_AddCompletedTrick },
    { "StopTimedTrick", &Skater::script_StopTimedTrick },
    { "BailTrick", &Skater::script_BailTrick },
    { "ClearCompletedTrick", &Skater::script_ClearCompletedTrick },
    { "PauseTimedTrick", &Skater::script_PauseTimedTrick },
    { "ResumeTimedTrick", &Skater::script_ResumeTimedTrick },
    { "GetAnimTotalTime", &Skater::script_GetAnimTotalTime },
    { "GetAnimCurrentTime", &Skater::script_GetAnimCurrentTime },
    { "IsOnRamp", &Skater::script_IsOnRamp },
    { "IsOnQPRamp", &Skater::script_IsOnQPRamp },
    { "IsOnVert", &Skater::script_IsOnVert },
    { "IsOnSidewalk", &Skater::script_IsOnSidewalk },
    { "GetZMovement", &Skater::script_GetZMovement },
    { "IsInSharpTurnRight", &Skater::script_IsInSharpTurnRight },
    { "IsInSharpTurnLeft", &Skater::script_IsInSharpTurnLeft },
    { "SetManual", &Skater::script_SetManual },
    { "UnsetManual", &Skater::script_UnsetManual },
    { "IsOnGrind", &Skater::script_IsOnGrind },
    { "IsManual", &Skater::script_IsManual },
    { "IsAirTurning", &Skater::script_IsAirTurning },
    { "GetTrickScale", &Skater::script_GetTrickScale },
    { "ShowDialog", &Skater::script_ShowDialog },
    { "ShowDialogStr", &Skater::script_ShowDialogStr },
    { "StopDialog", &Skater::script_StopDialog },
    { "StartChallenge", &Skater::script_StartChallenge },
    { "SetChallengeArea", &Skater::script_SetChallengeArea },
    { "ChallengeSucceeded", &Skater::script_ChallengeSucceeded },
    { "StopChallenge", &Skater::script_StopChallenge },
    { "GetChallengeId", &Skater::script_GetChallengeId },
    { "ShowChallenge", &Skater::script_ShowChallenge },
    { "ShowChallengeDescription", &Skater::script_ShowChallengeDescription },
    { "ResetChallenge", &Skater::script_ResetChallenge },
    { "GetSelectedChallengeId", &Skater::script_GetSelectedChallengeId },
    { "AddChallengeField", &Skater::script_AddChallengeField },
    { "GetNPCChallengeId", &Skater::script_GetNPCChallengeId },
    { "AddChallengeTitle", &Skater::script_AddChallengeTitle },
    { "IsInChallenge", &Skater::script_IsInChallenge },
    { "IsInChallengeDialog", &Skater::script_IsInChallengeDialog },
    { "GotoChallengeNextPage", &Skater::script_GotoChallengeNextPage },
    { "GotoChallengePrevPage", &Skater::script_GotoChallengePrevPage },
    { "HasChallengeNextPage", &Skater::script_HasChallengeNextPage },
    { "HasChallengePrevPage", &Skater::script_HasChallengePrevPage },
    { "SetUnlockable", &Skater::script_SetUnlockable },
    { "ShowUnlockedItem", &Skater::script_ShowUnlockedItem },
    { "HideUnlockedItem", &Skater::script_HideUnlockedItem },
    { "HasUnlockedItem", &Skater::script_HasUnlockedItem },
    { "UnlockItems", &Skater::script_UnlockItems },
    { "SaveSkaterConfiguration", &Skater::script_SaveSkaterConfiguration },
    { "ResetPlayer", &Skater::script_ResetPlayer },
    { "GetCharacter", &Skater::script_GetCharacter },
    { "GetCharacterName", &Skater::script_GetCharacterName },
    { "GetInAirTurnAngle", &Skater::script_GetInAirTurnAngle },
    { "DoNotPush", &Skater::script_DoNotPush },
    { "GetSurface", &Skater::script_GetSurface },
    { "GetGrindType", &Skater::script_GetGrindType },
    { "GetLipType", &Skater::script_GetLipType },
    { "IsFS", &Skater::script_IsFS },
    { "GetPrepareJumpAnim", &Skater::script_GetPrepareJumpAnim },
    { "IsWallRide", &Skater::script_IsWallRide },
    { "IsInTutorial", &Skater::script_IsInTutorial },
    { "IsOnBelt", &Skater::script_IsOnBelt },
    { "ChallengeRespawn", &Skater::script_ChallengeRespawn },
    { "SetIsInChallenge", &Skater::script_SetIsInChallenge },
    { "ResetIsInChallenge", &Skater::script_ResetIsInChallenge },
    { "GetIsInChallenge", &Skater::script_GetIsInChallenge },
    { "WallCollisionEndSpeedChange", &Skater::script_WallCollisionEndSpeedChange },
    { "NeedAccelerateAfterCollision", &Skater::script_NeedAccelerateAfterCollision },
    { "CanStop", &Skater::script_CanStop },
    { "IsManualBail", &Skater::script_IsManualBail },
    { "InitChallengeEndPosition", &Skater::script_InitChallengeEndPosition },
    { "ForcePowerSlide", &Skater::script_ForcePowerSlide },
    { "CanJump", &Skater::script_CanJump },
    { "OnGround", &Skater::script_OnGround },
};

void Skater::FunctionCall(const CallFunc& call, int id)
{
    // A false result means the id was not handled from the skater's table, so the call goes on to
    // the base class. The qualified name matters: a plain FunctionCall here would call this method
    // again without end.
    if (!DispatchScriptFunction(*this, s_functions, m_firstFunctionId, call, id))
        SkateScriptWrapper::FunctionCall(call, id);
}

// Does nothing and pushes no result, yet its row keeps the name callable from scripts.
void Skater::script_Skaterdummy_fn(const CallFunc&) { }

void Skater::script_ResetCharge(const CallFunc&)
{
    ResetChargeDelay();
}

// Shared by the script handler above and by C++ callers; without a chase camera there is no delay
// to reset and the call does nothing.
void Skater::ResetChargeDelay()
{
    if (m_chaseCamera)
        m_chaseCamera->ResetChargeEffectDelayTime();
}

void Skater::script_IsIdle(const CallFunc&)
{
    // Looks at vertical speed alone, so a skater rolling fast on the flat still counts as idle: a
    // velocity of (300, 0, 0.5) gives true. Both bounds are exclusive, so exactly 1 or -1 gives
    // false.
    PushBool(m_velocity.z() > -1.0f && m_velocity.z() < 1.0f);
}

void Skater::script_IsStopped(const CallFunc&)
{
    // Both comparisons are exact. A skater standing still with a target speed already set is not
    // stopped, nor is one whose target is zero while a trace of velocity remains.
    PushBool(m_targetSpeed == 0.0f && m_velocity.length() == 0.0f);
}

void Skater::script_SetAccelerationEffect(const CallFunc& call)
{
    // Read as the automats pass them; the effect is gone from the game.
    call.GetNumber("speed", 2.0f);
    call.GetNumber("time", 5.0f);
}

void Skater::script_GetPlayerSpeed(const CallFunc&)
{
    // Reports the m_speed member, not the length of m_velocity that the two handlers around this
    // one's neighbours measure.
    PushNumber(m_speed);
}

void Skater::script_GetZMovement(const CallFunc&)
{
    // The result is the vertical share of the movement in whole percent, -100 to 100, whatever the
    // speed.
    const float length = m_velocity.length();
    // At rest the length is zero; the test avoids a division by zero and reports 0, the same as
    // level movement.
    const float z = length > 0.0f ? m_velocity.z() / length : 0.0f;
    // The inner cast drops the fraction toward zero. A velocity of (3, 0, 4) has length 5 and
    // gives 80; (2, 0, -1) gives -44.7, pushed as -44. Slopes under one percent therefore read as
    // 0.
    PushNumber(static_cast<float>(static_cast<int>(z * 100.0f)));
}

void Skater::script_IsInSharpTurnRight(const CallFunc&)
{
    // Needs both the lean past 45 and control slot 3 held true, so a lean that lingers after the
    // control drops no longer counts. Exactly 45 is not sharp.
    PushBool(m_turnLean > 45.0f && m_controlUpdate[3]);
}

void Skater::script_IsInSharpTurnLeft(const CallFunc&)
{
    // Mirror of the right turn: the lean is negative to the left, and slot 2 takes the place of
    // slot 3.
    PushBool(m_turnLean < -45.0f && m_controlUpdate[2]);
}

void Skater::script_GetCharacter(const CallFunc&)
{
    PushNumber(static_cast<float>(World::GetInstance().m_characterIndex));
}

void Skater::script_GetCharacterName(const CallFunc&)
{
    // When no resource is found for the character index, nothing is pushed, so a script cannot
    // count on a string coming back.
    if (const SkaterResource* resource = GetSkaterResource(World::GetInstance().m_characterIndex))
        PushString(resource->m_name);
}

void Skater::script_DoNotPush(const CallFunc&)
{
    PushBool(m_doNotPush);
}

void Skater::script_WallCollisionEndSpeedChange(const CallFunc&)
{
    // Clears the flag that NeedAccelerateAfterCollision reports, so a script that needs its value
    // must ask before making this call.
    m_needAccelerateAfterCollision = false;
}

void Skater::script_NeedAccelerateAfterCollision(const CallFunc&)
{
    PushBool(m_needAccelerateAfterCollision);
}

void Skater::script_CanStop(const CallFunc&)
{
    // At a speed of 10 or less stopping is allowed whatever the flag says; above that, m_canStop
    // decides. The limit is inclusive: 10 passes, 10.5 needs the flag.
    PushBool(m_canStop || m_speed <= 10.0f);
}

void Skater::script_ForcePowerSlide(const CallFunc& call)
{
    // Only a "force" of exactly 1 switches the flag on. Any other number, or a call without the
    // argument, which falls back to 0, switches it off, so the same function serves for both.
    m_forcePowerSlide = call.GetNumber("force", 0.0f) == 1.0f;
}
