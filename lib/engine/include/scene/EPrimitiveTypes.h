/*
 * Turns an index count into a primitive count by how each type shares indices; leftovers that
 * complete no primitive are dropped.
 */
#pragma once
// Primitive types of vertex and index lists.

#include "EngineTypes.h"

namespace engine {
namespace scene {

enum E_PRIMITIVE_TYPE : s32
{
    EPT_POINTS = 0,
    EPT_LINE_STRIP,
    EPT_LINE_LOOP,
    EPT_LINES,
    EPT_TRIANGLE_STRIP,
    EPT_TRIANGLE_FAN,
    EPT_TRIANGLES,
    EPT_QUAD_STRIP,
    EPT_QUADS,
    EPT_POLYGON,
    EPT_POINT_SPRITES
};

// The number of primitives that indexCount indices make.
inline u32 getPrimitiveCount(E_PRIMITIVE_TYPE type, u32 indexCount)
{
    switch (type) {
    case EPT_LINE_STRIP:
        // The guard keeps the unsigned subtraction from wrapping at 0 indices.
        return indexCount > 1 ? indexCount - 1 : 0;
    case EPT_LINE_LOOP:
        // The closing line back to the start makes 4 indices give 4 lines.
        return indexCount > 1 ? indexCount : 0;
    case EPT_LINES:
        return indexCount / 2;
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN:
        return indexCount > 2 ? indexCount - 2 : 0;
    case EPT_TRIANGLES:
        return indexCount / 3;
    case EPT_QUAD_STRIP:
        // Two indices open the strip and each further pair adds a quad: 7 give 5 / 2 = 2.
        return indexCount > 3 ? (indexCount - 2) / 2 : 0;
    case EPT_QUADS:
        return indexCount / 4;
    case EPT_POLYGON:
        return indexCount > 2 ? 1 : 0;
    case EPT_POINTS:
    case EPT_POINT_SPRITES:
    // Values outside the enum count like points, one per index.
    default:
        return indexCount;
    }
}

} // namespace scene
} // namespace engine
