// Triangle strips from trapezoids, their joins, and mesh sets: what a
// tessellated shape holds, what it draws, and that its strips cover what the
// shape's point test calls inside.

#include "ShapeTestSupport.h"

#include "support/RandomPolygons.h"
#include "swfplayer/line_strip.h"
#include "swfplayer/mesh.h"
#include "swfplayer/mesh_set.h"
#include "swfplayer/tri_stripper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace swfshapes;
using namespace packkit::swftags;
using swfplayer::point;
using swfplayer::tri_stripper;

// Flushes the strips into one flat list of x, y pairs, as a std::vector so that a failed
// comparison prints its values.
std::vector<float> joined(const tri_stripper& s)
{
    swfplayer::array<float> out;
    s.flush(&out);
    return std::vector<float>(out.begin(), out.end());
}

// The trapezoid from y0 to y1 between lx0..rx0 at the top and lx1..rx1 at the bottom.
void add(tri_stripper* s, float y0, float y1, float lx0, float rx0, float lx1, float rx1)
{
    // The points go in as top left, top right, bottom left, bottom right, which is also the order
    // in which a new strip stores them.
    s->add_trapezoid(point(lx0, y0), point(rx0, y0), point(lx1, y1), point(rx1, y1));
}

// The second trapezoid's top edge equals the first one's bottom edge, so it adds just its two
// bottom points: 4 + 2 = 6 points.
TEST(TriStripperTest, StackedTrapezoidsExtendOneStrip)
{
    tri_stripper s;
    add(&s, 0, 10, 0, 10, 0, 10);
    add(&s, 10, 20, 0, 10, 2, 8);
    EXPECT_EQ((std::vector<float>{ 0, 0, 10, 0, 0, 10, 10, 10, 2, 20, 8, 20 }), joined(s));
    EXPECT_EQ(0, s.m_last_strip_used);
}

TEST(TriStripperTest, EdgesMustMatchBitForBit)
{
    tri_stripper pointed;
    // The first trapezoid ends with the edge 0..10 at y 10, while the second begins there as the
    // single point 5..5. The edges differ, so a second strip starts.
    add(&pointed, 0, 10, 5, 5, 0, 10);
    add(&pointed, 10, 20, 5, 5, 0, 10); // comes to a point at its top as well
    EXPECT_EQ(2, pointed.m_strips.size());

    tri_stripper signed_zero;
    add(&signed_zero, 0, 10, 0, 10, 0, 10);
    // An ordinary float comparison would call -0 and 0 equal and extend the first strip.
    add(&signed_zero, 10, 20, -0.0f, 10, 0, 10);
    EXPECT_EQ(2, signed_zero.m_strips.size()) << "-0 is not 0 bit for bit";
}

TEST(TriStripperTest, SearchStartsAfterTheStripUsedLast)
{
    tri_stripper s;
    add(&s, -10, 0, 0, 10, 0, 10); // strip 0 ends at y 0
    add(&s, 0, 10, 20, 30, 20, 30); // strip 1, elsewhere
    // Its top edge is 1..9, not 0..10, which keeps it from extending strip 0 and makes it a strip
    // of its own.
    add(&s, 0, 10, 1, 9, 0, 10); // strip 2 ends at y 10
    add(&s, 0, 10, 0, 10, 0, 10); // extends strip 0, which ends at y 10 too
    ASSERT_EQ(0, s.m_last_strip_used);
    // Strips 0 and 2 now both end with 0..10 at y 10. The search begins at strip 1, which does not
    // fit, and so reaches strip 2 before strip 0.
    add(&s, 10, 20, 0, 10, 0, 10);
    EXPECT_EQ(2, s.m_last_strip_used) << "the first fit after strip 0, not strip 0 itself";
    EXPECT_EQ(6, s.m_strips[2].size());
    // Strip 2 has moved on to y 20, so only strip 0 still fits, and the search has to pass the end
    // of the list to reach it.
    add(&s, 10, 20, 0, 10, 0, 10);
    EXPECT_EQ(0, s.m_last_strip_used) << "the search wraps round";
}

TEST(TriStripperTest, EveryStripOfManyIsFoundAgain)
{
    // A thousand strips side by side, each started apart, then extended
    // from the last to the first, so that no search starts at its strip.
    tri_stripper s;
    for (int i = 0; i < 1000; ++i)
        add(&s, 0, 10, float(20 * i), float(20 * i + 10), float(20 * i), float(20 * i + 10));
    for (int i = 999; i >= 0; --i)
        add(&s, 10, 20, float(20 * i), float(20 * i + 10), float(20 * i), float(20 * i + 10));
    // A strip the search missed would show up twice: as an extra strip here, and as one left with
    // four points instead of six below.
    ASSERT_EQ(1000, s.m_strips.size());
    for (const swfplayer::array<point>& strip : s.m_strips)
        EXPECT_EQ(6, strip.size());
}

// Strips are joined into one by repeating points, which gives triangles without area between them.
// When the second strip starts with the first one's closing edge, the shared points are dropped.
// When that edge is reversed, one point remains. Otherwise the last point of the first strip and
// the first point of the second are both repeated, even if one of the two points happens to match.
TEST(TriStripperTest, StripsJoinInThreeWays)
{
    // The first strip ends (0, 10) (10, 10); the second begins with the
    // points given, then (5, 20) (6, 20).
    const struct
    {
        const char* what;
        point first;
        point second;
        std::vector<float> between;
    } cases[] = {
        { "continuing", point(0, 10), point(10, 10), {} },
        { "reversed: one repeated point", point(10, 10), point(0, 10), { 0, 10 } },
        { "apart: two repeated points", point(50, 50), point(10, 10), { 10, 10, 50, 50, 50, 50, 10, 10 } },
        { "apart, though sharing the last point", point(10, 10), point(50, 50), { 10, 10, 10, 10, 10, 10, 50, 50 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tri_stripper s;
        // The strips are filled in by hand, because add_trapezoid would merge the continuing pair
        // into one strip before flush had anything to join.
        s.m_strips.resize(2);
        for (const point& p : { point(0, 0), point(10, 0), point(0, 10), point(10, 10) })
            s.m_strips[0].push_back(p);
        for (const point& p : { c.first, c.second, point(5, 20), point(6, 20) })
            s.m_strips[1].push_back(p);
        std::vector<float> expected = { 0, 0, 10, 0, 0, 10, 10, 10 };
        expected.insert(expected.end(), c.between.begin(), c.between.end());
        expected.insert(expected.end(), { 5, 20, 6, 20 });
        EXPECT_EQ(expected, joined(s));
    }
}

class MeshSetTest : public ShapeTest
{
protected:
    // Writes the shape as a tag and loads it again, so the tests tessellate what the loader
    // produced. The records are passed by value, so ending them here leaves the caller's copy
    // untouched.
    swfplayer::shape_character_def* shape_of(const Shape& shape, ShapeRecords records)
    {
        packkit::SwfWriter w;
        defineShape(w, 32, 1, shape, records.end());
        return load_shape(w);
    }
};

TEST_F(MeshSetTest, TwoFillsAndALineGiveOneLayerOfTwoMeshesAndAStrip)
{
    Shape s;
    s.bounds = { 0, 300, 0, 100 };
    s.fills = { solidFill(rgb(255, 0, 0)), solidFill(rgb(0, 255, 0)), solidFill(rgb(0, 0, 255)) };
    s.lines = { LineStyle() };
    ShapeRecords r(32, 2, 1);
    r.moveTo(0, 0, 1, -1, -1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    r.moveTo(200, 0, 3, -1, 1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    swfplayer::mesh_set set(shape_of(s, r), 15);
    ASSERT_EQ(1, set.get_layers().size());
    const swfplayer::mesh_set::layer& layer = set.get_layers()[0];
    ASSERT_EQ(3, layer.m_meshes.size());
    EXPECT_TRUE(layer.m_meshes[0]);
    // The meshes are indexed by fill style, counted from 0, and an unused style keeps an empty
    // slot. Code that walks the list has to check for it.
    EXPECT_FALSE(layer.m_meshes[1]);
    EXPECT_TRUE(layer.m_meshes[2]);
    EXPECT_EQ(8, layer.m_meshes[2]->m_triangle_strip.size()) << "one trapezoid, one strip of four points";
    ASSERT_EQ(1, layer.m_line_strips.size());
    EXPECT_EQ(0, layer.m_line_strips[0]->m_style);
    // A closed square outline has five points, the first one repeated at the end, so ten floats.
    EXPECT_EQ(10, layer.m_line_strips[0]->m_coords.size());
}

TEST_F(MeshSetTest, DrawsFillsInStyleOrderThenLinesAndSkipsFillsThatSetNothing)
{
    Shape s;
    s.bounds = { 0, 500, 0, 100 };
    s.fills = { gradientFill(0x13, {}, { { 0, rgb(0, 0, 0) } }), solidFill(rgb(0, 255, 0)), solidFill(rgb(0, 0, 255)) };
    LineStyle line;
    line.width = 60;
    s.lines = { line };
    ShapeRecords r(83, 2, 1);
    // The squares are recorded with fills 3, 1 and 2, so an implementation that draws in record
    // order would give blue before green and fail.
    r.moveTo(200, 0, 3, -1, -1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    r.moveTo(0, 0, 1, -1, 1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    r.moveTo(400, 0, 2, -1, 0).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    packkit::SwfWriter w;
    defineShape(w, 83, 1, s, r.end());
    const swfplayer::shape_character_def* shape = load_shape(w);
    swfplayer::mesh_set set(shape, 15);
    swfplayer::matrix m;
    // An offset that differs in x and y shows up in the expected set_matrix call as 5 and 6, so
    // swapped axes would be noticed.
    m.concatenate_translation(5, 6);
    // Drops whatever was recorded earlier, so the list below holds the calls made by display
    // alone.
    m_renderer.forget();
    set.display(m, swfplayer::cxform::identity,
                swfplayer::mesh_set::styles(shape->get_fill_styles(), shape->get_line_styles()));
    EXPECT_EQ((std::vector<std::string>{
                  "set_matrix matrix 1 0 5 0 1 6", "set_cxform 1 0 1 0 1 0 1 0", "fill_style_color 0 rgba 0 255 0 255",
                  "draw_mesh_strip 4", "fill_style_color 0 rgba 0 0 255 255", "draw_mesh_strip 4",
                  "line_style_color rgba 0 0 0 255", "line_style_width 60", "draw_line_strip 5" }),
              m_renderer.calls())
        << "the focal fill of the first square sets nothing, so it is not drawn";
}

// Compares two separate answers for the same points: the shape's own point test and the triangles
// made from it. Polygons with holes also catch strips that fill a hole or bridge two parts.
TEST_F(MeshSetTest, StripsCoverWhatThePointTestCallsInside)
{
    for (uint32_t seed : { 3u, 11u }) {
        SCOPED_TRACE(seed);
        const std::vector<std::vector<float>> polygon = testsupport::randomPolygonWithHoles(seed, 40, 4, 10);
        Shape s;
        s.bounds = { -10000, 10000, -10000, 10000 };
        s.fills = { solidFill(rgb(255, 0, 0)) };
        ShapeRecords r(32, 1, 0);
        for (const std::vector<float>& ring : polygon) {
            // Tracks the rounded position. Line records hold differences, so taking them between
            // rounded points keeps rounding errors from adding up along the ring.
            int x = int(std::lround(ring[0])), y = int(std::lround(ring[1]));
            r.moveTo(x, y, 1, -1, -1);
            // The index runs up to the ring's size and wraps there, so the last line returns to
            // the first point and closes the ring.
            for (size_t i = 2; i <= ring.size(); i += 2) {
                const int nx = int(std::lround(ring[i % ring.size()])),
                          ny = int(std::lround(ring[(i + 1) % ring.size()]));
                r.lineTo(nx - x, ny - y);
                x = nx;
                y = ny;
            }
        }
        packkit::SwfWriter w;
        defineShape(w, 32, 1, s, r.end());
        swfplayer::shape_character_def* shape = load_shape(w);
        swfplayer::mesh_set set(shape, 15);
        ASSERT_EQ(1, set.get_layers()[0].m_meshes.size());
        const swfplayer::array<float>& strip_array = set.get_layers()[0].m_meshes[0]->m_triangle_strip;
        const Coords strip(strip_array.begin(), strip_array.end());
        // Off the integer grid the edges run on, so no sample lies on an edge.
        int inside = 0;
        // The steps give 61 rows of 58 samples, 3538 points for each polygon.
        for (float y = -9990.37f; y < 10000; y += 331) {
            for (float x = -9990.61f; x < 10000; x += 347) {
                const bool expected = shape->point_test_local(x, y);
                inside += expected;
                ASSERT_EQ(expected, strip_covers(strip, x, y)) << "at " << x << ", " << y;
            }
        }
        // If both tests said "outside" everywhere they would agree without proving anything, so a
        // fair number of samples must fall inside.
        EXPECT_GT(inside, 400);
    }
}

} // namespace
