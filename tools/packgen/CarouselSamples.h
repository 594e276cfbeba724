#pragma once
// The carousels' sample scenes, also drawn by the carousel tests: a wheel
// of slots "slot_01".. on an arc (slot 4 at the origin, 150 units apart)
// with its clips "static", "left2right" and "right2left" (one slot in
// 0.3 s), and a camera behind and above slot 4 aimed at it.

#include "packkit/AnimatedModelWriter.h"

packkit::AnimatedModelWriter CarouselWheel(int slots);
packkit::AnimatedModelWriter CarouselWheelClips(int slots);
packkit::AnimatedModelWriter CarouselCamera();
