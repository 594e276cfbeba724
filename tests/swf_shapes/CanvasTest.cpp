// The drawing canvas: how each drawing call grows the paths and styles, when
// it drops the cached meshes, and that what it draws shows and hit-tests.

#include "ShapeTestSupport.h"

#include "swfplayer/canvas.h"
#include "swfplayer/mesh_set.h"

#include <gtest/gtest.h>

namespace {

using namespace swfshapes;
using swfplayer::canvas;
using swfplayer::rgba;

// Each test edits a fresh canvas and then inspects its paths, its cached meshes, or what the
// renderer received. Style numbers kept in paths count from 1, with 0 for none, while the style
// arrays themselves are indexed from 0.
class CanvasTest : public ShapeTest
{
protected:
    // Passes the canvas's own styles with identity transforms. Displaying more than once shows
    // whether a later pass reuses the mesh cached by the first.
    void display(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_canvas->display(swfplayer::matrix::identity, swfplayer::cxform::identity, 1, m_canvas->get_fill_styles(),
                              m_canvas->get_line_styles());
    }
    const swfplayer::array<swfplayer::path>& paths() const { return m_canvas->get_paths(); }
    // Gives the control point and then the anchor. A straight edge has both at the same place, so
    // a line to (30, 40) reads 30, 40, 30, 40.
    static std::vector<float> edge_values(const swfplayer::edge& e) { return { e.m_cx, e.m_cy, e.m_ax, e.m_ay }; }

    // This initializer runs while the fixture is being constructed, before SetUp, so player() must
    // already be usable once the base class is built.
    swfplayer::smart_ptr<canvas> m_canvas = new canvas(player());
};

TEST_F(CanvasTest, AnswersItsClassCodes)
{
    EXPECT_TRUE(m_canvas->is(swfplayer::CANVAS));
    EXPECT_TRUE(m_canvas->is(swfplayer::CHARACTER_DEF));
    EXPECT_FALSE(m_canvas->is(swfplayer::FONT));
}

TEST_F(CanvasTest, MoveToThePenAddsNoPathAndLineToStartsOne)
{
    // The pen starts at the origin, so this move goes nowhere.
    m_canvas->move_to(0, 0);
    EXPECT_EQ(0, paths().size());
    m_canvas->line_to(30, 40);
    ASSERT_EQ(1, paths().size());
    const swfplayer::path& p = paths()[0];
    EXPECT_EQ((std::vector<int>{ 0, 0, 0, 1 }), (std::vector<int>{ p.m_fill0, p.m_fill1, p.m_line, p.m_new_shape }));
    EXPECT_EQ(0, p.m_ax);
    EXPECT_EQ((std::vector<float>{ 30, 40, 30, 40 }), edge_values(p.m_edges[0]));
    // A move to a new place opens a path at once, before anything is drawn from it. Unlike the
    // first path, it does not begin a new shape.
    m_canvas->move_to(50, 50);
    ASSERT_EQ(2, paths().size());
    EXPECT_EQ(50, paths()[1].m_ax);
    EXPECT_FALSE(paths()[1].m_new_shape);
}

TEST_F(CanvasTest, EndFillClosesThePath)
{
    m_canvas->begin_fill(rgba(255, 0, 0, 255));
    m_canvas->line_to(100, 0);
    m_canvas->line_to(100, 100);
    m_canvas->end_fill();
    ASSERT_EQ(1, paths().size());
    // Two lines were drawn; the third edge is the one end_fill added from (100, 100) back to the
    // start at (0, 0).
    ASSERT_EQ(3, paths()[0].m_edges.size());
    EXPECT_EQ((std::vector<float>{ 0, 0, 0, 0 }), edge_values(paths()[0].m_edges[2]));
    EXPECT_EQ(1, paths()[0].m_fill0);
    EXPECT_TRUE(paths()[0].m_new_shape) << "a fill begins a sub-shape";
    // -1 means that no path is open, so the next line has to start one.
    EXPECT_EQ(-1, m_canvas->m_current_path);
    EXPECT_EQ(0, m_canvas->m_current_fill);

    // Ending where it began (at the pen, which closing did not move): no
    // closing edge.
    m_canvas->begin_fill(rgba(0, 0, 255, 255));
    m_canvas->line_to(0, 100);
    m_canvas->line_to(100, 100);
    m_canvas->end_fill();
    EXPECT_EQ(2, paths()[1].m_edges.size());
    EXPECT_EQ(2, paths()[1].m_fill0);

    // Without a path, end_fill only resets.
    m_canvas->m_current_fill = 2;
    m_canvas->end_fill();
    EXPECT_EQ(2, paths().size());
    EXPECT_EQ(0, m_canvas->m_current_fill);
}

TEST_F(CanvasTest, LineStyleAloneLeavesTheOpenPathOpen)
{
    // This path has no fill, so setting a line style must leave it with its single edge and not
    // close it.
    m_canvas->line_to(100, 0);
    m_canvas->set_line_style(40, rgba(0, 0, 0, 255));
    ASSERT_EQ(2, paths().size());
    EXPECT_EQ(1, paths()[0].m_edges.size());
    EXPECT_EQ(1, paths()[1].m_line);
    EXPECT_FALSE(paths()[1].m_new_shape);
    EXPECT_EQ(100, paths()[1].m_ax) << "the new path starts at the pen";
    EXPECT_EQ(40, m_canvas->get_line_styles()[0].m_width);
    // A filled path is closed when the next begins.
    m_canvas->begin_fill(rgba(0, 255, 0, 255));
    m_canvas->line_to(200, 0);
    m_canvas->curve_to(250, 50, 200, 100);
    m_canvas->curve_to(150, 150, 100, 100);
    EXPECT_EQ(3, paths()[2].m_edges.size()) << "curves extend the current path";
    // The filled path began at the pen, (100, 0), and its last curve ended at (100, 100). Moving
    // away closes it with a fourth edge back to (100, 0).
    m_canvas->move_to(0, 0);
    ASSERT_EQ(4, paths()[2].m_edges.size());
    EXPECT_EQ((std::vector<float>{ 100, 0, 100, 0 }), edge_values(paths()[2].m_edges[3]));
}

TEST_F(CanvasTest, FilledTriangleShowsAndHitTests)
{
    m_canvas->begin_fill(rgba(255, 0, 0, 255));
    m_canvas->move_to(0, 0);
    m_canvas->line_to(1000, 0);
    m_canvas->line_to(0, 1000);
    m_canvas->line_to(0, 0);
    m_canvas->end_fill();
    display();
    ASSERT_EQ(1u, m_renderer.strips.size());
    // A right triangle with two sides of 1000 has the area 1000 * 1000 / 2 = 500000. The sample
    // points inside have x + y below 1000, such as 400 + 500, while (600, 600) adds up to 1200.
    EXPECT_NEAR(500000, strip_area(m_renderer.strips[0]), 1);
    for (const auto& p : std::vector<std::pair<float, float>>{ { 100, 100 }, { 400, 500 }, { 10, 900 } }) {
        EXPECT_TRUE(strip_covers(m_renderer.strips[0], p.first, p.second)) << p.first << ", " << p.second;
        EXPECT_TRUE(m_canvas->point_test_local(p.first, p.second)) << p.first << ", " << p.second;
    }
    EXPECT_FALSE(m_canvas->point_test_local(600, 600));
    swfplayer::rect bound;
    m_canvas->get_bound(&bound);
    EXPECT_EQ((std::vector<float>{ 0, 1000, 0, 1000 }),
              (std::vector<float>{ bound.m_x_min, bound.m_x_max, bound.m_y_min, bound.m_y_max }));
}

TEST_F(CanvasTest, BoundsHoldEveryPointDrawnThrough)
{
    m_canvas->move_to(-500, 0);
    m_canvas->line_to(0, 0);
    m_canvas->curve_to(100, 100, 200, 0);
    swfplayer::rect bound;
    m_canvas->get_bound(&bound);
    // The largest y is 100, which is the curve's control point. The curve itself rises only to 50,
    // so the bounds may be larger than the drawn outline.
    EXPECT_EQ((std::vector<float>{ -500, 200, 0, 100 }),
              (std::vector<float>{ bound.m_x_min, bound.m_x_max, bound.m_y_min, bound.m_y_max }));
}

TEST_F(CanvasTest, EditsDropTheCachedMeshes)
{
    m_canvas->begin_fill(rgba(255, 0, 0, 255));
    m_canvas->line_to(1000, 0);
    m_canvas->line_to(1000, 1000);
    display(2);
    // Two displays leave one cached mesh set, so the second reused what the first had built.
    EXPECT_EQ(1, m_canvas->get_cached_meshes().size());
    m_canvas->move_to(1000, 1000); // the pen is there: nothing changes
    EXPECT_EQ(1, m_canvas->get_cached_meshes().size());
    m_canvas->end_fill(); // adds the closing edge
    EXPECT_TRUE(m_canvas->get_cached_meshes().empty());
    display();
    // The call before it already ended the path, so this one adds no edge and must keep the mesh
    // that was just rebuilt.
    m_canvas->end_fill(); // nothing left to close
    EXPECT_EQ(1, m_canvas->get_cached_meshes().size());
    m_canvas->line_to(0, 500);
    EXPECT_TRUE(m_canvas->get_cached_meshes().empty());

    // A fill that ends where it began needs no closing edge, nor a new mesh.
    m_canvas->begin_fill(rgba(0, 0, 255, 255));
    // The pen was left at (0, 500), so the second line returns to the start of the fill.
    m_canvas->line_to(500, 500);
    m_canvas->line_to(0, 500);
    display();
    m_canvas->end_fill();
    EXPECT_EQ(1, m_canvas->get_cached_meshes().size());
}

} // namespace
