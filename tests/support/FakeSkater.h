#pragma once
// A skater script object with settable flags, challenge and challenge
// number that counts its fall sounds.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/Skate/ISkater.h"

class FakeSkater : public SkateScriptWrapper, public ISkater
{
public:
    Scriptable* GetScriptObject() override { return this; }
    bool IsPaused() const override { return m_paused; }
    void playFallSound() override { ++m_fallSounds; }
    Challenge* GetCurrentChallenge() override { return m_challenge; }
    int GetCurrentChallengeNumber() const override { return m_challengeNumber; }
    bool IsBlocked() const override { return m_blocked; }
    bool IsInChallengeDialog() const override { return m_inChallengeDialog; }
    int GetType() override { return 1; }

    bool m_paused = false;
    int m_fallSounds = 0;
    Challenge* m_challenge = nullptr;
    int m_challengeNumber = -1;
    bool m_blocked = false;
    bool m_inChallengeDialog = false;
};
