#pragma once
// The in-game HUD. Other subsystems reach the live one through the static
// `m_hudMenu`, set by the constructor and cleared by the destructor. Holds
// what the application asks of the HUD so far; its movie, pad and screens
// are completed here as the menus are built.

class HudMenu
{
public:
    HudMenu();
    ~HudMenu();
    HudMenu(const HudMenu&) = delete;
    HudMenu& operator=(const HudMenu&) = delete;

    // The screen turned: the HUD's camera rebuilds its view and projection.
    // The HUD has no 3D view yet, so there is nothing to rebuild.
    void OnOrientationChanged() { }

    // The live HUD, or null.
    static HudMenu* m_hudMenu;

    // The HUD's own menu is open, which holds the game still.
    bool m_menuShown = false;
};
