#pragma once
// The level plan of the world benchmarks: 12 areas in a 4 x 3 grid, 4,000
// units apart, things spread over each area's 3,600-unit square.

#include "core/vector3d.h"
#include "packkit/WorldSceneWriter.h"

namespace benchsupport {

constexpr int kAreas = 12;
constexpr float kAreaSpacing = 4000.0f;

inline engine::core::vector3df AreaCentre(int area)
{
    return engine::core::vector3df(kAreaSpacing * float(area % 4), kAreaSpacing * float(area / 4), 0.0f);
}

// The area whose centre is nearest to a point of the grid.
inline int AreaAt(const engine::core::vector3df& at)
{
    return int(at.X / kAreaSpacing + 0.5f) + 4 * int(at.Y / kAreaSpacing + 0.5f);
}

// Place i of things spread over the area around c.
inline packkit::WorldSceneWriter::Point Spot(const engine::core::vector3df& c, int i)
{
    return { c.X - 1800.0f + float((i * 37) % 3600), c.Y - 1800.0f + float((i * 53) % 3600), 0.0f };
}

} // namespace benchsupport
