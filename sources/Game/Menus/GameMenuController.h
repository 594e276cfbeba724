#pragma once
// What the play state offers the menus that run over it: the pause menu
// shown (the game paused) or hidden (the game resumed), and the way back to
// the main menu, taken at the play state's next update.

class GameMenuController
{
public:
    virtual ~GameMenuController() = default;

    virtual void ShowMenu(bool show) = 0;
    virtual void ShowMainMenu() = 0;
};
