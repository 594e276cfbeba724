#pragma once
// A world script object holding an optional skater and a settable fade.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/World/IWorldManager.h"

class FakeWorld : public SkateScriptWrapper, public IWorldManager
{
public:
    Scriptable* GetScriptObject() override { return this; }
    ISkater* GetSkater() override { return m_skater; }
    bool IsFading() const override { return m_fading; }

    ISkater* m_skater = nullptr;
    bool m_fading = false;
};
