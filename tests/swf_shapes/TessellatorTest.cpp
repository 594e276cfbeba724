// The two tessellators: trapezoids and line strips of the sweep, curve
// flattening and its depth cap, reverse edges, crossings, the budget, and
// the areas both cover for random polygons with holes.

#include "ShapeTestSupport.h"

#include "support/RandomPolygons.h"
#include "swfplayer/tesselate.h"
#include "swfplayer/tesselate_new.h"

#include <gtest/gtest.h>

namespace {

using namespace swfshapes;
namespace tess = swfplayer::tesselate;
namespace tess_new = swfplayer::tesselate_new;

typedef std::vector<std::vector<float>> Polygons;

const Polygons kSquare = { { 0, 0, 100, 0, 100, 100, 0, 100 } };

// With a budget that does not limit a curve's splits.
std::vector<swfplayer::point> curve_polyline(float tolerance, float cx, float cy, float ax, float ay)
{
    TrapezoidRecorder out;
    out.m_budget = swfplayer::tessellation_budget(1 << 24, 1 << 24);
    tess::begin_shape(&out, tolerance);
    tess::begin_path(-1, -1, 0, 0, 0);
    tess::add_curve_segment(cx, cy, ax, ay);
    tess::end_path();
    tess::end_shape();
    return out.lines.empty() ? std::vector<swfplayer::point>() : out.lines[0].points;
}

TEST(TessellatorTest, SquareGivesOneTrapezoidOfItsFill)
{
    TrapezoidRecorder out;
    trapezoids_of(&out, kSquare, 0);
    ASSERT_EQ(1u, out.trapezoids.size());
    const tess::trapezoid& t = out.trapezoids[0].shape;
    EXPECT_EQ(0, out.trapezoids[0].style);
    EXPECT_EQ((std::vector<float>{ 0, 100, 0, 0, 100, 100 }),
              (std::vector<float>{ t.m_y0, t.m_y1, t.m_lx0, t.m_lx1, t.m_rx0, t.m_rx1 }));
}

TEST(TessellatorTest, SquareFilledOnItsRightOrOnNeitherSide)
{
    TrapezoidRecorder right;
    trapezoids_of(&right, { { 0, 0, 0, 100, 100, 100, 100, 0 } }, -1, 3);
    ASSERT_EQ(1u, right.trapezoids.size());
    EXPECT_EQ(3, right.trapezoids[0].style);
    EXPECT_DOUBLE_EQ(10000, right.area(3));

    TrapezoidRecorder none;
    trapezoids_of(&none, kSquare, -1, -1, 2);
    EXPECT_TRUE(none.trapezoids.empty());
    ASSERT_EQ(1u, none.lines.size());
    EXPECT_EQ(2, none.lines[0].style);
    EXPECT_EQ(5u, none.lines[0].points.size());
}

TEST(TessellatorTest, CurvesAreFlattenedToTheTolerance)
{
    // The chord's middle (50, 50) lies 50 from the curve's (75, 25); each
    // half lies 12.5 from its own.
    const std::vector<swfplayer::point> split = curve_polyline(15, 100, 0, 100, 100);
    ASSERT_EQ(3u, split.size());
    EXPECT_EQ(75, split[1].m_x);
    EXPECT_EQ(25, split[1].m_y);
    EXPECT_EQ(2u, curve_polyline(60, 100, 0, 100, 100).size());
    // A control point on the anchor is a straight edge.
    EXPECT_EQ(2u, curve_polyline(0.001f, 100, 100, 100, 100).size());
    // No tolerance means one twip.
    EXPECT_EQ(curve_polyline(1, 100, 0, 100, 100).size(), curve_polyline(0, 100, 0, 100, 100).size());
}

TEST(TessellatorTest, CurveSplitsStopSixteenLevelsDeep)
{
    // Near the origin floats keep splitting this curve far below a twip:
    // without a limit it gives over 85,000 segments by 40 levels.
    const std::vector<swfplayer::point> polyline = curve_polyline(1e-30f, 1, 0, 1, 1);
    EXPECT_LE(polyline.size(), (1u << 16) + 1);
    ASSERT_FALSE(polyline.empty());
    EXPECT_EQ(1, polyline.back().m_x);
    EXPECT_EQ(1, polyline.back().m_y);
}

TEST(TessellatorTest, EdgeAndItsReverseCancel)
{
    // A square with an edge down its middle drawn both ways with the same
    // styles on its left and right: stored upper end first, the two have
    // their styles swapped, and cancel.
    TrapezoidRecorder out;
    tess::begin_shape(&out, 15);
    tess::begin_path(0, -1, -1, 0, 0);
    for (const auto& p : std::vector<std::pair<float, float>>{ { 100, 0 }, { 100, 100 }, { 0, 100 }, { 0, 0 } })
        tess::add_curve_segment(p.first, p.second, p.first, p.second);
    tess::end_path();
    tess::begin_path(1, 2, -1, 50, 0);
    tess::add_curve_segment(50, 100, 50, 100);
    tess::end_path();
    tess::begin_path(1, 2, -1, 50, 100);
    tess::add_curve_segment(50, 0, 50, 0);
    tess::end_path();
    tess::end_shape();
    ASSERT_EQ(1u, out.trapezoids.size());
    EXPECT_EQ(0, out.trapezoids[0].style);
    EXPECT_EQ(100, out.trapezoids[0].shape.m_rx0);
}

TEST(TessellatorTest, CrossingEdgesAreUntwisted)
{
    // A bow tie: its diagonals cross inside the one band.
    TrapezoidRecorder out;
    trapezoids_of(&out, { { 0, 0, 100, 100, 100, 0, 0, 100 } }, 0);
    ASSERT_FALSE(out.trapezoids.empty());
    for (const TrapezoidRecorder::Trapezoid& t : out.trapezoids) {
        EXPECT_LE(t.shape.m_lx0, t.shape.m_rx0);
        EXPECT_LE(t.shape.m_lx1, t.shape.m_rx1);
    }
}

TEST(TessellatorTest, LineStripsNeedTwoPointsAndAreSentOnce)
{
    TrapezoidRecorder out;
    tess::begin_shape(&out, 15);
    tess::begin_path(-1, -1, 0, 10, 10);
    tess::end_path();
    EXPECT_TRUE(out.lines.empty());
    tess::begin_path(-1, -1, 0, 10, 10);
    tess::add_curve_segment(20, 10, 20, 10);
    tess::end_path();
    tess::end_path();
    tess::end_shape();
    EXPECT_EQ(1u, out.lines.size());
    EXPECT_TRUE(out.trapezoids.empty());
}

TEST(TessellatorTest, SpentBudgetStopsTheSweepAndTheSplits)
{
    ascore::LogRecorder log;
    TrapezoidRecorder out;
    // Ten bands of a comb; a budget for fewer band pieces than the sweep takes.
    std::vector<float> comb = { 0, 0 };
    for (int i = 0; i < 10; ++i) {
        comb.insert(comb.end(), { float(20 * i + 10), float(10 * i + 10), float(20 * i + 20), 0 });
    }
    comb.insert(comb.end(), { 200, 200, 0, 200 });
    out.m_budget = swfplayer::tessellation_budget(1000, 12);
    trapezoids_of(&out, { comb }, 0);
    EXPECT_LT(out.area(0), testsupport::polygonArea({ comb }));
    EXPECT_TRUE(ascore::LogRecorder::contains("shape too complex"));

    // With no segments left, a curve is its chord.
    TrapezoidRecorder line;
    line.m_budget = swfplayer::tessellation_budget(0, 100);
    tess::begin_shape(&line, 1);
    tess::begin_path(-1, -1, 0, 0, 0);
    tess::add_curve_segment(100, 0, 100, 100);
    tess::end_path();
    tess::end_shape();
    ASSERT_EQ(1u, line.lines.size());
    EXPECT_EQ(2u, line.lines[0].points.size());
}

TEST(TessellatorTest, TrapezoidsAndTrianglesCoverRandomPolygonsWithHoles)
{
    for (uint32_t seed : { 1u, 7u, 42u, 1234u }) {
        SCOPED_TRACE(seed);
        const Polygons polygon = testsupport::randomPolygonWithHoles(seed, 60, 5, 12);
        const double expected = testsupport::polygonArea(polygon);
        TrapezoidRecorder trapezoids;
        trapezoids_of(&trapezoids, polygon, 0);
        EXPECT_NEAR(expected, trapezoids.area(0), expected * 1e-4);
        MeshRecorder triangles;
        triangles_of(&triangles, polygon, 0);
        EXPECT_NEAR(expected, triangles.area(0), expected * 1e-4);
        EXPECT_EQ(1, triangles.ended_shapes);
    }
}

TEST(TessellatorTest, PathJoiningClosesOutlinesSplitOverPaths)
{
    // A square in two open halves; the second with a line.
    MeshRecorder halves;
    tessellate_paths<tess_new::mesh_accepter>(
        &halves, kTriangles, { { 0, -1, -1, { 0, 0, 100, 0, 100, 100 } }, { 0, -1, 0, { 100, 100, 0, 100, 0, 0 } } });
    ASSERT_EQ(1u, halves.lists.size());
    EXPECT_EQ(2, halves.lists[0].declared_triangles);
    EXPECT_DOUBLE_EQ(10000, halves.area(0));
    EXPECT_EQ(1, halves.ended_lists);
    ASSERT_EQ(1u, halves.lines.size());
    EXPECT_EQ(3, halves.lines[0].second);

    // A square in four pieces out of order, a second one in two, a piece
    // that never closes, and a square filled on its right only.
    MeshRecorder pieces;
    tessellate_paths<tess_new::mesh_accepter>(&pieces, kTriangles,
                                              { { 0, -1, -1, { 100, 100, 0, 100 } },
                                                { 0, -1, -1, { 500, 500, 550, 500, 550, 550 } },
                                                { 0, -1, -1, { 0, 0, 100, 0 } },
                                                { 0, -1, -1, { 0, 100, 0, 0 } },
                                                { 0, -1, -1, { 900, 900, 950, 900, 950, 950 } },
                                                { 0, -1, -1, { 550, 550, 500, 550, 500, 500 } },
                                                { 0, -1, -1, { 100, 0, 100, 100 } },
                                                { -1, 1, -1, { 1000, 0, 1000, 100, 1100, 100, 1100, 0, 1000, 0 } } });
    EXPECT_DOUBLE_EQ(10000 + 2500, pieces.area(0));
    EXPECT_DOUBLE_EQ(10000, pieces.area(1));
}

TEST(TessellatorTest, EdgeBetweenTwoFillsBoundsBoth)
{
    // Two squares side by side; their shared edge, drawn once, has one on
    // its left and the other on its right.
    const std::vector<PathSpec> squares = { { 0, -1, -1, { 100, 100, 0, 100, 0, 0, 100, 0 } },
                                            { 0, 1, -1, { 100, 0, 100, 100 } },
                                            { 1, -1, -1, { 100, 0, 200, 0, 200, 100, 100, 100 } } };
    TrapezoidRecorder trapezoids;
    tessellate_paths<tess::trapezoid_accepter>(&trapezoids, kTrapezoids, squares);
    EXPECT_DOUBLE_EQ(10000, trapezoids.area(0));
    EXPECT_DOUBLE_EQ(10000, trapezoids.area(1));
    MeshRecorder triangles;
    tessellate_paths<tess_new::mesh_accepter>(&triangles, kTriangles, squares);
    EXPECT_DOUBLE_EQ(10000, triangles.area(0));
    EXPECT_DOUBLE_EQ(10000, triangles.area(1));
}

TEST(TessellatorDeathTest, OneShapeAtATime)
{
    TrapezoidRecorder first, second;
    EXPECT_DEBUG_DEATH(
        {
            tess::begin_shape(&first, 1);
            tess::begin_shape(&second, 1);
        },
        "one shape at a time");
    MeshRecorder third, fourth;
    EXPECT_DEBUG_DEATH(
        {
            tess_new::begin_shape(&third, 1);
            tess_new::begin_shape(&fourth, 1);
        },
        "one shape at a time");
}

} // namespace
