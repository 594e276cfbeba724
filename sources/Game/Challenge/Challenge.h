#pragma once
// The objective the skater takes on: a score to reach in a time
// (HighScoreChallenge) or a tutorial lesson's moves (TutorialChallenge). The
// skater owns its one current challenge, made by Create through
// Skater::s_challengeFactory: it updates it every fixed step while it judges
// it, asks whether it is over, pauses and resumes it with the game, and
// deletes it when the challenge ends. A challenge never calls the HUD: it
// raises the game events the play state turns into HUD calls. Time is the
// engine timer's real time (ms); paused time does not count.

#include "EngineTypes.h"

class ISkater;
struct ZoneInformation;

class Challenge
{
public:
    // The kinds the skater tells apart.
    enum Kind
    {
        KIND_HIGH_SCORE = 0,
        // The world's arrow points the way.
        KIND_GUIDED = 5,
        KIND_TUTORIAL = 12,
    };
    static constexpr int kObjectiveSize = 256;

    explicit Challenge(int kind = KIND_HIGH_SCORE);
    virtual ~Challenge() = default;

    // The judge of challenge `challengeId`: 1 the score challenge, 41 to 45
    // the tutorial's lessons; null (logged) for any other id.
    static Challenge* Create(int challengeId);

    // Every fixed step while the skater judges the challenge.
    virtual void Update() { }
    // The challenge reached its end, won or lost.
    virtual bool IsCompleted() const = 0;
    // Stops the challenge's clock; nothing when it is stopped already.
    virtual void Pause();
    // Runs it on, the paused time not counted; nothing unless paused.
    virtual void Resume();

    int GetKind() const { return m_kind; }
    const char* GetObjective() const { return m_objective; }

    int m_kind;
    // Won (a lesson is won however it ends).
    bool m_succeeded = false;
    // Set from outside (the developer cheat) to end the challenge as won:
    // it counts as over at once and is won at its next update.
    bool m_forcedWin = false;
    // The zone of the current step, set by the skater; null for none.
    ZoneInformation* m_zone = nullptr;
    bool m_paused = false;

protected:
    static engine::u32 Now();
    // The skater taking the challenge (the world's); null without one.
    static ISkater* Owner();
    // The skater's challenge-ended flag; false without a skater.
    static bool EndedByOwner();
    // Real ms since the start, the paused time left out; at most the time
    // up to the pause while paused.
    engine::u32 Elapsed() const;
    void RestartClock() { m_startTime = Now(); }

    // The text the HUD shows as the objective once it is reached.
    char m_objective[kObjectiveSize] = {};

private:
    engine::u32 m_pauseStart = 0;
    engine::u32 m_startTime = 0;
};
