#pragma once
// The carousels' sample scenes, also drawn by the carousel tests: a wheel
// of slots "slot_01".. on an arc (slot 4 at the origin) with its clips
// "static", "left2right" and "right2left" (one slot in 0.3 s), and a camera
// behind and above slot 4 aimed at it. `scale` shrinks the scene (the board
// parts' is smaller, to suit their preview models): the wheel, and the
// camera's view, not its distance.

#include "packkit/AnimatedModelWriter.h"

// How the slots lie: `spacing` units apart along x (before `scale`),
// bending back; `slotZ` above the arc. A board part's slot shows the part
// whole, its middle on the arc: it turns the preview's own turn and tilt
// back, lays the part's length across the view (turned `partTurn` about z),
// tips its top `partTilt` towards the camera (about x) and grows it by
// `partGrow`.
struct WheelSlots
{
    float scale = 1;
    float spacing = 150;
    float slotZ = 0;
    bool boardPart = false;
    float partTurn = 0, partTilt = 0, partGrow = 1;
};

packkit::AnimatedModelWriter CarouselWheel(int slots, const WheelSlots& look = {});
packkit::AnimatedModelWriter CarouselWheelClips(int slots, const WheelSlots& look = {});
packkit::AnimatedModelWriter CarouselCamera(float scale = 1);
