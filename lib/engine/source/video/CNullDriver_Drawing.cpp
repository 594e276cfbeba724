// CNullDriver: composite shapes built on the simple drawing operations, and
// the 2D clipping routine that every driver shares.

#include "video/CNullDriver.h"

#include "core/engineMath.h"
#include "video/ITexture.h"

#include <cmath>

namespace engine {
namespace video {

// The edges go through the virtual draw3DLine, so the outline appears only in a driver that
// implements it.
void CNullDriver::draw3DTriangle(const core::triangle3df& triangle, SColor color)
{
    draw3DLine(triangle.pointA, triangle.pointB, color);
    draw3DLine(triangle.pointB, triangle.pointC, color);
    draw3DLine(triangle.pointC, triangle.pointA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3df& box, SColor color)
{
    // Corner i takes the maximum of axis a when bit a of i is set; an edge
    // joins corners that differ in one bit.
    core::vector3df corners[8];
    for (u32 i = 0; i < 8; ++i) {
        // For example corner 5, binary 101, takes the maximum X, the minimum Y and the maximum Z.
        corners[i] = core::vector3df((i & 1) ? box.MaxEdge.X : box.MinEdge.X, (i & 2) ? box.MaxEdge.Y : box.MinEdge.Y,
                                     (i & 4) ? box.MaxEdge.Z : box.MinEdge.Z);
    }
    for (u32 i = 0; i < 8; ++i) {
        for (u32 bit = 1; bit < 8; bit <<= 1) {
            // Going only from a clear bit to a set one draws each of the 12 edges once: corner 0
            // joins 1, 2 and 4, corner 3 joins 7, and corner 7 starts none.
            if (!(i & bit))
                draw3DLine(corners[i], corners[i | bit], color);
        }
    }
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos)
{
    if (!texture)
        return;
    const core::dimension2d<s32>& size = texture->getOriginalSize();
    // The whole original image is drawn unclipped, in opaque white and with texture alpha off.
    draw2DImage(texture, destPos, core::rect<s32>(0, 0, size.Width, size.Height), nullptr, SColor(255, 255, 255, 255),
                false);
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                              const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                              s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                              bool useAlphaChannelOfTexture)
{
    core::position2d<s32> target = pos;
    for (u32 i = 0; i < indices.size(); ++i) {
        // Indices outside the rectangle list are skipped, not read.
        if (indices[i] < 0 || u32(indices[i]) >= sourceRects.size())
            continue;
        const core::rect<s32>& source = sourceRects[u32(indices[i])];
        draw2DImage(texture, target, source, clipRect, color, useAlphaChannelOfTexture);
        // With a start at X 10, a source width of 8 and a kerning of 1, the next image goes to X
        // 19. Y stays the same, and a negative kerning makes the images overlap.
        target.X += source.getWidth() + kerningWidth;
    }
}

void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
    draw2DRectangle(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 count)
{
    // Keeps zero out of the division below; one corner has no edge to draw.
    if (count < 2)
        return;
    const f32 fullCircle = 2.0f * core::PI;
    auto corner = [&](s32 i) {
        // Corner 0 lies at center.Y + radius. The offsets are truncated toward zero: with radius
        // 10 and 8 corners, corner 1 is at 7.07 on both axes and lands on 7.
        const f64 angle = f64(fullCircle * f32(i) / f32(count));
        return core::position2d<s32>(center.X + s32(std::sin(angle) * radius),
                                     center.Y + s32(std::cos(angle) * radius));
    };
    core::position2d<s32> previous = corner(0);
    const core::position2d<s32> first = previous;
    for (s32 i = 1; i < count; ++i) {
        const core::position2d<s32> current = corner(i);
        draw2DLine(current, previous, color);
        previous = current;
    }
    // Closes the outline; the loop draws count - 1 edges, and this is the last one.
    draw2DLine(previous, first, color);
}

namespace {

// Channel by channel in floats, clamped and truncated: to + s x (from - to).
SColor interpolateCorner(SColor to, SColor from, f32 s)
{
    auto mix = [s](u32 a, u32 b) {
        // Floats are needed because b may be below a, which would wrap in u32. From 0 to 255 with
        // s 0.5 gives 127.5, cut to 127.
        const f32 value = f32(a) + s * (f32(b) - f32(a));
        return u32(value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value));
    };
    return SColor(mix(to.getAlpha(), from.getAlpha()), mix(to.getRed(), from.getRed()),
                  mix(to.getGreen(), from.getGreen()), mix(to.getBlue(), from.getBlue()));
}

f32 keptShare(f32 t)
{
    // A cut of 0.25 keeps 0.75; a share outside 0 to 1 is clamped first, so the result is a valid
    // weight.
    return 1.0f - (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
}

} // namespace

bool CNullDriver::clip(core::rect<s32>& dest, core::rect<f32>& uv, const core::rect<s32>& clipRect, SColor* colors)
{
    core::position2d<s32>& ul = dest.UpperLeftCorner;
    core::position2d<s32>& lr = dest.LowerRightCorner;
    // Tested before anything is written, which is why a false result leaves the arguments intact.
    // The comparisons are strict, so a shared edge counts as meeting.
    if (ul.X > clipRect.LowerRightCorner.X || ul.Y > clipRect.LowerRightCorner.Y || lr.X < clipRect.UpperLeftCorner.X ||
        lr.Y < clipRect.UpperLeftCorner.Y)
        return false;
    // Corners: 0 upper-left, 1 lower-left, 2 lower-right, 3 upper-right. A
    // clipped edge's corners move toward the opposite edge's corners.
    auto moveCorners = [colors](f32 t, int a, int b, int c, int d) {
        if (!colors)
            return;
        const f32 s = keptShare(t);
        // Corners a and c move; b and d are the fixed ends. With t 0.25, corner a keeps three
        // quarters of its own colour and takes a quarter of b's.
        colors[a] = interpolateCorner(colors[b], colors[a], s);
        colors[c] = interpolateCorner(colors[d], colors[c], s);
    };
    if (clipRect.LowerRightCorner.X < lr.X) {
        // The test above ensures ul.X <= clipRect's right edge < lr.X, so the divisor is positive.
        // For X 0 to 100, texture 0 to 1 and a clip of 25 to 75, t is 0.25 and the right
        // coordinate becomes 0.75.
        const f32 t = f32(lr.X - clipRect.LowerRightCorner.X) / f32(lr.X - ul.X);
        uv.LowerRightCorner.X += t * (uv.UpperLeftCorner.X - uv.LowerRightCorner.X);
        moveCorners(t, 3, 0, 2, 1);
        // Moved last, since t needs the uncut width.
        lr.X = clipRect.LowerRightCorner.X;
    }
    if (clipRect.LowerRightCorner.Y < lr.Y) {
        const f32 t = f32(lr.Y - clipRect.LowerRightCorner.Y) / f32(lr.Y - ul.Y);
        uv.LowerRightCorner.Y += t * (uv.UpperLeftCorner.Y - uv.LowerRightCorner.Y);
        moveCorners(t, 1, 0, 2, 3);
        lr.Y = clipRect.LowerRightCorner.Y;
    }
    if (ul.X < clipRect.UpperLeftCorner.X) {
        // Measured on the rectangle as the right cut left it, together with its already cut
        // texture edge. In the example t is 25 / 75, and a third of 0.75 puts the left coordinate
        // at 0.25.
        const f32 t = f32(clipRect.UpperLeftCorner.X - ul.X) / f32(lr.X - ul.X);
        uv.UpperLeftCorner.X += t * (uv.LowerRightCorner.X - uv.UpperLeftCorner.X);
        moveCorners(t, 0, 3, 1, 2);
        ul.X = clipRect.UpperLeftCorner.X;
    }
    if (ul.Y < clipRect.UpperLeftCorner.Y) {
        const f32 t = f32(clipRect.UpperLeftCorner.Y - ul.Y) / f32(lr.Y - ul.Y);
        uv.UpperLeftCorner.Y += t * (uv.LowerRightCorner.Y - uv.UpperLeftCorner.Y);
        // The upper corners move toward the lower ones, whose colours already include the bottom
        // cut, just as the height used for t does.
        moveCorners(t, 0, 1, 3, 2);
        ul.Y = clipRect.UpperLeftCorner.Y;
    }
    return true;
}

} // namespace video
} // namespace engine
