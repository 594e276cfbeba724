/*
 * Judges a score race against the clock and reports it through events. AddHighScore only adds
 * points; the next Update compares the score with the target and the time, then shows progress or
 * settles the result. Winning and losing both set the skater's ended flag, and the losing path
 * reads it back so as not to run again.
 */
#include "Game/Challenge/HighScoreChallenge.h"

#include "Core/Application.h"
#include "EventManager/Events/EvCreateChallengeObjective.h"
#include "EventManager/Events/EvSignal.h"
#include "EventManager/Events/EvTimer.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skater.h"
#include "Text/StringMgr.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr int kLabelText = (3 << 16) | 291;
constexpr int kSecondLabelText = (3 << 16) | 290;

const char* Text(int id)
{
    const StringMgr* strings = StringMgr::Get();
    return strings ? strings->GetString(id) : "";
}

void Raise(const IEvent& event)
{
    Application::GetInstance().RaiseEvent(event);
}

} // namespace

HighScoreChallenge::HighScoreChallenge(int target, unsigned durationMs)
    : Challenge(KIND_HIGH_SCORE), m_duration(durationMs), m_target(target)
{
    Raise(EvInitChallengeObjective());
    ShowRemaining();
    Raise(EvTrickResetScore());
}

void HighScoreChallenge::AddHighScore(int points)
{
    // The sum is made in 64 bits because an int sum could overflow before the clamp saw it.
    m_score = static_cast<int>(std::clamp<int64_t>(int64_t(m_score) + points, INT_MIN, INT_MAX));
}

void HighScoreChallenge::Update()
{
    if (m_paused)
        return;
    // A forced win is settled before score and time are looked at, so it holds even after the time
    // ran out.
    if (m_forcedWin) {
        if (!m_succeeded)
            Win();
        return;
    }
    if (m_score < m_target) {
        if (!TimeUp()) {
            ShowRemaining();
            Raise(EvTimer(SecondsLeft()));
        } else if (!EndedByOwner()) {
            // With a skater present, Lose sets the flag tested above, so later steps don't start
            // the result automat again.
            Lose();
        }
        return;
    }
    if (TimeUp() || m_succeeded)
        return;
    ShowRemaining();
    Win();
    Raise(EvTimer(SecondsLeft()));
}

bool HighScoreChallenge::IsCompleted() const
{
    return m_forcedWin || m_succeeded || TimeUp();
}

void HighScoreChallenge::Resume()
{
    // The panel is rebuilt while m_paused still tells a real pause from a stray call; the base
    // call clears it.
    if (m_paused) {
        Raise(EvDeinitChallengeObjective());
        Raise(EvInitChallengeObjective());
    }
    Challenge::Resume();
}

int HighScoreChallenge::SecondsLeft() const
{
    const engine::u32 elapsed = Elapsed();
    // The comparison keeps the unsigned subtraction from wrapping once the time is up. Fractions
    // are dropped, so 59999 ms left gives 59.
    return elapsed < m_duration ? static_cast<int>((m_duration - elapsed) / 1000) : 0;
}

void HighScoreChallenge::ShowRemaining()
{
    const int missing = std::max(m_target - m_score, 0);
    StringMgr* strings = StringMgr::Get();
    if (strings)
        std::snprintf(m_remaining, sizeof m_remaining, "%s", strings->Format(missing));
    else
        std::snprintf(m_remaining, sizeof m_remaining, "%d", missing);
    Raise(EvCreateChallengeObjective(Text(kLabelText), Text(kSecondLabelText), m_remaining));
}

void HighScoreChallenge::Win()
{
    m_succeeded = true;
    if (ISkater* skater = Owner())
        skater->SetChallengeEnded();
}

void HighScoreChallenge::Lose()
{
    Raise(EvTimer(0));
    Raise(EvHideControls());
    ISkater* skater = Owner();
    if (skater)
        skater->ForgetSpeedAutomat();
    if (ISkaterWorld* world = Skater::GetWorld())
        world->RunWorldAutomat(kResultAutomat);
    m_succeeded = false;
    if (skater)
        skater->SetChallengeEnded();
}
