#pragma once
// One menu movie as every Flash menu owns it: loaded into a VLRenderFX with
// the menu as its listener, advanced each frame by the application's fixed
// step clamped to 1 to 50 ms, fed up to three finger touches as its cursors,
// and drawn into the 320 x 480 viewport.
//
// Touches are assigned to cursors in slot order: a touch that drives a
// cursor keeps it until it lifts; a new touch in slot 0, 1 or 2 takes the
// cursor of its number when that one is free, any other new touch the first
// free cursor; with none free it drives nothing. A lifted touch is released
// at its last position, and its cursor takes no new touch in that frame.

#include "menufx/RenderFX.h"

class TouchScreenBase;
class VLRenderFX;

class SwfMenu
{
public:
    static constexpr int CURSORS = 3;
    // The frame time handed to the movie, milliseconds.
    static constexpr float MIN_STEP_MS = 1.0f;
    static constexpr float MAX_STEP_MS = 50.0f;

    // With params the movie gets a glyph context of its own, destroyed with
    // it; otherwise it uses the default context.
    SwfMenu(const char* path, RenderFX::EventListener* listener, RenderFX::InitializationParameters* params);
    virtual ~SwfMenu();
    SwfMenu(const SwfMenu&) = delete;
    SwfMenu& operator=(const SwfMenu&) = delete;

    void Update();
    void Render();

    // Touch-screen slot that drives cursor k; -1 for none.
    int m_touchId[CURSORS] = { -1, -1, -1 };
    VLRenderFX* m_movie = nullptr;
    RenderFX::Cursor m_cursor[CURSORS];
    // Update and Render do nothing while false.
    bool m_enabled = true;
    // How many cursors reach the movie each frame (0 to 3).
    int m_cursorCount = CURSORS;
    // Touches on the screen in the previous frame.
    int m_touchCount = 0;
    // More touches are on the screen than in the previous frame.
    bool m_newTouch = false;

private:
    // Cursors whose touch lifted; they report the release this frame.
    void ReleaseEndedTouches(const TouchScreenBase& screen, bool (&releasing)[CURSORS]);
    void AssignTouches(const TouchScreenBase& screen, const bool (&releasing)[CURSORS]);
    // The cursor for the touch in slot, or -1.
    int ChooseCursor(int slot, const bool (&releasing)[CURSORS]) const;
};
