#pragma once
// What the script functions outside the skater ask of it.

class Scriptable;

class ISkater
{
public:
    virtual ~ISkater() = default;

    // The skater as a script object.
    virtual Scriptable* GetScriptObject() = 0;
    // Set while the game is paused (pause menu, HUD pause).
    virtual bool IsPaused() const = 0;
    // Stops the rolling sounds and plays one of the fall sounds at random.
    virtual void playFallSound() = 0;
};
