#pragma once
// Whether a line segment and an axis-aligned box share a point: the
// separating-axis test over the box's three axes and the three cross
// products of the segment's direction with them. Touching counts.

#include "core/aabbox3d.h"
#include "core/vector3d.h"

bool SegmentTouchesBox(const engine::core::vector3df& a, const engine::core::vector3df& b,
                       const engine::core::aabbox3df& box);
