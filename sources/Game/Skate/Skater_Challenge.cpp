// Challenges: the offer dialog of an NPC, the running challenge and its
// judge, and the end-of-challenge results. The per-step supervision is in
// Skater_ChallengeUpdate.cpp.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EventManager/Events/EvShowChallenge.h"
#include "EventManager/Events/EvShowChallengeDesc.h"
#include "EventManager/Events/EvShowDialog.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Menus/HudMenu.h"
#include "Game/NPC/NPCFX.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Trophy/Trophy.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/ChallengeSpawnPoint.h"
#include "Game/World/World.h"
#include "Game/automat/Token.h"
#include "Text/StringMgr.h"
#include "scene/ISceneNode.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

// Carries a challenge from offer to teardown. Scripts fill the offer slots, show them, and the
// selected slot supplies the id that StartChallenge stores; initChallenge reads that id, so
// StartChallenge has to come first. For a few ids a judge object is made through this factory
// pointer, owned by the skater and deleted in deinitChallenge; other challenges run with
// m_isInChallenge set and no judge. Dialogs take a separate path, where m_dialogHudOpen keeps the
// HUD from being prepared twice. The HUD is driven by raised events, and scripts get their answers
// as pushed values.
Challenge* (*Skater::s_challengeFactory)(int challengeId) = nullptr;

namespace {

constexpr float kRadiansToDegrees = 57.295776f;
constexpr int kTextTable = 3;
// The description text of each challenge, by id 1 to 40.
constexpr int kChallengeTexts[] = {
    0,   5,   10,  16,  20,  24,  29,  35,  40,  44,  50,  55,  59,  64,  68,  74,  79,  85,  90,  95,
    100, 104, 109, 113, 210, 216, 221, 226, 230, 234, 239, 245, 250, 254, 259, 263, 268, 273, 278, 282,
};
// The NPC whose first challenge is done offers the text of the next.
constexpr int kSecondOfferNpc = 5;
constexpr int kLabelTime = 209, kLabelScore = 208;
constexpr int kHighScoreChallenge = 1;
constexpr int kCaravanChallenge = 10;
constexpr int kFirstTutorialChallenge = 41, kLastTutorialChallenge = 45;
constexpr int kLanguageFrench = 1;

// Packs the table number above the low 16 bits and the index into them: table 3, index 209 gives
// 196608 + 209 = 196817. An index above 65535 would spill into the table number.
int TextId(int table, int index)
{
    return (table << 16) | index;
}

} // namespace

// Operations ----------------------------------------------------------------

void Skater::ResetChallenge()
{
    std::fill(std::begin(m_pageTextIds), std::end(m_pageTextIds), 0);
    std::fill(std::begin(m_pageValues), std::end(m_pageValues), 0);
    std::fill(std::begin(m_pageDone), std::end(m_pageDone), false);
    m_pageCount = 0;
    // Empty slots hold -1, so selecting one reads as no challenge. The selection itself is left
    // alone here; script_AddChallengeTitle resets it.
    std::fill(std::begin(m_offeredChallenges), std::end(m_offeredChallenges), -1);
    m_isInChallengeDialog = false;
    m_dialogHudOpen = false;
    ShowInWorld(true);
}

void Skater::ShowInWorld(bool show)
{
    m_node->setVisible(show);
    if (s_world)
        s_world->SetShadowVisible(show);
}

int Skater::SelectedChallengeId() const
{
    return m_selectedChallenge >= 0 && m_selectedChallenge < kOfferSlots ? m_offeredChallenges[m_selectedChallenge]
                                                                         : -1;
}

// Slot -1 is accepted and means no selection. A refused slot returns false without touching the
// current selection.
bool Skater::SelectChallenge(int slot)
{
    if (slot < -1 || slot >= kOfferSlots) {
        Logs::errorf("Skater: no challenge offer %d (offers are 0 to %d); the selection stays", slot, kOfferSlots - 1);
        return false;
    }
    m_selectedChallenge = slot;
    return true;
}

void Skater::StartChallenge()
{
    // The id has to be stored before the collectables are set up for it and before initChallenge
    // decides from it whether a judge is needed. Without a valid selection it becomes -1.
    m_challengeId = SelectedChallengeId();
    m_isInChallengeDialog = false;
    if (s_world)
        s_world->InitCollectables(m_challengeId);
    NPCFX* npc = s_world ? s_world->GetCurrentNPC() : nullptr;
    // The current NPC's id takes precedence over the challenge id as the key to the text table. A
    // key outside 1 to 40 leaves m_challengeTextId as it was.
    const int byId = npc ? npc->GetId() : m_challengeId;
    if (byId < 1 || byId > static_cast<int>(std::size(kChallengeTexts)))
        return;
    const bool secondOffer = npc && byId == kSecondOfferNpc && m_unlockFlags[kSecondOfferNpc];
    // Keys start at 1 and the table at 0, hence the minus one: NPC 5 reads index 4, which holds
    // 20. Once unlock flag 5 is set it reads index 5 instead, which holds 24. The shifted lookup
    // cannot run past the table, because it applies to key 5 alone.
    m_challengeTextId = TextId(kTextTable, kChallengeTexts[secondOffer ? byId : byId - 1]);
}

void Skater::initChallenge()
{
    m_isInChallenge = true;
    // The skater owns the judge, so one left from an earlier challenge is freed first. The pointer
    // must be cleared as well, because both early returns below leave without assigning it.
    delete m_currentChallenge;
    m_currentChallenge = nullptr;
    HudMenu* hud = HudMenu::m_hudMenu;
    if (hud)
        hud->PreloadInGameGlyphs();
    // Challenge 1 and the tutorials 41 to 45 get a judge. For other ids m_isInChallenge is true
    // while m_currentChallenge stays null, so code that uses the judge has to test the pointer
    // first.
    const bool judged = m_challengeId == kHighScoreChallenge ||
        (m_challengeId >= kFirstTutorialChallenge && m_challengeId <= kLastTutorialChallenge);
    if (!judged)
        return;
    if (!s_challengeFactory) {
        Logs::warningf("Skater: no challenge factory; challenge %d runs without a judge", m_challengeId);
        return;
    }
    m_currentChallenge = s_challengeFactory(m_challengeId);
    if (m_challengeId == kHighScoreChallenge && hud) {
        hud->DisplayTimer();
        hud->ResetMusicPlayer();
    }
}

// Returns a reference, so a caller can both read and write the flag. HUD_CHALLENGE_DIALOG and
// HUD_CHALLENGE_SCREEN share one member, and setting either changes both. Flags without a member
// of their own live in m_hudFlags, indexed by the enum value.
bool& Skater::HudFlagRef(HudFlag flag)
{
    switch (flag) {
    case HUD_TUTORIAL:
        return m_inTutorial;
    case HUD_TAP_WAIT:
        return m_tutorialPrompt;
    case HUD_GAME_PAUSED:
        return m_isPaused;
    case HUD_CHALLENGE_DIALOG:
    case HUD_CHALLENGE_SCREEN:
        return m_isInChallengeDialog;
    case HUD_CHALLENGE_STOPPED:
        return m_leaveChallenge;
    case HUD_LEAVE_TUTORIAL_REQUEST:
        return m_leaveTutorialRequest;
    case HUD_LEAVE_TUTORIAL_SHOWN:
        return m_leaveTutorialPrompt;
    case HUD_CHALLENGE_RESULT:
        return m_resultsPending;
    default:
        assert(flag >= 0 && flag < HUD_FLAG_COUNT);
        return m_hudFlags[flag];
    }
}

void Skater::deinitChallenge()
{
    // UninitCollectables needs the id and CountChallengeTrophy the judge, so both run before these
    // are cleared. Without a judge the block is skipped, and m_challengeId and m_isInChallenge
    // keep their values; RunCountdown clears the latter itself.
    if (m_currentChallenge) {
        if (s_world)
            s_world->UninitCollectables(m_challengeId);
        CountChallengeTrophy(*m_currentChallenge);
        m_challengeId = -1;
        delete m_currentChallenge;
        m_currentChallenge = nullptr;
        m_isInChallenge = false;
        if (HudMenu::m_hudMenu)
            HudMenu::m_hudMenu->setShowTimer(true);
    }
    Raise(EvHideTimer());
    if (HudMenu::m_hudMenu) {
        const bool freeRide = World::GetInstance().m_gameMode == World::MODE_FREE_RIDE;
        HudMenu::m_hudMenu->Push_HighScore(freeRide ? m_bestScore : 0);
    }
}

void Skater::CountChallengeTrophy(const Challenge& challenge) const
{
    Trophy* trophy = Application::GetInstance().m_trophy;
    if (!trophy)
        return;
    // A challenge given up before it succeeded lands here too, since deinitChallenge passes
    // whatever judge it is about to delete. A tutorial that succeeded neither counts nor resets.
    if (!challenge.m_succeeded)
        trophy->ResetBringItOn();
    else if (challenge.IsCompleted() && challenge.GetKind() != Challenge::KIND_TUTORIAL)
        trophy->ChallengeDone();
}

void Skater::StopPlayer()
{
    LoadAutomat(kStopAutomatId, true);
}

void Skater::SetChallengePages(bool prev, bool next)
{
    m_hasPrevPage = prev;
    m_hasNextPage = next;
}

void Skater::SetChallengeTrickDesc(int trick)
{
    // The kind test is what makes the static_cast valid; with another judge, or none, the call
    // does nothing.
    if (m_currentChallenge && m_currentChallenge->GetKind() == Challenge::KIND_TUTORIAL)
        static_cast<TutorialChallenge*>(m_currentChallenge)->ShowDescription(trick, m_isGoofy);
}

void Skater::RefreshChallengeVisibility()
{
    if (!m_refreshObjectives)
        return;
    // The request is cleared as it is served, so one request refreshes the objects once.
    m_refreshObjectives = false;
    ShowChallengeObjects();
}

void Skater::ShowChallengeObjects()
{
    // Marks the objects visible but does not hide them: with an id below 1 the list stays as it
    // is.
    if (m_challengeId >= 1)
        std::fill(m_objectiveVisible.begin(), m_objectiveVisible.end(), 1);
}

void Skater::initChallengeDialog()
{
    Raise(EvHideObjectives());
    Raise(EvHideChallengeTrickList());
    Raise(EvShowDialogHud());
    Raise(EvHideChallengeButton());
    m_dialogHudOpen = true;
    // initChallenge makes no judge for challenge 10, so deinitChallenge leaves its id in place and
    // this test can still match after the challenge was left. The shaking that stopped on leaving
    // then resumes, and clearing the flag makes that happen once.
    if (m_challengeId == kCaravanChallenge && m_leaveChallenge) {
        AnimatedTriggerObject::SetCaravanShaking(true);
        m_leaveChallenge = false;
    }
    m_challengeEnded = false;
}

void Skater::endChallengeDialog()
{
    Raise(EvHideDialogHud());
    RunAutomat("Player.graphml");
    m_dialogHudOpen = false;
    // StartIntro sets m_tutorialStarted without starting the tutorial, so the first dialog closed
    // after the intro does it here. m_tutorialSaved keeps later dialogs from starting it again.
    if (m_tutorialStarted && !m_tutorialSaved) {
        StartTutorial();
        m_tutorialSaved = true;
    }
    m_outroShown = false;
}

// Script functions --------------------------------------------------------------

void Skater::script_StartChallenge(const CallFunc&)
{
    initChallenge();
    if (s_world)
        s_world->NPCCheering(true);
}

void Skater::script_StopChallenge(const CallFunc&)
{
    deinitChallenge();
    if (s_world)
        s_world->NPCCheering(false);
    m_leaveChallenge = true;
    AnimatedTriggerObject::StopCaravanShaking();
}

void Skater::script_ResetChallenge(const CallFunc&)
{
    ResetChallenge();
    ResetCameraPos();
}

void Skater::script_SetIsInChallenge(const CallFunc&)
{
    // Separate from m_isInChallenge: this flag goes with hiding the skater and is what
    // script_GetIsInChallenge reports, while script_IsInChallenge reports the running challenge.
    m_isInChallengeFlag = true;
    ShowInWorld(false);
}

void Skater::script_ResetIsInChallenge(const CallFunc&)
{
    m_isInChallengeFlag = false;
    ShowInWorld(true);
}

void Skater::script_GetIsInChallenge(const CallFunc&)
{
    PushBool(m_isInChallengeFlag);
}

void Skater::script_IsInChallenge(const CallFunc&)
{
    PushBool(m_isInChallenge);
}

void Skater::script_IsInChallengeDialog(const CallFunc&)
{
    PushBool(m_isInChallengeDialog);
}

void Skater::script_IsInTutorial(const CallFunc&)
{
    PushBool(m_inTutorial);
}

void Skater::script_GetChallengeId(const CallFunc&)
{
    PushNumber(static_cast<float>(m_challengeId));
}

void Skater::script_GetNPCChallengeId(const CallFunc&)
{
    PushNumber(static_cast<float>(m_npcChallengeId));
}

void Skater::script_GetSelectedChallengeId(const CallFunc&)
{
    PushNumber(static_cast<float>(SelectedChallengeId()));
}

void Skater::script_ChallengeSucceeded(const CallFunc&)
{
    PushBool(m_currentChallenge && m_currentChallenge->m_succeeded);
}

void Skater::script_AddChallengeTitle(const CallFunc& call)
{
    m_challengeTitleId = TruncateToInt(call.GetNumber(0, "text", -1.0f));
    m_selectedChallenge = -1;
}

void Skater::script_AddChallengeField(const CallFunc& call)
{
    const int textId = TruncateToInt(call.GetNumber(0, "text", -1.0f));
    const int value = TruncateToInt(call.GetNumber(1, "value", -1.0f));
    const int challengeId = TruncateToInt(call.GetNumber(2, "challenge", -1.0f));
    // Checked before anything is written, because the page count indexes four parallel arrays and
    // the challenge id indexes m_unlockFlags. The fallback id of -1 is refused as well.
    if (m_pageCount >= kOfferSlots || challengeId < 0 || challengeId >= kUnlockFlagCount) {
        Logs::errorf("Skater: challenge field %d for challenge %d ignored (%d of %d slots used)", textId, challengeId,
                     m_pageCount, kOfferSlots);
        return;
    }
    m_pageTextIds[m_pageCount] = textId;
    m_pageValues[m_pageCount] = value;
    m_pageDone[m_pageCount] = m_unlockFlags[challengeId];
    m_offeredChallenges[m_pageCount] = challengeId;
    ++m_pageCount;
}

void Skater::script_InitChallengeEndPosition(const CallFunc&)
{
    // The spawn lies half the skater's height above m_position along z, and the heading is passed
    // in degrees: 1.5708 radians becomes 90.
    const engine::core::vector3df angles = GetTargetOrientation(GetWorldTransform().getRotation());
    ChallengeSpawnPoint::SetChallengeFinishSpawn(m_position + engine::core::vector3df(0.0f, 0.0f, m_halfHeight),
                                                 m_turnAngle * kRadiansToDegrees, angles.Y, angles.Z);
}

void Skater::script_SetChallengeArea(const CallFunc&)
{
    // JudgeRunningChallenge compares the current area with this one and counts down while they
    // differ. Without a world both sides are -1, so they match.
    m_challengeArea = s_world ? s_world->GetCurrentArea() : -1;
    ShowChallengeObjects();
}

void Skater::script_ShowChallenge(const CallFunc&)
{
    // While this is set, SuperviseBetweenChallenges returns early, so no outro, unlock banner,
    // results or NPC meeting can start over the offer. StartChallenge and ResetChallenge clear it.
    m_isInChallengeDialog = true;
    Raise(EvShowChallenge(m_challengeTitleId, m_pageTextIds, m_pageValues, m_pageDone, m_offeredChallenges));
    if (!s_world)
        return;
    m_challengeCameraPosition = s_world->getCameraPosition();
    if (NPCFX* npc = s_world->GetCurrentNPC())
        npc->SetAnim("npc_fx_no_fx", false, 0, 1.0f);
}

void Skater::script_ShowChallengeDescription(const CallFunc& call)
{
    const int number = TruncateToInt(call.GetNumber(0, "number", -1.0f));
    const int id = SelectedChallengeId();
    // An id of 1 or more can come just from a slot in range, so this test covers both the lookup
    // by id - 1 and the use of m_selectedChallenge as an index at the end.
    if (id < 1 || id > Application::kChallengeCount)
        return;
    const Application& app = Application::GetInstance();
    const Application::ChallengeValue& best = app.m_challengeValues[id - 1];
    char line[kFormatSize] = {};
    // A stored value of 0 leaves the line empty, and the description is still shown with its page
    // value.
    if (best.value != 0) {
        StringMgr* strings = StringMgr::Get();
        const bool french = app.m_language == kLanguageFrench;
        if (best.extra == 1) {
            const char* label = strings ? strings->GetString(TextId(kTextTable, kLabelTime)) : "";
            // An extra of 1 marks a time in milliseconds, cut to whole seconds: 83,900 gives 83
            // and prints as 1:23. The two-digit field prints 65 seconds as 1:05.
            const int seconds = best.value / 1000;
            std::snprintf(line, sizeof line, french ? "%s : %d:%02d" : "%s: %d:%02d", label, seconds / 60,
                          seconds % 60);
        } else if (strings) {
            const char* label = strings->GetString(TextId(kTextTable, kLabelScore));
            std::snprintf(line, sizeof line, french ? "%s : %s" : "%s: %s", label, strings->Format(best.value));
        }
    }
    Raise(EvShowChallengeDesc(number, line, m_pageValues[m_selectedChallenge]));
}

void Skater::script_GotoChallengeNextPage(const CallFunc&)
{
    Raise(EvShowNextPage());
}

void Skater::script_GotoChallengePrevPage(const CallFunc&)
{
    Raise(EvShowPrevPage());
}

void Skater::script_HasChallengeNextPage(const CallFunc&)
{
    // The request goes out before the flag is read, so a listener that answers through
    // SetChallengePages during the call is reflected in the result. Otherwise the last stored
    // value is pushed.
    Raise(EvShowGetPages());
    PushBool(m_hasNextPage);
}

void Skater::script_HasChallengePrevPage(const CallFunc&)
{
    Raise(EvShowGetPages());
    PushBool(m_hasPrevPage);
}

void Skater::script_ShowDialog(const CallFunc& call)
{
    const int textId = TruncateToInt(call.GetNumber(0, "text", -1.0f));
    const int character = World::GetInstance().m_characterIndex;
    const int image = TruncateToInt(call.GetNumber(1, "image", static_cast<float>(character)));
    const int second = TruncateToInt(call.GetNumber(2, "image2", static_cast<float>(character)));
    if (textId == -1)
        return;
    // The first image wins when it differs from the player's character, otherwise the second is
    // taken. With character 2, images 5 and 7 show 5, while images 2 and 7 show 7.
    OpenDialog(textId, image == character ? second : image, nullptr);
}

void Skater::script_ShowDialogStr(const CallFunc& call)
{
    const char* text = call.GetString(0, "text", nullptr);
    const int character = World::GetInstance().m_characterIndex;
    const int image = TruncateToInt(call.GetNumber(1, "image", static_cast<float>(character)));
    if (text)
        OpenDialog(-1, image, text);
}

void Skater::OpenDialog(int textId, int image, const char* text)
{
    // Further lines of an open dialog skip the setup, so the HUD events are not raised again until
    // endChallengeDialog clears the flag.
    if (!m_dialogHudOpen)
        initChallengeDialog();
    Raise(EvShowDialog(textId, image, text));
}

void Skater::script_StopDialog(const CallFunc&)
{
    endChallengeDialog();
}
