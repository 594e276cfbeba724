#pragma once
// A world script object holding an optional skater and a settable fade, that
// counts its pauses, resumes and orientation changes.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/World/IWorldManager.h"

class FakeWorld : public SkateScriptWrapper, public IWorldManager
{
public:
    Scriptable* GetScriptObject() override { return this; }
    ISkater* GetSkater() override { return m_skater; }
    bool IsFading() const override { return m_fading; }
    void pause() override { ++m_pauses; }
    void resume() override { ++m_resumes; }
    void OnOrientationChanged() override { ++m_orientationChanges; }

    ISkater* m_skater = nullptr;
    bool m_fading = false;
    int m_pauses = 0;
    int m_resumes = 0;
    int m_orientationChanges = 0;
};
