// CNullDriver: the orientation maths, turning matrices and screen positions
// a quarter, half or three quarters.

#include "video/CNullDriver.h"

#include <cmath>
#include <utility>

namespace engine {
namespace video {

// Rotates view matrices, projection matrices and positions in quarter turns. The matrix methods
// change 16 floats in place and take the orientation as an argument, while the position methods
// read it from getOrientation3D and the size from ViewPort. The two position methods undo each
// other, so a change to a case in one needs its counterpart in the other.
void CNullDriver::Orientation3DViewTransform(f32* m, E_ORTHO_ORIENTATION orientation)
{
    // The three steps together turn the first two values (a, b) of each group of four into (-b, a)
    // for 90, (-a, -b) for 180 and (b, -a) for 270.
    if (orientation == EOO_90 || orientation == EOO_270) {
        for (u32 i = 0; i < 16; i += 4)
            std::swap(m[i], m[i + 1]);
    }
    if (orientation == EOO_180 || orientation == EOO_270) {
        for (u32 i = 1; i < 16; i += 4)
            m[i] = -m[i];
    }
    if (orientation == EOO_90 || orientation == EOO_180) {
        for (u32 i = 0; i < 16; i += 4)
            m[i] = -m[i];
    }
}

void CNullDriver::Orientation3DProjectionTransform(f32* m, E_ORTHO_ORIENTATION orientation)
{
    if (orientation != EOO_90 && orientation != EOO_270)
        return;
    // The field of view recomputed for the exchanged axes of a quarter turn.
    const f32 w = m[0];
    // Neither scale may be zero. With w = 1 and h = 2, t is 0.25, so m[5] becomes 4 and m[0]
    // becomes 2: the old h moves to m[0] and the ratio h / w is kept.
    const f32 h = m[5];
    const f32 fov = 2.0f * std::atan(1.0f / h);
    const f32 t = std::tan(fov * 0.5f) * w / h;
    const f32 fov2 = 2.0f * std::atan(t);
    m[5] = f32(1.0 / std::tan(f64(fov2) * 0.5));
    m[0] = m[5] / (h / w);
}

void CNullDriver::Orientation3D_Internal2ScreenPos(s32& x, s32& y)
{
    const s32 width = ViewPort.getWidth();
    const s32 height = ViewPort.getHeight();
    const s32 ox = x;
    const s32 oy = y;
    switch (getOrientation3D()) {
    case EOO_90:
        // With a height of 480, (100, 50) becomes (430, 100), and the 90 case of
        // Orientation3D_ScreenPos2Internal turns that back into (100, 50).
        x = height - oy;
        y = ox;
        break;
    case EOO_180:
        x = width - ox;
        y = height - oy;
        break;
    case EOO_270:
        x = oy;
        y = width - ox;
        break;
    default:
        break;
    }
}

void CNullDriver::Orientation3D_ScreenPos2Internal(s32& x, s32& y)
{
    const s32 width = ViewPort.getWidth();
    const s32 height = ViewPort.getHeight();
    const s32 ox = x;
    const s32 oy = y;
    switch (getOrientation3D()) {
    case EOO_90:
        x = oy;
        y = height - ox;
        break;
    case EOO_180:
        x = width - ox;
        y = height - oy;
        break;
    case EOO_270:
        x = width - oy;
        y = ox;
        break;
    default:
        break;
    }
}

} // namespace video
} // namespace engine
