#pragma once
// A challenge the skater takes.

class ZoneInformation;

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

    explicit Challenge(int kind = KIND_HIGH_SCORE) : m_kind(kind) { }
    virtual ~Challenge() = default;

    virtual void Update() { }
    // The challenge reached its end (won or lost).
    virtual bool IsCompleted() const = 0;
    // Stops the challenge's clock while the game is paused.
    virtual void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }

    int GetKind() const { return m_kind; }

    int m_kind;
    bool m_succeeded = false;
    bool m_forcedWin = false;
    // The zone of the current step; null for none.
    ZoneInformation* m_zone = nullptr;
    bool m_paused = false;
};
