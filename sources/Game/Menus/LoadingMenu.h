#pragma once
// The loading screen shown while the main menu or a level loads step by
// step. Other subsystems reach the live one through the static
// `m_LoadingMenu` (null when none shows): while it is set, the sound
// engine's check for other audio does not restart the soundtrack. Its
// movie and progress come with the menus.

class LoadingMenu
{
public:
    LoadingMenu();
    virtual ~LoadingMenu();
    LoadingMenu(const LoadingMenu&) = delete;
    LoadingMenu& operator=(const LoadingMenu&) = delete;

    // The live loading screen, or null.
    static LoadingMenu* m_LoadingMenu;
};
