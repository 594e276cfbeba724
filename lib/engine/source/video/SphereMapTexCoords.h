#pragma once
// Software sphere-map texture coordinates (OpenGL ES 1.1 has no sphere-map
// generation): the fixed-function formula in eye space, on strided float
// data in place, two f32 per output vertex, stored turned by the 3D
// orientation: 0 (s, t), 1 (t, 1 - s), 2 (s, 1 - t), 3 (t, s).

#include "EngineTypes.h"
#include "core/CMatrix4.h"
#include "video/EDriverTypes.h"

namespace engine {
namespace video {

// From eye-space positions and normals, vertices start to end (exclusive);
// the pointers address vertex start. normalMatrix may be null: the normals
// then go through modelView's 3x3 part without normalisation.
void computeSphereMapTexCoords(const core::matrix4& modelView, const core::matrix4* normalMatrix, u32 start, u32 end,
                               const void* positions, u32 positionStride, const void* normals, u32 normalStride,
                               void* out, u32 outStride, E_ORTHO_ORIENTATION orientation);

// The cheaper form from normals alone: s = 0.5 + 0.5 nx, t = 0.5 + 0.5 ny.
void computeSimpleSphereMapTexCoords(const core::matrix4& modelView, u32 start, u32 end, const void* normals,
                                     u32 normalStride, void* out, u32 outStride, bool normalize,
                                     E_ORTHO_ORIENTATION orientation);

} // namespace video
} // namespace engine
