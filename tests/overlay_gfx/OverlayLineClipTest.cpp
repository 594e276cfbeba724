// Line clipping to the clip rectangle and the floor division of the
// overlay's drawing, without GL.

#include "System/CFMath.h"
#include "System/COrvixGraphics.h"

#include <gtest/gtest.h>

namespace {

using orvix::COrvixRect;

// Integer helpers are checked against tables of hand-worked cases: ClipLine moves a line's ends in
// place and returns whether anything is left, and FloorDivMod returns quotient and remainder
// through its last two arguments. Each failure names its case.
TEST(OverlayLineClipTest, EndsMoveOntoTheClipOrTheLineVanishes)
{
    // The far edges are exclusive, so column 109 and row 59 are the last a kept line may reach.
    const COrvixRect clip{ 10, 10, 110, 60 }; // 100 x 50 from (10, 10)
    const struct
    {
        const char* what;
        int in[4];
        bool kept;
        // Compared only when kept is true; the ends of a rejected line are not pinned.
        int out[4];
    } cases[] = {
        { "inside", { 20, 20, 40, 30 }, true, { 20, 20, 40, 30 } },
        { "left of the clip", { 0, 20, 5, 40 }, false, {} },
        { "below the clip", { 20, 60, 90, 70 }, false, {} },
        { "past a corner", { 0, 15, 15, 0 }, false, {} },
        { "across the top: starts at row 0", { 50, 0, 50, 30 }, true, { 50, 10, 50, 30 } },
        { "diagonally across the top", { 20, 0, 40, 20 }, true, { 30, 10, 40, 20 } },
        { "across the bottom: ends on the last row", { 50, 30, 50, 80 }, true, { 50, 30, 50, 59 } },
        { "across the right edge", { 100, 20, 120, 20 }, true, { 100, 20, 109, 20 } },
        { "ending just past the right edge", { 100, 30, 110, 30 }, true, { 100, 30, 109, 30 } },
        { "through both sides", { 0, 20, 200, 20 }, true, { 10, 20, 109, 20 } },
        { "from a left corner across", { 0, 30, 30, 0 }, true, { 10, 20, 20, 10 } },
    };
    for (const auto& c : cases) {
        int x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
        ASSERT_EQ(orvix::COrvixGraphics::ClipLine(clip, x1, y1, x2, y2), c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(x1, c.out[0]) << c.what;
            EXPECT_EQ(y1, c.out[1]) << c.what;
            EXPECT_EQ(x2, c.out[2]) << c.what;
            EXPECT_EQ(y2, c.out[3]) << c.what;
        }
    }
}

TEST(OverlayFloorDivModTest, QuotientRoundsDownAndTheRemainderIsNeverNegative)
{
    const struct
    {
        // Plain C++ division truncates, giving -7 / 2 = -3 remainder -1; rounding down gives -4
        // remainder 1, and q * b + r still equals a.
        int a, b, q, r;
    } cases[] = {
        { 7, 2, 3, 1 }, { -7, 2, -4, 1 }, { -8, 2, -4, 0 }, { 0, 5, 0, 0 }, { -1, 5, -1, 4 }, { 4, 5, 0, 4 },
    };
    for (const auto& c : cases) {
        // No case expects 99, so an output left unwritten fails.
        int q = 99, r = 99;
        orvix::CFMath::FloorDivMod(c.a, c.b, q, r);
        EXPECT_EQ(q, c.q) << c.a << " / " << c.b;
        EXPECT_EQ(r, c.r) << c.a << " mod " << c.b;
    }
}

} // namespace
