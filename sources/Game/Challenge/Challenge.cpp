/*
 * Picks the judge for a challenge id and keeps the clock that judges measure by: a single start
 * time, which a resume moves forward by the pause's length, so no total of pauses is needed.
 */
#include "Game/Challenge/Challenge.h"

#include "Core/Logs.h"
#include "Game/Challenge/HighScoreChallenge.h"
#include "Game/Challenge/TutorialChallenge.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/Skater.h"
#include "os/Timer.h"

namespace {

constexpr int kScoreChallenge = 1;
constexpr int kScoreTarget = 5000;
constexpr unsigned kScoreMs = 60000;

} // namespace

Challenge::Challenge(int kind) : m_kind(kind), m_startTime(Now()) { }

Challenge* Challenge::Create(int challengeId)
{
    if (challengeId == kScoreChallenge)
        return new HighScoreChallenge(kScoreTarget, kScoreMs);
    if (TutorialChallenge::IsLesson(challengeId))
        return new TutorialChallenge(challengeId);
    Logs::errorf("Challenge: challenge %d has no judge", challengeId);
    return nullptr;
}

void Challenge::Pause()
{
    // A second pause must not move m_pauseStart, or the time between the two would count as
    // played.
    if (m_paused)
        return;
    m_paused = true;
    m_pauseStart = Now();
}

void Challenge::Resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // Started at 1000, paused at 4000 and resumed at 9000, the start becomes 6000; at 10000 the
    // elapsed time is 4000, 3000 before the pause and 1000 after.
    m_startTime += Now() - m_pauseStart;
}

engine::u32 Challenge::Now()
{
    return engine::os::Timer::getRealTime();
}

engine::u32 Challenge::Elapsed() const
{
    return (m_paused ? m_pauseStart : Now()) - m_startTime;
}

ISkater* Challenge::Owner()
{
    ISkaterWorld* world = Skater::GetWorld();
    return world ? world->GetSkater() : nullptr;
}

bool Challenge::EndedByOwner()
{
    const ISkater* skater = Owner();
    return skater && skater->IsChallengeEnded();
}
