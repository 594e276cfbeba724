#pragma once
// The virtual pad as a script object: its automat reads the pad state. The
// application steps it after the updatables on every frame with a step due.

#include "Game/Scripts/SkateScriptWrapper.h"

class CControlManager : public SkateScriptWrapper
{
public:
    // Runs the pad's automat when enabled.
    void Update(int ms);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

private:
    bool m_enabled = false;
};
