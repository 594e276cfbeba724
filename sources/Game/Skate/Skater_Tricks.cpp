// Trick scoring and combos: the automats report each trick they see
// performed; a trick pays a share of its score that falls with its repeats
// in the combo, the HUD hears of every trick, a clean landing banks the
// combo and a bail throws it away. The tutorial and the trophy trackers are
// fed on the way. Also the timed-trick signals of the HUD.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvTrickCompleted.h"
#include "EventManager/Events/EvTrickDone.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Scripts/CallFunc.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Trophy/Trophy.h"

#include <algorithm>
#include <iterator>

namespace {

// Percent of its score a trick pays on its first, second, third and every
// later completion in one combo.
constexpr float kMovesMultiplier[4] = { 100.0f, 85.0f, 65.0f, 50.0f }; // per cent
constexpr int kMaxRepeats = 3;
// The grind tricks; the first three are the ids of grind types 0, 1 and 2.
constexpr int kGrinds[11] = { 0x50018, 0x50019, 0x5001E, 0x5001A, 0x5001C, 0x50021,
                              0x5001D, 0x5001B, 0x50020, 0x50022, 0x50023 };
constexpr int kTailManual = 0x5000C;
constexpr int kNoseManual = 0x5000D;
constexpr int kAnyGrind = 0x50026;
constexpr int kAnyLip = 0x50027;
constexpr int kFirstSpin = 0x50028, kLastSpin = 0x50033;
constexpr int kFirstTrophySpin = 0x5002D;
constexpr int kFirstGrind = 0x50018, kLastGrind = 0x50023;
// Trophies fed here, and the places of their hooks.
constexpr int kMelonSquasherTrophy = 1;
constexpr int kSpinTrophy = 6;
constexpr int kWaterslidesArea = 6;
constexpr int kSecondTutorialChallenge = 10;

bool IsGrind(int id)
{
    return std::find(std::begin(kGrinds), std::end(kGrinds), id) != std::end(kGrinds);
}

// The trophy tracker, unless it is missing or its trophy already unlocked.
Trophy* TrophyHook(int trophy)
{
    Application& app = Application::GetInstance();
    return app.m_trophyUnlocked[trophy] ? nullptr : app.m_trophy;
}

} // namespace

TutorialChallenge* Skater::Tutorial() const
{
    if (!m_currentChallenge || m_currentChallenge->GetKind() != Challenge::KIND_TUTORIAL)
        return nullptr;
    return static_cast<TutorialChallenge*>(m_currentChallenge);
}

Skater::CompletedTrick* Skater::FindOrAddTrick(int textId)
{
    CompletedTrick* const end = m_completedTricks + m_completedTrickCount;
    CompletedTrick* found =
        std::find_if(m_completedTricks, end, [textId](const CompletedTrick& t) { return t.textId == textId; });
    if (found != end) {
        found->repeats = std::min(found->repeats + 1, kMaxRepeats);
        return found;
    }
    // A full table scores the new trick as a first completion without a
    // record: the table never grows past its end.
    if (m_completedTrickCount == kMaxCompletedTricks)
        return nullptr;
    *found = CompletedTrick{ textId, 0 };
    ++m_completedTrickCount;
    return found;
}

void Skater::AddCompletedTrick(int textId, float score, bool timed)
{
    if (textId == kNoTrick)
        return;
    if (textId != kTailManual && textId != kNoseManual)
        m_isManual = false;
    m_balanceAxis = 0;
    m_trickQueue.push_back(textId);
    const CompletedTrick* record = FindOrAddTrick(textId);
    const int repeats = record ? record->repeats : 0;
    const float whole = static_cast<float>(static_cast<int>(score));
    const int points = static_cast<int>(whole * (kMovesMultiplier[repeats] / 100.0f));
    Raise(EvTrickDone(textId, points, timed));

    if (Trophy* trophy = TrophyHook(kMelonSquasherTrophy)) {
        if (m_zoneId >= 10 && m_zoneId <= 12)
            trophy->MelonSquasherTrickDone(textId);
    }
    // In the tutorial the waterslides count any grind or lip as one.
    int counted = textId;
    if (Tutorial()) {
        if (m_grindType >= 0)
            counted = kAnyGrind;
        if (m_lipType >= 0)
            counted = kAnyLip;
    }
    Trophy* waterslides = TrophyHook(Trophy::kWaterslidesTrophy);
    if (waterslides && counted >= kFirstGrind && counted <= kLastGrind && s_world &&
        s_world->GetCurrentArea() == kWaterslidesArea)
        waterslides->WaterslidesGrindDone(counted);
}

void Skater::BankObjective()
{
    if (!m_currentChallenge || m_pendingObjective < 0 || m_challengeId < 0)
        return;
    // The objective comes from level data: one outside the table is ignored.
    if (static_cast<size_t>(m_pendingObjective) < m_objectiveVisible.size())
        m_objectiveVisible[m_pendingObjective] = 0;
    m_pendingObjective = -1;
}

void Skater::ClearCompletedTrick()
{
    if (!m_trickQueue.empty())
        Raise(EvTrickCompleted(0));
    BankObjective();
    TutorialChallenge* tutorial = Tutorial();
    const bool anyGrindCounts = tutorial || m_challengeId == kSecondTutorialChallenge;
    while (!m_trickQueue.empty()) {
        int id = m_trickQueue.back();
        m_trickQueue.pop_back();
        if (tutorial && m_grindType >= 0 && m_grindType <= 2)
            id = kGrinds[m_grindType];
        if (anyGrindCounts && IsGrind(id))
            id = kAnyGrind;
        if (id >= kFirstSpin && id <= kLastSpin)
            m_inAirTurnAngle = 0.0f;
        if (id >= kFirstTrophySpin && id <= kLastSpin && !Application::GetInstance().m_trophyUnlocked[kSpinTrophy])
            Application::GetInstance().UnlockTrophy(kSpinTrophy);
        if (tutorial)
            tutorial->SendTrickCompleted(id);
    }
    if (Trophy* trophy = TrophyHook(Trophy::kWaterslidesTrophy))
        trophy->ResetWaterslides();
    std::fill(std::begin(m_completedTricks), std::end(m_completedTricks), CompletedTrick());
    m_completedTrickCount = 0;
    stopBalance(true);
}

void Skater::BailTrick()
{
    m_isBailing = true;
    m_inAirTurnAngle = 0.0f;
    Raise(EvTrickBail());
    m_trickQueue.clear();
    if (Trophy* trophy = TrophyHook(Trophy::kBringItOnTrophy)) {
        if (m_currentChallenge)
            trophy->BailedDuringChallenge();
    }
    stopBalance(true);
}

// Script functions ------------------------------------------------------------

void Skater::script_AddCompletedTrick(const CallFunc& call)
{
    const int id = static_cast<int>(call.GetNumber(0, static_cast<float>(kNoTrick)));
    const float score = call.GetNumber("score", 1, 1.0f);
    const bool timed = call.GetNumber("timed", 0.0f) == 1.0f;
    AddCompletedTrick(id, score, timed);
}

void Skater::script_ClearCompletedTrick(const CallFunc&)
{
    ClearCompletedTrick();
}

void Skater::script_BailTrick(const CallFunc&)
{
    BailTrick();
    m_scriptBailed = true;
}

void Skater::script_PauseTimedTrick(const CallFunc&)
{
    Raise(EvTrickPause());
}

void Skater::script_ResumeTimedTrick(const CallFunc&)
{
    Raise(EvTrickResume());
}

void Skater::script_StopTimedTrick(const CallFunc&)
{
    Raise(EvTimedTrickFinish());
}

void Skater::script_GetTrickScale(const CallFunc&)
{
    PushNumber(static_cast<float>(m_trickScale));
}
