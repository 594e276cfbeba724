#pragma once
// What the in-game menus ask of the play state that owns them: open or
// close the pause menu (pausing or resuming the game), and leave for the
// main menu at the next update.

class GameMenuController
{
public:
    virtual ~GameMenuController() = default;

    virtual void ShowMenu(bool show) = 0;
    virtual void ShowMainMenu() = 0;
};
