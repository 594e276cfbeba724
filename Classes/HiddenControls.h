#pragma once
// The HUD's buttons while a box or a fade hides them, for the desktop's
// hands. A touch that begins on a hidden button's place and is still held
// when the button shows again rolls over it and presses it: the press that
// closed a box would also ollie. Such a touch lands instead on a clear
// place of the shown movie, which it keeps until it lifts: off the HUD's
// controls, shown or hidden, off every shown button (a box's own), and on
// the stage's right half (the stick's d-pad moves under any new touch on
// the left half once it shows). Places are screen pixels, as the movie's
// bounds.

class RenderFX;

class HiddenControls
{
public:
    // Pixels between a clear place and a control's or button's edge.
    static constexpr float MARGIN = 2.0f;
    // The clear places tried lie on a grid of this step.
    static constexpr float STEP = 4.0f;

    // Whether the point lies on the place of one of the movie's control
    // buttons (A, B, pause, map) and on no shown button: that button is
    // hidden, and no box's button takes the touch there.
    static bool Covers(RenderFX& movie, float x, float y);
    // The clear place nearest to the point; false when the movie has none.
    static bool ClearPlace(RenderFX& movie, float x, float y, float& clearX, float& clearY);
};
