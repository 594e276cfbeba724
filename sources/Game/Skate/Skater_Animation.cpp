// Animation requests and their gates, the end-of-clip queue, the static
// clip, stance and facing, the phone prop and the board's parts.

#include "Game/Skate/Skater.h"

#include "Data/Settings/SkaterConfiguration.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skateboard.h"
#include "Game/Skate/StanceNodes.h"
#include "Game/World/AnimationClipQueries.h"
#include "Game/World/World.h"
#include "Utils/BoundedFormat.h"
#include "collada/CSceneNodeAnimatorSet.h"
#include "scene/ISceneNode.h"

#include <strings.h>

#include <cstring>

namespace {

bool Contains(const char* name, const char* part)
{
    return std::strstr(name, part) != nullptr;
}

// `loop` is written even when the answer is false, and the comparison ignores case. Of the three
// clips only "cell_idle" loops; the other two lead into and out of it.
bool IsPhonePropClip(const char* name, bool& loop)
{
    loop = strcasecmp(name, "cell_idle") == 0;
    return loop || strcasecmp(name, "cell_standing_idle_grab_skate_to_cell_idle") == 0 ||
        strcasecmp(name, "cell_idle_drop_skate_to_idle_ground") == 0;
}

// `in` with "_left" and "_right" swapped, cut to the buffer.
void SwapSides(char (&out)[Skater::kFormatSize], const char* in)
{
    size_t length = 0;
    // One byte stays reserved for the terminator, here and in the inner loop, so a name that grows
    // from "_left" to "_right" is cut short and never overruns. "fall_left_side_01" becomes
    // "fall_right_side_01".
    while (*in && length + 1 < sizeof out) {
        const char* replacement = nullptr;
        size_t skip = 1;
        if (std::strncmp(in, "_left", 5) == 0)
            replacement = "_right", skip = 5;
        else if (std::strncmp(in, "_right", 6) == 0)
            replacement = "_left", skip = 6;
        if (!replacement) {
            out[length++] = *in++;
            continue;
        }
        for (const char* r = replacement; *r && length + 1 < sizeof out;)
            out[length++] = *r++;
        in += skip;
    }
    out[length] = '\0';
}

} // namespace

const char* Skater::CharacterSuffix()
{
    return World::GetInstance().m_characterIndex == 1 ? "" : "_man";
}

// The suffix goes in before the sides are swapped: for any character but index 1, "turn_left%s"
// becomes "turn_left_man", and a goofy skater gets "turn_right_man". Both buffers hold kFormatSize
// bytes, which the plain copy relies on.
void Skater::FormatAnimName(char (&out)[kFormatSize], const char* format) const
{
    const BoundedFormat::Arg suffix{ "%s", CharacterSuffix() };
    char formatted[kFormatSize];
    BoundedFormat::Format(formatted, sizeof formatted, format, &suffix, 1);
    if (m_isGoofy)
        SwapSides(out, formatted);
    else
        std::memcpy(out, formatted, sizeof out);
}

void Skater::ResetSidewalkAnim()
{
    m_sidewalkAnim = SidewalkAnim();
}

// Decides whether a request may play now. The arguments are references because a request can be
// let through as a different clip; false means it was dropped, or stored for later in
// m_pendingAnim or m_sidewalkAnim. The gates run in order, and an earlier refusal hides the later
// ones.
bool Skater::PassesGates(const char*& name, bool& loop, float& blendMs)
{
    if (s_world && s_world->IsRespawnPending() && !Contains(name, "fall"))
        return false;
    if (m_isGrindBalancing && !Contains(name, "grind") && !Contains(name, "fall") && !Contains(name, "impact"))
        return false;
    // With the board in hand, "start" clips are refused until a "skate_on_hand" clip comes
    // through, which also ends the state.
    if (m_skateOnHand) {
        if (Contains(name, "start"))
            return false;
        if (Contains(name, "skate_on_hand"))
            m_skateOnHand = false;
    }
    // While a clip is pending, a new request replaces it instead of playing, so the latest one
    // wins when the current clip ends. "skating_idle_ground_start" is stored as the plain idle
    // loop, or, when braking, leaves the pending clip as it was.
    if (m_pendingAnimSet && !m_isOnGrind && !Contains(name, "fall") && !m_isManual) {
        if (!m_needAccelerateAfterCollision && std::strcmp(name, "skating_idle_ground_start") == 0) {
            if (!m_isBraking) {
                CopyName(m_pendingAnim.name, "idle_ground__loop");
                m_pendingAnim.loop = true;
            }
        } else {
            CopyName(m_pendingAnim.name, name);
            m_pendingAnim.loop = loop;
        }
        return false;
    }
    // During a sidewalk clip, a repeat of the current clip or an impact ends the sidewalk state
    // and plays. A powerslide switch or braking clip is only remembered by name, and names not
    // listed here pass with the state kept.
    if (m_sidewalkAnim.tag >= 0 && !Contains(name, "manual")) {
        if (Contains(name, "idle_ground_skate_speed") || Contains(name, "idle_ground_bent"))
            return false;
        if (std::strcmp(name, m_currentAnimName) == 0) {
            ResetSidewalkAnim();
        } else if (std::strcmp(name, "powerslide_switch") == 0) {
            CopyName(m_sidewalkAnim.name, name);
            return false;
        } else if (Contains(name, "impact_")) {
            ResetSidewalkAnim();
        } else if (Contains(name, "braking")) {
            CopyName(m_sidewalkAnim.name, name);
            return false;
        }
    }
    if (m_unstableShown && (Contains(name, "idle_to_ollie_idle") || Contains(name, "ollie_jump_up_idle"))) {
        name = "ollie_jump_up_instable_idle";
        loop = true;
        blendMs = 500.0f;
    }
    return true;
}

// Starts a clip on skater and board together. A refused request returns before any playing state
// is touched, so the running clip and m_animPlaying stay as they were.
void Skater::SetAnim(const char* name, bool loop, float blendMs, float speed, float scale)
{
    if (!name)
        name = "";
    if (!PassesGates(name, loop, blendMs))
        return;
    const int blend = static_cast<int>(blendMs);
    m_animTimeScale = static_cast<int>(scale);
    // Set before the clip lookup, because the callback used for a missing clip has to be able to
    // clear it again.
    m_animPlaying = 1;
    if (!m_currentAnimSet || AnimationClipQueries::Find(m_currentAnimSet, name, m_missingClip) < 0) {
        // Nothing will end: the request ends now, so the automats go on.
        AnimationTransitionCallback(nullptr, static_cast<AnimatedWorldObject*>(this));
        return;
    }
    AnimatedWorldObject::SetAnim(name, loop, blend, speed);
    // The board runs at speed times scale, and loops when scale exceeds speed even if the skater's
    // clip does not: speed 1 and scale 2 give a looping board clip at speed 2.
    m_skateboard->SetAnim(name, loop || scale > speed, blend, speed * scale);
    bool propLoops = false;
    // Only the phone's clips hold it: a clip that cuts one short (a
    // respawn's, a teleport's) puts it away too.
    if (IsPhonePropClip(name, propLoops))
        ShowPhoneProp(name, propLoops, speed);
    else
        m_cinematicObject->GetSceneNode()->setVisible(false);
}

void Skater::ShowPhoneProp(const char* name, bool loop, float speed)
{
    m_cinematicObject->GetSceneNode()->setVisible(true);
    m_cinematicObject->SetAnim(name, loop, 0, speed);
}

// Runs when a clip ends, and directly from SetAnim when a clip is missing. Queued clips go first,
// one per call; only with an empty queue does the pending clip get its turn.
void Skater::AnimationTransitionCallback(engine::scene::ITimelineController*, void* object)
{
    // The void pointer must have been made from an AnimatedWorldObject pointer, as SetAnim does,
    // since a cast through void does not adjust between base and derived class.
    Skater& skater = *static_cast<Skater*>(static_cast<AnimatedWorldObject*>(object));
    if (!skater.m_animQueue.empty()) {
        // Copied, because the erase destroys the entry before its name is used.
        const AnimQ next = skater.m_animQueue.front();
        skater.m_animQueue.erase(skater.m_animQueue.begin());
        skater.SetAnim(next.name, false, next.blend, next.speed, 1.0f);
        return;
    }
    skater.m_animPlaying = 0;
    if (skater.m_pendingAnimSet) {
        // Cleared before SetAnim, or the gate there would store the clip as pending again instead
        // of playing it. During a wall ride the pending clip is dropped.
        skater.m_pendingAnimSet = false;
        if (!skater.m_isWallRiding) {
            const AnimQ pending = skater.m_pendingAnim;
            skater.SetAnim(pending.name, pending.loop, 200.0f, 1.0f, 1.0f);
        }
    }
    if (strcasecmp(skater.GetCurrentAnimName(), "cell_idle_drop_skate_to_idle_ground") == 0)
        skater.m_cinematicObject->GetSceneNode()->setVisible(false);
}

void Skater::SetAnimationCallback(engine::collada::CSceneNodeAnimatorSet* set, bool loop)
{
    InstallCallback(set, loop, AnimationTransitionCallback);
}

void Skater::PlayCurAnimFromStart()
{
    AnimatedWorldObject::PlayCurAnimFromStart();
    m_skateboard->PlayCurAnimFromStart();
    // The fall sound belongs to this restart, so a fall clip started by SetAnim alone stays silent
    // here.
    if (Contains(GetCurrentAnimName(), "fall"))
        playFallSound();
}

void Skater::SetStaticAnim(const char* name)
{
    // A static clip is not stored for later: while another clip is pending the request is simply
    // lost.
    if (m_pendingAnimSet)
        return;
    AnimatedWorldObject::SetStaticAnim(name);
    m_skateboard->SetStaticAnim(name);
}

void Skater::PlayStaticAnimFromStart()
{
    AnimatedWorldObject::PlayStaticAnimFromStart();
    m_skateboard->PlayStaticAnimFromStart();
}

void Skater::ClearTrickSequence()
{
    m_animQueue.clear();
}

void Skater::ChangeGoofiness()
{
    // The flag flips even if the nodes are not there yet; only the mirroring of skater and phone
    // prop depends on them.
    m_isGoofy = !m_isGoofy;
    if (m_skaterNode && m_skaterGoofyNode && m_rootNode) {
        StanceNodes::Apply(m_skaterNode, m_skaterGoofyNode, m_rootNode, m_isGoofy);
        m_cinematicObject->GetSceneNode()->setScale(
            engine::core::vector3df(StanceNodes::MirrorX(m_isGoofy), 1.0f, 1.0f));
    }
    m_skateboard->ChangeGoofiness();
    if (!m_isInChallenge || !m_currentChallenge || m_currentChallenge->GetKind() != Challenge::KIND_TUTORIAL)
        return;
    auto& tutorial = static_cast<TutorialChallenge&>(*m_currentChallenge);
    // Rows count from 1. Those still to be done are described again, as their text depends on the
    // stance.
    for (int row = 1; row <= 5 && row <= tutorial.GetTrickRowCount(); ++row) {
        if (!tutorial.GetTrickCompleted(row))
            tutorial.ShowDescription(row, m_isGoofy);
    }
}

// Only the pending stance toggles here, so two calls cancel out; m_isGoofy waits for
// ChangeGoofiness.
void Skater::PrepareChangeGoofiness()
{
    m_pendingGoofy = !m_pendingGoofy;
    if (m_chaseCamera)
        m_chaseCamera->m_goofyShift = 0.1f;
}

// A half turn also swaps the stance, so both change together, on the skater and on the board.
void Skater::ChangeFacing()
{
    ChangeGoofiness();
    m_facingAngle = StanceNodes::TurnHalf(m_facingAngle);
    StanceNodes::Face(m_skaterNode, m_skaterGoofyNode, m_rootNode, m_facingAngle);
    m_skateboard->ChangeFacing();
}

void Skater::AssembleSkateboard()
{
    SkaterConfiguration record;
    LoadOrSaveConfiguration(record);
    TakeSavedSelection();
    m_skateboard->FreeTexture();
    DressBoard();
}

// Script functions ----------------------------------------------------------

void Skater::PlayAnimFromScript(const CallFunc& call, bool isStatic)
{
    const char* name = call.GetString("name", 0, nullptr);
    m_staticAnimActive = call.GetNumber("animWeight", 0.0f) == 1.0f;
    char formatted[kFormatSize];
    if (isStatic) {
        if (!name) {
            StopStaticAnim();
            return;
        }
        FormatAnimName(formatted, name);
        SetStaticAnim(formatted);
        return;
    }
    const char* blendAnim = call.GetString("blendAnim", nullptr);
    const bool loop = call.GetNumber("loop", 0.0f) != 0.0f;
    const float blend = call.GetNumber("blend", 500.0f);
    const float scale = call.GetNumber("scale", 1.0f);
    const float scaleBoard = call.GetNumber("scaleboard", 1.0f);
    if (!name)
        return;
    FormatAnimName(formatted, name);
    // While m_checkLanding is set no clip starts, but the rail exit side is still chosen and the
    // queue still emptied below.
    if (!m_checkLanding) {
        SetAnim(formatted, loop, blend, scale, scaleBoard);
        if (blendAnim) {
            SetStaticAnim(blendAnim);
        } else {
            m_staticAnimActive = false;
            StopStaticAnim();
        }
    }
    // A jump prepared on a grind picks the exit side from the controls held: entry 3 gives 1,
    // entry 2 gives -1, and entry 3 wins if both are set. With neither, the earlier side stays.
    if (m_grindType != -1 && Contains(name, "jump_prepare")) {
        if (m_controlUpdate[3])
            m_railExitSide = 1;
        else if (m_controlUpdate[2])
            m_railExitSide = -1;
    }
    // Clips left from an earlier sequence must not follow the one the script just asked for.
    ClearTrickSequence();
}

void Skater::script_PlayAnim(const CallFunc& call)
{
    PlayAnimFromScript(call, false);
}

void Skater::script_PlayAnimStatic(const CallFunc& call)
{
    PlayAnimFromScript(call, true);
}

void Skater::script_IsAnimOver(const CallFunc&)
{
    // Stays false between queued clips, since the flag drops only once the queue is empty. A
    // missing clip with nothing queued or pending reads as over at once.
    PushBool(m_animPlaying == 0);
}

void Skater::script_GetAnimTotalTime(const CallFunc&)
{
    PushNumber(GetAnimTotalTime() * static_cast<float>(m_animTimeScale));
}

void Skater::script_GetAnimCurrentTime(const CallFunc&)
{
    PushNumber(GetAnimCurrentTime());
}

void Skater::script_ChangeGoofiness(const CallFunc&)
{
    ChangeGoofiness();
}

void Skater::script_PrepareChangeGoofiness(const CallFunc&)
{
    PrepareChangeGoofiness();
}

void Skater::script_ChangeFacing(const CallFunc&)
{
    ChangeFacing();
}

void Skater::script_IsGoofy(const CallFunc&)
{
    PushBool(m_isGoofy);
}
