// HudMenu: the combo, the score, timed tricks, the timer and the balance
// meter. The skater scores each trick and the play state turns its events
// into these calls; the HUD keeps the running combo for display, banks a
// landed one into the total, the skater's best combo and a score challenge,
// and unlocks the score trophies. Every text goes to "_root" of the movie as
// a variable followed by a script call.
#include "Game/Menus/HudMenu.h"

#include "Core/Application.h"
#include "Game/Challenge/HighScoreChallenge.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/World.h"
#include "Game/automat/Token.h"
#include "Text/StringMgr.h"

#include <algorithm>
#include <cassert>
#include <climits>

namespace {

// Tricks held for their time that count for the timed-trick trophies: the
// grinds, entries 24 to 35 of the trick names' table 5.
constexpr int kSpecialFirstText = (5 << 16) | 24;
constexpr int kSpecialLastText = (5 << 16) | 35;
// A grind held far enough: seconds × speed above 50 × 25.
constexpr int kGrindDistanceTrophy = 5;
constexpr float kGrindDistanceUnit = 50.0f;
constexpr float kGrindDistanceGoal = 25.0f;
// A grind worth 200 points, and a combo worth 30000.
constexpr int kGrindPointsTrophy = 8;
constexpr int kGrindPointsGoal = 200;
constexpr int kComboTrophy = 9;
constexpr int kComboGoal = 30000;

int Saturated(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

const char* Formatted(int value)
{
    StringMgr* strings = StringMgr::Get();
    return strings ? strings->Format(value) : "";
}

// Elapsed engine ms between two readings of the clock, which may wrap.
unsigned Elapsed(int from, int to)
{
    return static_cast<unsigned>(to) - static_cast<unsigned>(from);
}

} // namespace

bool HudMenu::InTutorial()
{
    return SkaterFlag(ISkater::HUD_TUTORIAL);
}

void HudMenu::Push_move(int textId, int points, bool timed)
{
    if (InTutorial())
        return;
    if (!m_comboStarted) {
        CallFlashFunction("start_combo");
        m_comboStarted = true;
    }
    SetFlashVariable("moveName", Text(textId));
    CallFlashFunction("push_move");
    m_timedSpecial = false;
    if (timed) {
        m_timedRate = points;
        m_timedStart = Now();
        m_timedSpecial = textId >= kSpecialFirstText && textId <= kSpecialLastText;
    } else {
        m_comboBase = Saturated(int64_t(m_comboBase) + points);
    }
    m_moveCount = Saturated(int64_t(m_moveCount) + 1);
    UpdateComboScore(m_comboBase);
    m_comboShown = true;
    m_comboLanded = false;
}

void HudMenu::UpdateComboScore(int score)
{
    if (InTutorial())
        return;
    SetFlashVariable("tempScore", Formatted(score));
    CallFlashFunction("push_score");
}

int64_t HudMenu::TimedPoints(int now) const
{
    return int64_t(m_timedRate) * Elapsed(m_timedStart, now) / 1000;
}

// The frame shows a running timed trick's score as it grows.
void HudMenu::TickTimedTrick(int now)
{
    if (m_timedStart == 0 || m_timedPausedAt != 0)
        return;
    if (now == m_timedStart || int64_t(m_comboBase) + m_timedRate != 0)
        UpdateComboScore(Saturated(m_comboBase + TimedPoints(now)));
}

void HudMenu::StopTimedTrick()
{
    const int now = Now();
    const unsigned elapsed = Elapsed(m_timedStart, now);
    const int64_t gained = TimedPoints(now);
    m_comboBase = Saturated(m_comboBase + gained);
    if (m_comboBase > 0)
        UpdateComboScore(m_comboBase);
    if (m_timedSpecial && gained >= kGrindPointsGoal)
        UnlockTrophyOnce(kGrindPointsTrophy);
    const ISkater* skater = Skater();
    const float speed = skater ? skater->GetSpeed() : 0.0f;
    if (m_timedStart != 0 && m_timedSpecial && elapsed / 1000.0f * speed / kGrindDistanceUnit > kGrindDistanceGoal)
        UnlockTrophyOnce(kGrindDistanceTrophy);
    m_timedStart = 0;
    m_timedRate = 0;
    m_timedPausedAt = 0;
}

void HudMenu::PauseTimedTrick()
{
    m_timedPausedAt = Now();
}

void HudMenu::ResumeTimedTrick()
{
    if (m_timedPausedAt == 0)
        return;
    const int now = Now();
    m_timedStart = static_cast<int>(static_cast<unsigned>(m_timedStart) + Elapsed(m_timedPausedAt, now));
    m_timedPausedAt = 0;
}

void HudMenu::MultBonus(float factor, float)
{
    const bool running = m_timedStart != 0 && m_timedPausedAt == 0;
    const int base = running ? Saturated(m_comboBase + TimedPoints(Now())) : m_comboBase;
    m_bonusScore = TruncateToInt(float(base) * (factor - 1.0f));
    CallFlashFunction("bonus");
}

void HudMenu::Landed_trick(int bonus)
{
    if (InTutorial())
        return;
    StopTimedTrick();
    const int score = Saturated(int64_t(m_moveCount) * (int64_t(bonus) + m_comboBase));
    SetFlashVariable("currScore", Formatted(score));
    CallFlashFunction("landed_trick");
    if (score >= kComboGoal)
        UnlockTrophyOnce(kComboTrophy);
    BankCombo(score);
    ClearCombo();
    m_comboShown = false;
    m_comboLanded = true;
}

// Outside a score challenge the total shows the last combo only.
void HudMenu::BankCombo(int score)
{
    ISkater* skater = Skater();
    Challenge* challenge = skater ? skater->GetCurrentChallenge() : nullptr;
    auto* scoreChallenge = dynamic_cast<HighScoreChallenge*>(challenge);
    if (!challenge || challenge->GetKind() != Challenge::KIND_HIGH_SCORE)
        m_totalScore = 0;
    if (skater && World::GetInstance().m_gameMode == World::MODE_FREE_RIDE && score > skater->GetBestCombo())
        skater->SaveBestCombo(score);
    m_totalScore = static_cast<int>(std::min<int64_t>(int64_t(m_totalScore) + score, kMaxTotal));
    m_totalScore = Saturated(int64_t(m_totalScore) + m_bonusScore);
    Push_HighScore(m_totalScore);
    if (scoreChallenge && challenge->GetKind() == Challenge::KIND_HIGH_SCORE)
        scoreChallenge->AddHighScore(score);
}

void HudMenu::Bail()
{
    CallFlashFunction("bail");
    m_comboShown = false;
    ClearCombo();
}

void HudMenu::ClearCombo()
{
    m_comboBase = 0;
    m_bonusScore = 0;
    m_moveCount = 0;
    m_timedStart = 0;
    m_timedRate = 0;
    m_comboStarted = false;
}

void HudMenu::ResetScore()
{
    m_totalScore = 0;
    SetFlashVariable("hiScore", Formatted(0));
    CallFlashFunction("push_hiScore");
    ClearCombo();
}

void HudMenu::Push_HighScore(int total)
{
    if (InTutorial())
        return;
    const ISkater* skater = Skater();
    const bool freeRide = World::GetInstance().m_gameMode == World::MODE_FREE_RIDE;
    SetFlashVariable("hiScore", Formatted(freeRide && skater ? skater->GetBestCombo() : total));
    CallFlashFunction("push_hiScore");
}

void HudMenu::UnlockTrophyOnce(int id)
{
    Application& app = Application::GetInstance();
    assert(id >= 0 && id < Application::kTrophyCount);
    if (!app.m_trophyUnlocked[id])
        app.UnlockTrophy(id);
}

void HudMenu::ShowScore()
{
    if (SkaterFlag(ISkater::HUD_CHALLENGE_RESULT))
        return;
    CallFlashFunction("show_scoreboard");
    CallFlashFunction("push_score");
}

void HudMenu::HideScore()
{
    CallFlashFunction("hide_scoreboard");
}

void HudMenu::setTimer(int seconds)
{
    m_timerValue = seconds;
    SetFlashVariable("tutActive", "false");
}

void HudMenu::ShowTimer(bool show)
{
    if (m_showTimer == show)
        return;
    m_showTimer = show;
    SetFlashVariableInt("showTimer", show ? 1 : 0);
    CallFlashFunction("show_timer");
}

void HudMenu::KillTimer()
{
    CallFlashFunction("remove_timer");
}

void HudMenu::InitBalance(bool vertical, int leftFrame, int rightFrame)
{
    SetFlashVariable("balance_ori", vertical ? "vert" : "horz");
    SetFlashVariable("balance_val", "50");
    GotoFrame(CLIP_LEFT_SIDE, leftFrame);
    GotoFrame(CLIP_RIGHT_SIDE, rightFrame);
}

void HudMenu::ShowBalance()
{
    CallFlashFunction("f_show_balance");
}

void HudMenu::HideBalance()
{
    CallFlashFunction("f_hide_balance");
}

void HudMenu::UpdateBalance(int frame)
{
    GotoFrame(CLIP_BAR, frame);
}

// The movie's bonus panel banks the multiplier bonus into the running combo.
void HudMenu::ApplyBonus(const char* args)
{
    if (!SameWord(args, "true"))
        return;
    m_comboBase = Saturated(int64_t(m_comboBase) + m_bonusScore);
    m_bonusScore = 0;
    UpdateComboScore(m_comboBase);
}
