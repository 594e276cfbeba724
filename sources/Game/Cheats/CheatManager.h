#pragma once
// The developer cheats. The application creates, initialises and steps it;
// the cheats themselves come with the game's menus.

#include "Core/IUpdatable.h"

class CheatManager : public IUpdatable
{
public:
    virtual void Init();
    void update(double dt) override;
    // The developer cheat mode: off until the cheats arm it.
    virtual bool IsCheatOn() const { return false; }

    // On while a level is loaded.
    void Enable(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

private:
    bool m_enabled = false;
};
