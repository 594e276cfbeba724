#pragma once
// The carousels' sample scenes, also drawn by the carousel tests: a wheel
// of slots "slot_01".. on an arc (slot 4 at the origin, 150 units apart)
// with its clips "static", "left2right" and "right2left" (one slot in
// 0.3 s), and a camera behind and above slot 4 aimed at it. `scale`
// shrinks the scene (the board parts' is smaller, to suit their preview
// models): the wheel, and the camera's view, not its distance; `slotZ` sets
// the slots' height above the arc.

#include "packkit/AnimatedModelWriter.h"

packkit::AnimatedModelWriter CarouselWheel(int slots, float scale = 1, float slotZ = 0);
packkit::AnimatedModelWriter CarouselWheelClips(int slots, float scale = 1, float slotZ = 0);
packkit::AnimatedModelWriter CarouselCamera(float scale = 1);
