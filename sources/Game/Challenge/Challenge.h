#pragma once
// A challenge the skater takes.

class Challenge
{
public:
    virtual ~Challenge() = default;
    // Stops the challenge's clock while the game is paused.
    virtual void Pause() = 0;
    // The challenge reached its end (won or lost).
    virtual bool IsCompleted() const = 0;
};
