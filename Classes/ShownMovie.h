#pragma once
// The Flash movie the player sees and touches: the top game state's shown
// menu's (the loading screen, a main-menu screen, the HUD or the pause
// menu). Input scripts and the desktop's hands look for its clips.

class RenderFX;

class ShownMovie
{
public:
    // Null while no state shows a movie.
    static RenderFX* Get();
};
