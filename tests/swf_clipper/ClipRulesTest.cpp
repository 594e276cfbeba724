// The clip's rules: trivial results, contour pre-selection, the four
// operations and even-odd filling.

#include "ClipperTestSupport.h"

#include "swfplayer/gpc.h"
#include "swfplayer/gpc_nodes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace cliptest;
using namespace swfplayer;

namespace {

const std::vector<float> SQUARE = { 0, 0, 100, 0, 100, 100, 0, 100 };
const std::vector<float> SHIFTED_SQUARE = { 50, 50, 150, 50, 150, 150, 50, 150 };

TEST(ClipRules, TrivialResultsLeaveTheArenaUntouched)
{
    struct Case
    {
        gpc_op op;
        bool subject, clip;
    };
    const Case cases[] = {
        { GPC_DIFF, false, false }, { GPC_INT, false, false }, { GPC_XOR, false, false }, { GPC_UNION, false, false },
        { GPC_DIFF, false, true },  { GPC_INT, false, true },  { GPC_INT, true, false },
    };
    for (const Case& c : cases) {
        Polygon subject(c.subject ? Paths{ SQUARE } : Paths{});
        Polygon window(c.clip ? Paths{ SHIFTED_SQUARE } : Paths{});
        s_gpc_stack_offset = 40;
        gpc_tristrip result = { 7, reinterpret_cast<gpc_contour*>(&result) };
        gpc_tristrip_clip(c.op, subject.get(), window.get(), &result);
        EXPECT_EQ(0, result.num_strips) << c.op << c.subject << c.clip;
        EXPECT_EQ(nullptr, result.strips);
        EXPECT_EQ(40, s_gpc_stack_offset);
    }
}

TEST(ClipRules, AnEmptyPolygonLeavesTheOtherForTheOtherOperations)
{
    struct Case
    {
        gpc_op op;
        bool subject_only;
    };
    for (const Case& c : { Case{ GPC_DIFF, true }, Case{ GPC_XOR, true }, Case{ GPC_UNION, true },
                           Case{ GPC_XOR, false }, Case{ GPC_UNION, false } }) {
        Polygon square({ SQUARE });
        Polygon none({});
        const gpc_tristrip result = c.subject_only ? clip(c.op, square, none) : clip(c.op, none, square);
        EXPECT_NEAR(10000, stripArea(result), 1e-6) << c.op << c.subject_only;
    }
}

TEST(ClipRules, OverlappingSquaresGiveEachOperationsArea)
{
    struct Case
    {
        gpc_op op;
        double area;
    };
    for (const Case& c :
         { Case{ GPC_DIFF, 7500 }, Case{ GPC_INT, 2500 }, Case{ GPC_XOR, 15000 }, Case{ GPC_UNION, 17500 } }) {
        Polygon subject({ SQUARE });
        Polygon window({ SHIFTED_SQUARE });
        const gpc_tristrip result = clip(c.op, subject, window);
        EXPECT_NEAR(c.area, stripArea(result), 1e-6) << c.op;
        EXPECT_TRUE(insideJointBox(result, subject, window));
    }
}

TEST(ClipRules, ContoursFillEvenOdd)
{
    // A square with a square hole (wound either way), against a square over
    // the hole's right half and beyond.
    const std::vector<float> hole = { 25, 25, 75, 25, 75, 75, 25, 75 };
    const std::vector<float> reversed_hole = { 25, 25, 25, 75, 75, 75, 75, 25 };
    const std::vector<float> window_path = { 50, 0, 150, 0, 150, 100, 50, 100 };
    for (const std::vector<float>& h : { hole, reversed_hole }) {
        Polygon subject({ SQUARE, h });
        Polygon window({ window_path });
        EXPECT_NEAR(5000 - 1250, stripArea(clip(GPC_INT, subject, window)), 1e-6);
        EXPECT_NEAR(15000 - 1250, stripArea(clip(GPC_UNION, subject, window)), 1e-6);
    }
}

TEST(ClipRules, DisjointBoxesGiveNoStripsAndNoArray)
{
    // Both contours are left out: nothing is built beyond their boxes.
    Polygon subject({ { 0, 0, 100, 0, 50, 100 } });
    Polygon window({ { 200, 0, 300, 0, 250, 100 } });
    const gpc_tristrip result = clip(GPC_INT, subject, window);
    EXPECT_EQ(0, result.num_strips);
    EXPECT_EQ(nullptr, result.strips);
    EXPECT_EQ(int(2 * sizeof(gpc_box)), s_gpc_stack_offset);
}

TEST(ClipRules, PreSelectedContoursGetTheirCountsBack)
{
    // Far-away contours are left out of the intersection and the difference
    // but must read as they were afterwards; they still count for the others.
    const std::vector<float> far = { 1000, 1000, 1100, 1000, 1050, 1100 };
    for (gpc_op op : { GPC_DIFF, GPC_INT, GPC_XOR, GPC_UNION }) {
        Polygon subject({ SQUARE, far });
        Polygon window({ SHIFTED_SQUARE, { -500, -500, -400, -500, -450, -400 } });
        const gpc_tristrip result = clip(op, subject, window);
        for (const Polygon* polygon : { &subject, &window }) {
            const gpc_polygon* p = const_cast<Polygon*>(polygon)->get();
            for (int i = 0; i < p->num_contours; i++)
                EXPECT_EQ(int(polygon->points()[i].size()), p->contours[i].num_vertices) << op;
        }
        const double far_triangles = op == GPC_XOR || op == GPC_UNION ? 2 * 5000 : op == GPC_DIFF ? 5000 : 0;
        const double squares[] = { 7500, 2500, 15000, 17500 };
        EXPECT_NEAR(squares[op] + far_triangles, stripArea(result), 1e-6) << op;
    }
}

TEST(ClipRules, AFarVertexLeavesTheNearGeometryExact)
{
    // An edge from -3e38 up to the small shape: x near its top end must not
    // come from its far bottom end, where rounding alone is 1e22.
    const std::vector<float> spike = { 0, 0, 320, 0, 320, 320, -3e38f, -2e36f, 328, 0 };
    const std::vector<float> near_square = { 0, 0, 400, 0, 400, 400, 0, 400 };
    for (gpc_op op : { GPC_DIFF, GPC_INT, GPC_XOR, GPC_UNION }) {
        Polygon subject({ spike });
        Polygon window({ near_square });
        const gpc_tristrip result = clip(op, subject, window);
        EXPECT_TRUE(insideJointBox(result, subject, window)) << op;
    }
}

TEST(ClipRules, CrossingsHighAboveTheBeamBottomStayFinite)
{
    // The two edges cross 4.5e38 above the beam's bottom, beyond the float
    // range, though every coordinate is a float.
    Polygon subject({ { -1e30f, -3e38f, 1e30f, 3e38f, -1e30f, 3e38f } });
    Polygon window({ { 0.5e30f, -3e38f, 2e30f, -3e38f, 0.5e30f, 3e38f } });
    for (gpc_op op : { GPC_DIFF, GPC_INT, GPC_XOR, GPC_UNION }) {
        const gpc_tristrip result = clip(op, subject, window);
        EXPECT_GT(result.num_strips, 0) << op;
        EXPECT_TRUE(insideJointBox(result, subject, window)) << op;
    }
}

} // namespace
