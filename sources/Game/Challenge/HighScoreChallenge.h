#pragma once
// The score challenge: reach a target score before the time runs out. Each
// update shows the points still missing and the seconds left; the target
// reached in time wins it, the time running out first loses it (the world
// then runs the result automat). Either way the skater's challenge-ended
// flag is set, and the challenge counts as over from the end of its time.

#include "Game/Challenge/Challenge.h"

class HighScoreChallenge : public Challenge
{
public:
    // Room for any non-negative int with its thousands separators.
    static constexpr int kRemainingSize = 16;
    static constexpr const char* kResultAutomat = "PlayerChallengeResult.graphml";

    HighScoreChallenge(int target, unsigned durationMs);

    void Update() override;
    bool IsCompleted() const override;
    // The HUD's objective panel is rebuilt on the way out of a pause.
    void Resume() override;
    // Points of a landed combo; the score saturates at the int range.
    void AddHighScore(int points);

    int GetScore() const { return m_score; }
    // The points still missing, as the HUD shows them.
    const char* GetRemainingText() const { return m_remaining; }

private:
    bool TimeUp() const { return Elapsed() >= m_duration; }
    int SecondsLeft() const;
    // Writes the points still missing and raises the objective's texts.
    void ShowRemaining();
    void Win();
    void Lose();

    unsigned m_duration;
    int m_target;
    int m_score = 0;
    char m_remaining[kRemainingSize] = {};
};
