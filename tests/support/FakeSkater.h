#pragma once
// A skater script object with a settable paused flag that counts its fall
// sounds.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/Skate/ISkater.h"

class FakeSkater : public SkateScriptWrapper, public ISkater
{
public:
    Scriptable* GetScriptObject() override { return this; }
    bool IsPaused() const override { return m_paused; }
    void playFallSound() override { ++m_fallSounds; }
    int GetType() override { return 1; }

    bool m_paused = false;
    int m_fallSounds = 0;
};
