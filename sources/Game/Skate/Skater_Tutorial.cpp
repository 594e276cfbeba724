// The tutorial: a fixed sequence of dialog and exercise boxes the skater
// walks through at the start of career mode.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EventManager/Events/EvShowDialog.h"
#include "EventManager/Events/EvShowTutorialText.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvTrickCompleted.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Skate/ISkaterWorld.h"
#include "os/Timer.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

namespace {

// The NPC image of the tutorial's dialogs.
constexpr int kTutorialImage = 9;
// The exercise of step 3 in tutBox. It is the one exercise that starts with the input locked.
constexpr int kFirstExercise = 41;
// The next box follows this long (real time) after an exercise was
// completed.
constexpr uint32_t kBoxDelayMs = 2500; // ms
// Where the tutorial's end puts the skater (world units).
constexpr float kTutorialEndX = -11400.0f, kTutorialEndY = 2290.0f, kTutorialEndZ = -48.0f;
// On these two steps SuperviseTutorial asks for a respawn instead of advancing. They are places in
// tutBox and must move with it when rows are added or removed.
constexpr int kLastDialogStep = 9, kLastExerciseStep = 8;

} // namespace

// A row whose box text and challenge are both -1 is a plain dialog. Steps 5 and 7 have box text
// but no exercise, and each is followed by an exercise with the same text, 199 and 203.
// goToFirstTutorialBox relies on such rows standing next to each other.
const Skater::TutorialBox Skater::tutBox[kTutorialSteps] = {
    { -1, -1, 184, 1, 0, 0, -1 }, { -1, -1, 185, 1, 0, 0, -1 }, { -1, -1, 316, 1, 0, 0, -1 },
    { 1, 189, 191, 1, 0, 0, 41 }, { 2, 193, 195, 1, 0, 0, 42 }, { 3, 199, 200, 2, 0, 0, -1 },
    { 4, 199, 201, 1, 0, 0, 43 }, { 5, 203, 204, 1, 0, 1, -1 }, { 6, 203, 205, 1, 0, 0, 44 },
    { -1, -1, 207, 1, 0, 0, -1 },
};

// Puts 3 in the upper 16 bits and the index in the lower ones: 184 becomes 196792. A negative
// index stays -1, which stands for no text.
int Skater::TutorialText(int index)
{
    return index < 0 ? -1 : (3 << 16) | index;
}

void Skater::StartTutorial()
{
    m_tutorialPrompt = true;
    // A step inside the table is kept, so the tutorial resumes there; one outside it starts over.
    if (m_tutorialStep < 0 || m_tutorialStep >= kTutorialSteps)
        m_tutorialStep = 0;
    OpenDialog(TutorialText(tutBox[m_tutorialStep].dialogText), kTutorialImage, nullptr);
    m_tutorialActive = m_inTutorial = true;
    if (s_world)
        s_world->ShowNPCs(false);
    m_tutorialStartTime = static_cast<int>(engine::os::Timer::getRealTime());
    Raise(EvHideMapIcon());
}

// Advancing -----------------------------------------------------------------------

void Skater::GotoNextTutorial()
{
    // m_tutorialStep is written only after the end test, so it never leaves the table here and
    // still holds the last step after EndTutorial.
    const int step = m_tutorialStep + 1;
    if (step >= kTutorialSteps) {
        EndTutorial();
        return;
    }
    m_tutorialStep = step;
    const TutorialBox& box = tutBox[step];
    m_challengeId = box.challenge;
    // Both tests are needed: step 5 has no exercise but does have box text, and belongs in the
    // box.
    if (box.challenge < 1 && box.boxText < 0) {
        ShowTutorialDialog(box);
    } else {
        if (box.challenge >= 1) {
            m_tutorialActive = false;
            // No text on the previous step means a dialog was showing, as from step 2 to step 3,
            // and it has to close before the box opens.
            if (m_tutorialBoxText < 0) {
                Raise(EvHideDialogHud());
                m_dialogHudOpen = false;
            }
        }
        ShowTutorialBox(box);
    }
    // These two come last because the show methods compare the new row with the previous one
    // through them.
    m_previousChallengeId = m_challengeId;
    m_tutorialBoxText = box.boxText;
}

void Skater::ShowTutorialDialog(const TutorialBox& box)
{
    m_tutorialActive = true;
    // The tutorial HUD is taken down only when the previous step was an exercise, as from step 8
    // to step 9.
    if (m_previousChallengeId >= 0) {
        Raise(EvHideTutorialHud());
        m_isInChallenge = false;
    }
    Raise(EvHideObjectives());
    Raise(EvHideChallengeTrickList());
    OpenDialog(TutorialText(box.dialogText), kTutorialImage, nullptr);
}

void Skater::ShowTutorialBox(const TutorialBox& box)
{
    Raise(EvHideSkipTutorial());
    // Two steps that share a text keep the HUD that is already up, so going from step 5 to step 6
    // only changes its content.
    if (box.boxText != m_tutorialBoxText)
        Raise(EvShowTutorialHud());
    if (s_world)
        s_world->StopFades();
    Raise(EvShowTutorialText(box.box, TutorialText(box.boxText), nullptr, TutorialText(box.dialogText), nullptr,
                             box.pages, box.flag1 != 0, box.flag2 != 0));
}

void Skater::goToFirstTutorialBox()
{
    m_tutorialActive = true;
    if (m_tutorialStep < 0 || m_tutorialStep >= kTutorialSteps)
        return;
    const int text = tutBox[m_tutorialStep].boxText;
    int first = m_tutorialStep;
    // Walks back over the rows with the same text. From step 6 it stops at 5, stores 4, and
    // GotoNextTutorial adds the one again and shows step 5. A dialog has no text and is simply
    // shown again.
    while (text >= 0 && first > 0 && tutBox[first - 1].boxText == text)
        --first;
    m_tutorialStep = first - 1;
    GotoNextTutorial();
}

// GotoNextTutorial comes here when the next step would lie past the table. The HUD and challenge
// are closed before the skater is moved, and the start automat runs last, from the new place.
void Skater::EndTutorial()
{
    Raise(EvHideDialogHud());
    m_dialogHudOpen = m_tutorialActive = false;
    deinitChallenge();
    m_isInChallenge = false;
    if (s_world)
        s_world->ShowNPCs(true);
    Raise(EvTrickCompleted(0));
    SaveTutorial();
    Raise(EvHideSkipTutorial());
    m_nextBoxDue = false;
    const btVector3 end(kTutorialEndX, kTutorialEndY, kTutorialEndZ);
    const btQuaternion identity = btQuaternion::getIdentity();
    Respawn(&end, &identity, m_turnAngle);
    m_inTutorial = false;
    m_npcChallengeId = 1;
    RunAutomat("PlayerStartChallenge.graphml");
}

// Leaving --------------------------------------------------------------------------

void Skater::SkipTutorial()
{
    if (HudMenu::m_hudMenu)
        HudMenu::m_hudMenu->PreloadInGameGlyphs();
    m_challengeId = -1;
    m_velocity.setZero();
    m_speed = m_targetSpeed = 0.0f;
    ResetMotionState();
    m_tutorialActive = false;
    // m_inTutorial is left alone here because the test further down still needs its old value.
    m_introPlayed = m_tutorialStarted = true;
    m_isInChallenge = false;
    if (s_world)
        s_world->ShowNPCs(true);
    SaveSkaterConfiguration();
    Raise(EvResumeGame());
    Raise(EvHideObjectives());
    Raise(EvHideChallengeTrickList());
    Raise(EvHideTutorialHud());
    if (m_dialogHudOpen) {
        Raise(EvHideDialogHud());
        m_dialogHudOpen = false;
    }
    // Stays true when this call goes on to start the tutorial, and is cleared at the end when a
    // running one is skipped.
    m_nextBoxDue = true;
    // A failure is only logged, and the steps below then work with the position the skater already
    // has.
    if (!Init(m_levelPoints, kLevelFile, kStartPoint))
        Logs::errorf("Skater: no \"%s\" in \"%s\"; the skater stays", kStartPoint, kLevelFile);
    PlaceGhost(m_position, GetAngles());
    SetSkaterToPositionToGround();
    if (s_world) {
        s_world->UpdateCollision(m_chaseCamera ? m_chaseCamera->GetCamera() : nullptr, 400.0f, true);
        s_world->UnloadWorldAutomat();
        s_world->SetCameraAnim("");
    }
    StartBaseAutomat();
    // The method serves two cases: called outside the tutorial it resets the skater and then
    // starts it; called inside, it ends it.
    if (!m_inTutorial) {
        StartTutorial();
        return;
    }
    m_inTutorial = false;
    Raise(EvHideSkipTutorial());
    SaveTutorial();
    Raise(EvShowMapIcon());
    m_nextBoxDue = false;
}

void Skater::LeaveTutorial(bool finished)
{
    // Unfinished, the skater only goes back to the spawn point and the tutorial flags stay as they
    // are. The other branch closes the tutorial and saves it. Both clear the prompt.
    if (!finished) {
        Respawn(kLevelFile, "SpawnPoint_01_Position");
        if (s_world)
            s_world->UpdateOnce();
    } else {
        Raise(EvShowScore());
        Raise(EvHideTutorialHud());
        Raise(EvHideChallengeTrickList());
        Raise(EvHideChallengeButton());
        deinitChallenge();
        m_inTutorial = m_tutorialActive = false;
        m_challengeId = -1;
        if (s_world)
            s_world->ShowNPCs(true);
        SaveTutorial();
        Raise(EvShowMapIcon());
    }
    m_leaveTutorialPrompt = false;
}

// Supervision ------------------------------------------------------------------------

bool Skater::SuperviseTutorial()
{
    // The first exercise holds up until the skater rolls.
    if (m_challengeId == kFirstExercise && m_targetSpeed > 0.0f && m_tutorialLockInput) {
        // Lets go of the key that SupervisePausedTutorial pressed when this exercise began.
        ReleasePadKeys();
        m_tutorialLockInput = false;
    }
    const uint32_t now = engine::os::Timer::getRealTime();
    // Zero means the clock is not running. It starts when the tutorial turns active while an
    // exercise is set, since GotoNextTutorial switched the flag off at the start of that exercise.
    if (m_tutorialBoxTime == 0 && m_tutorialActive && m_challengeId > 0)
        m_tutorialBoxTime = now;
    // True in the call that has just set the time, so the exercise's HUD is taken down at once and
    // not only after the delay.
    if (now == m_tutorialBoxTime) {
        Raise(EvHideObjectives());
        Raise(EvHideChallengeTrickList());
        Raise(EvHideTutorialHud());
        m_exerciseStarted = m_isInChallenge = false;
    }
    // While paused the world's own input flag counts; the pause is the
    // tutorial's box waiting for the player.
    const bool allows = WorldAllowsInputIgnoringPause();
    // The difference is unsigned and survives a wrap of the timer. With a start at 10000 it is
    // still false at 12500 and true from 12501.
    const bool boxWaited = m_tutorialBoxTime != 0 && now - m_tutorialBoxTime > kBoxDelayMs;
    const bool lastSteps = m_tutorialStep == kLastExerciseStep || m_tutorialStep == kLastDialogStep;
    // Comes before the normal handling so that the last steps do not advance. m_respawnRequested
    // keeps the request from being repeated, and false tells the caller that a respawn is under
    // way.
    if (lastSteps && m_tutorialActive && WorldAllowsInput() && !m_respawnRequested && m_inTutorial && boxWaited) {
        PromptAndRelease();
        ReleaseHeldTricks();
        if (s_world) {
            s_world->SetRespawnAtStart();
            s_world->startRespawn();
        }
        m_respawnRequested = true;
        return false;
    }
    if (m_isPaused)
        SupervisePausedTutorial(allows);
    else if (m_tutorialActive)
        SuperviseActiveTutorial(allows, boxWaited);
    return true;
}

bool Skater::OnTutorialBox() const
{
    return m_tutorialStep >= 0 && m_tutorialStep < kTutorialSteps && tutBox[m_tutorialStep].boxText >= 0;
}

bool Skater::TutorialBoxWaits() const
{
    return m_inTutorial && m_isPaused && OnTutorialBox();
}

void Skater::SupervisePausedTutorial(bool allows)
{
    // A box that only explains, such as step 5 or 7: the player's input leads straight to the next
    // step.
    if (m_tutorialActive && m_inputSeen && m_challengeId == -1 && allows && OnTutorialBox()) {
        PromptAndRelease();
        m_inputSeen = false;
        AdvanceTutorial();
        return;
    }
    // The box of an exercise that has not begun: input resumes the game and starts the challenge.
    // m_exerciseStarted then sends later pauses to the branch below, which resumes without a
    // second initChallenge.
    if (m_nextBoxDue && m_challengeId >= 0 && allows && m_inputSeen && !m_exerciseStarted) {
        m_tutorialPrompt = m_exerciseRunning = true;
        ReleasePadKeys();
        Raise(EvResumeGame());
        Raise(EvReduceTutorialHud());
        initChallenge();
        m_exerciseStarted = true;
        m_nextBoxDue = false;
        m_tutorialLockInput = m_challengeId == kFirstExercise;
        CControlManager* pad = Application::GetInstance().m_controlManager;
        // Must follow ReleasePadKeys above, which would let go of the key again.
        if (m_tutorialLockInput && pad)
            pad->PressUp();
        return;
    }
    if (m_exerciseStarted && m_inputSeen && allows) {
        m_tutorialPrompt = m_exerciseRunning = true;
        ReleasePadKeys();
        Raise(EvResumeGame());
        Raise(EvHideObjectives());
        Raise(EvHideChallengeTrickList());
        Raise(EvReduceTutorialHud());
        m_nextBoxDue = false;
        Raise(EvRefreshChallengeTrickList());
    }
}

void Skater::SuperviseActiveTutorial(bool allows, bool boxWaited)
{
    if (!allows)
        return;
    if (m_challengeId == -1 && m_inputSeen) {
        PromptAndRelease();
        // Steps 0 to 2 are plain dialogs, so there is no tutorial HUD to hide yet.
        if (m_tutorialStep > 2)
            Raise(EvHideTutorialHud());
        m_inputSeen = false;
        AdvanceTutorial();
    } else if (m_challengeId >= 1 && boxWaited) {
        PromptAndRelease();
        AdvanceTutorial();
        // Stops the clock, so that the next exercise starts its own delay instead of finding this
        // one already over.
        m_tutorialBoxTime = 0;
    }
}

void Skater::AdvanceTutorial()
{
    // Set before the step changes because EndTutorial clears it; the other way round it would stay
    // set after the end.
    m_nextBoxDue = true;
    GotoNextTutorial();
    // The game pauses only for steps with a box. After the end the step is still 9, whose box is
    // -1, so nothing pauses.
    if (m_tutorialStep >= 0 && m_tutorialStep < kTutorialSteps && tutBox[m_tutorialStep].box >= 0)
        Raise(EvPauseGame());
}

// Undoes the m_exerciseRunning that SupervisePausedTutorial sets, and drops held keys so that they
// do not carry over into the next step.
void Skater::PromptAndRelease()
{
    m_tutorialPrompt = true;
    m_exerciseRunning = false;
    ReleasePadKeys();
}

void Skater::ReleasePadKeys()
{
    if (CControlManager* pad = Application::GetInstance().m_controlManager)
        pad->ReleaseAllKeys();
}

void Skater::ReleaseHeldTricks()
{
    ResetControlUpdate();
    // The queued tricks are dropped without going through ClearCompletedTrick, so they are not
    // reported as completed.
    m_trickQueue.clear();
}

bool Skater::WorldAllowsInputIgnoringPause() const
{
    // Without a world the answer is false, so the supervision does not advance on input.
    return s_world && s_world->AllowsInput();
}
