#pragma once
// The grind rail the world's rail search found for the skater this update:
// the rail's mesh buffer (null: none), the segment and the point on it
// closest to the board, and what the rail's node says of it. The world
// writes it; the skater's grinds read it.

#include "core/vector3d.h"

namespace engine {
namespace scene {
class IMeshBuffer;
}
} // namespace engine

struct SkaterRail
{
    // The sound types of the rail's surface.
    static constexpr int kWood = 25;
    static constexpr int kMetal = 26;
    static constexpr int kAsphalt = 28;

    const engine::scene::IMeshBuffer* buffer = nullptr;
    int segment = -1;
    engine::core::vector3df point{ 0.0f, 0.0f, 0.0f };
    // The rail's vertices are relative to its parent node's position.
    engine::core::vector3df parentPosition{ 0.0f, 0.0f, 0.0f };
    engine::core::vector3df segmentStart{ 0.0f, 0.0f, 0.0f };
    engine::core::vector3df segmentEnd{ 0.0f, 0.0f, 0.0f };
    bool lip = false;
    bool onlyLip = false;
    int challengeId = -1;
    int grindIndex = -1;
    int part = -1;
    int glowSpline = -1;
    // kWood, kMetal, kAsphalt or -1.
    int soundType = -1;
    // The skater faces against the rail's direction of travel.
    bool reversed = false;
    // The rail belongs to challenge 10.
    bool challenge10 = false;
};
