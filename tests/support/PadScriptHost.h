#pragma once
// The recording script host, but with a real pad behind "GetControl", so
// that the skater's automats read the pad the test drives.

#include "Game/ControlHandlers/CControlManager.h"
#include "support/FakeScriptHost.h"

class PadScriptHost : public FakeScriptHost
{
public:
    explicit PadScriptHost(CControlManager& pad) : m_pad(pad) { }
    Scriptable* GetControlManager() override { return &m_pad; }

private:
    CControlManager& m_pad;
};
