// The career's supervision, once per fixed step: the judged challenge and
// its out-of-area countdown, the end of a challenge, and what starts
// between challenges (outro, unlock banner, results, NPC meeting, intro).

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Menus/InGameMenu.h"
#include "Game/NPC/NPCFX.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/World.h"
#include "Game/World/ZoneInformation.h"
#include "Text/StringMgr.h"
#include "Utils/BoundedFormat.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

// The leave-the-area countdown: its idle mark and its length; the lost
// alert's time on screen.
constexpr float kCountdownIdle = -10.0f; // s
constexpr float kCountdownSeconds = 10.0f; // s
constexpr float kLostAlertSeconds = 2.0f; // s
constexpr int kAlertText = 25, kLostText = 26;
constexpr int kFlyingChallenge = 6;
constexpr int kTutorialArea = 1;
// The end of a challenge waits for the skater to be this slow.
constexpr float kEndSpeed = 0.3f; // units/step of horizontal walk
// More completed challenges than this earn the trophy.
constexpr int kTrophyChallengeCount = 35;
constexpr int kAllChallengesTrophy = 13;
// Last id counted towards the trophy, which includes the tutorials.
constexpr int kLastJudgedChallenge = 45;

// The challenges each NPC offers, sets 1 to 17.
const std::initializer_list<int> kNpcSets[] = {
    { 1, 2, 3 },    { 4 },          { 5, 6, 8 },    { 7 },      { 9, 10, 11 }, { 12 },
    { 25, 26, 27 }, { 28 },         { 17, 18, 20 }, { 19 },     { 22, 24 },    { 21, 23 },
    { 29, 30, 31 }, { 32, 34, 35 }, { 36, 38, 39 }, { 37, 40 }, { 33 },
};

} // namespace

// Sets are numbered from 1, so set 3 reads entry 2 and needs challenges 5, 6 and 8. A number
// outside the table counts as not done, which covers an m_npcChallengeId that names no set.
bool Skater::NpcSetDone(int set) const
{
    if (set < 1 || set > static_cast<int>(std::size(kNpcSets)))
        return false;
    const std::initializer_list<int>& ids = kNpcSets[set - 1];
    return std::all_of(ids.begin(), ids.end(), [this](int id) { return m_unlockFlags[id]; });
}

bool Skater::AllNpcSetsDone() const
{
    for (int set = 1; set <= static_cast<int>(std::size(kNpcSets)); ++set) {
        if (!NpcSetDone(set))
            return false;
    }
    return true;
}

void Skater::updateChallenge(ZoneInformation* zone, float dt)
{
    if (World::GetInstance().m_gameMode != World::MODE_CAREER)
        return;
    if (!m_currentChallenge) {
        Raise(EvHideTimer());
        if (m_inTutorial && m_challengeId < 1 && m_tutorialBoxText < 0)
            m_tutorialPrompt = true;
    }
    // The whole supervision rests during this respawn, including the alert's timer below.
    if (s_world && s_world->IsRespawningAtStart())
        return;
    // Runs before the judging so that an area taken over here already matches m_challengeArea when
    // JudgeRunningChallenge compares them; afterwards, the crossing would start the countdown.
    FollowFlyingArea();
    if (m_inTutorial && !SuperviseTutorial())
        return;
    // A paused judge counts as between challenges. A challenge without a judge still counts as
    // judged, so its area is watched.
    const bool judged = m_isInChallenge && !(m_currentChallenge && m_currentChallenge->m_paused);
    if (!judged)
        SuperviseBetweenChallenges(zone);
    else if (m_currentChallenge && m_currentChallenge->IsCompleted())
        EndCompletedChallenge();
    else if (!JudgeRunningChallenge(zone, dt))
        return;
    m_alertTime -= dt;
    // True in the single step where the timer crosses zero. With 0.02 s left and a step of 0.03 it
    // falls to -0.01, and adding the step back gives 0.02, so the alert is hidden; in the next
    // step the sum is already negative.
    if (m_alertTime <= 0.0f && m_alertTime + dt > 0.0f)
        Raise(EvHideAlert());
}

void Skater::FollowFlyingArea()
{
    if (m_challengeId != kFlyingChallenge || !s_world)
        return;
    const int area = s_world->GetCurrentArea();
    // A flying position of practically zero length means the area has none to offer. The challenge
    // then keeps its old area, and the countdown applies.
    if (area == m_challengeArea || s_world->getFlyingPositions(area).getLengthSQ() <= 1e-12f)
        return;
    m_challengeArea = area;
    s_world->ResetFlyingPoint(area);
}

// Between challenges ------------------------------------------------------------

void Skater::SuperviseBetweenChallenges(ZoneInformation* zone)
{
    // Reached with a countdown still running when the judge is paused. The alert is hidden but the
    // remaining time is kept.
    if (m_challengeCountdown > 0.0f)
        Raise(EvHideAlert());
    if (m_isInChallengeDialog)
        return;
    const bool noBanner = !m_unlockBannerShown;
    // The judge outlives m_isInChallenge until deinitChallenge deletes it, so testing the pointer
    // holds the outro back until the finished challenge is torn down. The returns below give the
    // outro priority over the unlock banner, and both over the results.
    if (!m_currentChallenge && noBanner && !m_outroPlayed && AllNpcSetsDone()) {
        PlayOutro();
        return;
    }
    const bool unlockPending = FirstUnlockedEntry() != m_unlockedItems.end();
    // Once the outro has played, the banner also waits for the dialog HUD to close.
    if (unlockPending && !m_outroShown && !m_currentChallenge && noBanner && (!m_outroPlayed || !m_dialogHudOpen) &&
        !m_isPaused) {
        RunAutomat("UnlockedItem.graphml");
        return;
    }
    if (m_resultsPending && WorldAllowsInput()) {
        if (s_world)
            s_world->RunWorldAutomat("PlayerChallengeResult.graphml");
        m_resultsPending = false;
        m_skateOnHand = true;
        return;
    }
    MeetNpc(zone);
    StartIntro();
}

bool Skater::WorldAllowsInput() const
{
    return s_world && s_world->AllowsInput() && !m_isPaused;
}

void Skater::MeetNpc(ZoneInformation* zone)
{
    NPCFX* npc = s_world ? s_world->GetCurrentNPC() : nullptr;
    const bool reported = zone && zone->npcZone && npc;
    // Losing the NPC's report, opening the offer or having met the NPC re-arms the latch, so a
    // later approach can be considered afresh.
    if (!reported || m_isInChallengeDialog || m_npcMet) {
        m_npcLatch = false;
        return;
    }
    if (m_inTutorial || m_npcLatch || s_world->IsTalking())
        return;
    const bool steady = IsGrounded() && !m_isOnGrind && !m_isManual && !m_isGrindBalancing && !m_isLipBalancing;
    if (!steady || m_dialogHudOpen || m_unlockBannerShown || m_isPaused)
        return;
    // Set before the speed test, so that test is made once per approach. A skater at rest in this
    // step is not met until the latch has been cleared again.
    m_npcLatch = true;
    if (m_speed <= 0.0f)
        return;
    ClearTrickSequence();
    // Kept for the end of the challenge, where EndCompletedChallenge uses it as the set number for
    // the NPC's icon.
    m_npcChallengeId = zone->challengeId;
    s_world->SetTalkingNPC(npc);
    npc->SetAnim("npc_fx_disapare", false, 200, 1.0f);
    RunAutomat("PlayerChallengeSlowDown.graphml");
    m_speed = 0.0f;
    Raise(EvHideScore());
    m_npcMet = true;
}

void Skater::StartIntro()
{
    // The played flag is set before the configuration is saved. m_tutorialStarted here merely arms
    // the tutorial, which endChallengeDialog then starts; the other branch starts it directly when
    // the intro is already marked as played.
    if (!m_introPlayed) {
        RunAutomat("Intro.graphml");
        m_introPlayed = true;
        SaveSkaterConfiguration();
        m_tutorialStarted = true;
        if (InGameMenu::s_inGameMenu)
            InGameMenu::s_inGameMenu->PreloadIntroGlyphs();
    } else if (!m_tutorialSaved && !m_tutorialStarted) {
        m_tutorialStarted = true;
        StartTutorial();
    }
}

// A running challenge -------------------------------------------------------------

bool Skater::JudgeRunningChallenge(ZoneInformation* zone, float dt)
{
    if (m_currentChallenge) {
        m_currentChallenge->m_zone = zone;
        m_currentChallenge->Update();
    }
    const int area = s_world ? s_world->GetCurrentArea() : -1;
    // Outside the tutorial a wrong area leads to the countdown, and its result decides whether the
    // step goes on. The judge has already been updated by then, so it keeps judging while the time
    // runs.
    if (!m_inTutorial && area != m_challengeArea)
        return RunCountdown(dt);
    // In the tutorial there is no countdown: leaving area 1 or entering the tutorial box raises a
    // request instead. It is not repeated while the prompt is showing.
    if (m_inTutorial && !m_leaveTutorialPrompt && (area != kTutorialArea || InTutorialBox())) {
        m_leaveTutorialRequest = true;
        return false;
    }
    // Back in the right area, the countdown returns to its idle mark, so the next exit gets the
    // full ten seconds.
    if (m_challengeCountdown > 0.0f) {
        m_challengeCountdown = kCountdownIdle;
        Raise(EvHideAlert());
    }
    return true;
}

bool Skater::InTutorialBox() const
{
    return s_world && s_world->IsInTutorialBox(m_position);
}

bool Skater::RunCountdown(float dt)
{
    // The idle mark is the signal to begin. The step is subtracted at once, so a step of 0.03
    // leaves 9.97.
    if (m_challengeCountdown <= kCountdownIdle)
        m_challengeCountdown = kCountdownSeconds;
    m_challengeCountdown -= dt;
    if (m_challengeCountdown > 0.0f) {
        // Truncating and adding one shows the second in progress: 9.97 reads 10 and 0.4 reads 1,
        // so 0 does not appear while time remains.
        SetAlertText(kAlertText, static_cast<int>(m_challengeCountdown) + 1);
        Raise(EvUpdateAlert());
        Raise(EvShowAlert());
        return true;
    }
    Raise(EvShowScore());
    SetAlertText(kLostText, 0);
    Raise(EvUpdateAlert());
    Raise(EvShowAlert());
    deinitChallenge();
    // Needed after deinitChallenge, which leaves this flag set when there was no judge; the
    // countdown would otherwise begin again in the next step.
    m_isInChallenge = false;
    m_challengeCountdown = kCountdownIdle;
    m_alertTime = kLostAlertSeconds;
    Raise(EvHideObjectives());
    Raise(EvHideChallengeTrickList());
    Raise(EvDeinitChallengeObjective());
    AnimatedTriggerObject::StopCaravanShaking();
    m_leaveChallenge = true;
    // Ends the step early, so the lost alert's two seconds start running in the next one.
    return false;
}

void Skater::SetAlertText(int index, int seconds)
{
    StringMgr* strings = StringMgr::Get();
    const char* format = strings ? strings->GetString((0 << 16) | index) : "";
    // Sixteen characters hold the longest 32-bit number, eleven with its sign, and the terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", seconds);
    const BoundedFormat::Arg arg{ "%d", number };
    BoundedFormat::Format(m_alertText, sizeof m_alertText, format, &arg, 1);
}

// The end of a challenge ---------------------------------------------------------

void Skater::EndCompletedChallenge()
{
    m_currentChallenge->Update();
    // Squares are compared, which needs no root: a walk of (0.2, 0.2) gives 0.08, below 0.09, and
    // is slow. Vertical speed is left out.
    const bool slow = m_velocity.x() * m_velocity.x() + m_velocity.y() * m_velocity.y() < kEndSpeed * kEndSpeed;
    // Until the skater is grounded, off rails and manuals, and slow, the end is tried again in
    // each supervised step, with the judge still being updated.
    if (!IsGrounded() || m_isOnGrind || m_isManual || !(slow || m_speed <= 0.0f))
        return;
    // Makes the next step count as between challenges, so this ending runs once. The judge stays
    // alive for script_ChallengeSucceeded until deinitChallenge.
    m_isInChallenge = false;
    if (m_currentChallenge->m_succeeded && m_challengeId >= 0 && m_challengeId < kUnlockFlagCount) {
        m_unlockFlags[m_challengeId] = true;
        Application& app = Application::GetInstance();
        app.SetChallengeCompletedForTrophy(m_challengeId);
        // The range covers ids 1 to 45 and leaves out index 0. The new flag is set beforehand so
        // that it counts; the trophy comes with the 36th.
        if (std::count(m_unlockFlags + 1, m_unlockFlags + kLastJudgedChallenge + 1, true) > kTrophyChallengeCount)
            app.UnlockTrophy(kAllChallengesTrophy);
    }
    // Also depends on the flag just set: the challenge that completes a set changes the icon now.
    if (NPCFX* talking = s_world ? s_world->GetTalkingNPC() : nullptr)
        talking->SetIcon(NpcSetDone(m_npcChallengeId));
    Raise(EvDeinitChallengeObjective());
    // m_resultsPending makes SuperviseBetweenChallenges run the results once input is allowed, and
    // m_npcMet keeps MeetNpc from starting a new meeting meanwhile. Tutorials skip both.
    if (!m_inTutorial)
        m_resultsPending = m_challengeEnded = m_npcMet = true;
}
