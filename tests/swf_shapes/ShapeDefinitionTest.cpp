// Shape definitions: reading DefineShape tags, the mesh set chosen per
// scale band, point tests, sub-shapes, out-of-range styles and the cached
// mesh sets.

#include "ShapeTestSupport.h"

#include "base/tu_file.h"
#include "support/ScratchFolder.h"
#include "swfplayer/cache_options.h"
#include "swfplayer/mesh_set.h"
#include "swfplayer/root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using namespace swfshapes;
using namespace packkit::swftags;
using swfplayer::shape_character_def;

class ShapeDefinitionTest : public ShapeTest
{
protected:
    // One DefineShape tag (id 1) of the shape and records.
    shape_character_def* shape_of(int tag_code, const Shape& shape, ShapeRecords records)
    {
        // The records are taken by value, so ending them here does not touch the caller's copy.
        // Loading puts a new movie in the place of the previous one, so a shape from an earlier
        // call is gone unless the test holds it in a smart_ptr.
        packkit::SwfWriter w;
        defineShape(w, tag_code, 1, shape, records.end());
        return load_shape(w);
    }
    // A 100 x 100 square at the origin filled by fill 1 (of one red fill),
    // within bounds of -50 to 250.
    static Shape one_fill(int fills = 1)
    {
        Shape s;
        // The bounds reach well past the square, so that a point beside it, such as (105, 5), is
        // decided by the edges and not by the bounds.
        s.bounds = { -50, 250, -50, 250 };
        s.fills.assign(fills, solidFill(rgb(255, 0, 0)));
        // One default line style makes line index 1 valid for every shape built from this.
        s.lines = { LineStyle() };
        return s;
    }
    // Tolerances of the cached mesh sets, coarsest first.
    static std::vector<float> cached_tolerances(const shape_character_def* shape)
    {
        std::vector<float> tolerances;
        for (const swfplayer::mesh_set* set : shape->get_cached_meshes())
            tolerances.push_back(set->get_error_tolerance());
        return tolerances;
    }
    // Draws the definition directly, with its own styles and without an instance. The matrix scale
    // and the pixel scale are passed apart so that a test can vary either. The renderer is not
    // cleared here; callers do that when they need to.
    static void display_at(shape_character_def* shape, float scale, float pixel_scale = 1)
    {
        swfplayer::matrix m;
        m.concatenate_scale(scale);
        shape->display(m, swfplayer::cxform::identity, pixel_scale, shape->get_fill_styles(), shape->get_line_styles());
    }
};

// The U of a 300 x 200 box with a 100 x 100 notch in the middle of its top,
// over two paths of fill 1: the second holds the notch's right edge, the
// first the box's right edge; a new-styles record between them when apart.
ShapeRecords u_shape(bool apart)
{
    // The first path runs (0, 0), (300, 0), (300, 200). The second goes on from there through
    // (200, 200), (200, 100), (100, 100), (100, 200) and (0, 200) back to the origin. Neither is
    // closed alone; it takes both to give the outline.
    ShapeRecords r(32, 1, 1);
    r.moveTo(0, 0, 1, -1, -1).lineTo(300, 0).lineTo(0, 200);
    if (apart)
        r.newStyles({ solidFill(rgb(0, 0, 255)) }, {}, 1, 1).moveTo(300, 200, 1, -1, -1);
    else
        r.styleChange(1, -1, -1);
    return r.lineTo(-100, 0).lineTo(0, -100).lineTo(-100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -200);
}

TEST_F(ShapeDefinitionTest, ReadsBoundsStylesAndEdges)
{
    Shape s = one_fill();
    // Bounds are given as x min, x max, y min, y max, which is why the x maximum checked below is
    // 2.
    s.edgeBounds = { 1, 2, 3, 4 };
    s.usesNonScalingStrokes = true;
    // Tag 83 is used because it carries the edge bounds and the stroke flags, which the older
    // shape tags lack.
    ShapeRecords r(83, 1, 1);
    r.moveTo(10, -20, 1, -1, 1).lineTo(100, 0).lineTo(0, 7).lineTo(-3, -4).curveTo(0, 50, -50, 50);
    const shape_character_def* shape = shape_of(83, s, r);
    ASSERT_TRUE(shape);
    swfplayer::rect bound;
    const_cast<shape_character_def*>(shape)->get_bound(&bound);
    EXPECT_EQ(250, bound.m_x_max);
    EXPECT_EQ(2, shape->get_edge_bounds().m_x_max);
    EXPECT_TRUE(shape->uses_non_scaling_strokes());
    EXPECT_FALSE(shape->uses_scaling_strokes());
    ASSERT_EQ(1, shape->get_fill_styles().size());
    ASSERT_EQ(1, shape->get_paths().size());
    const swfplayer::path& p = shape->get_paths()[0];
    // The style that was passed as -1 is not named in the record, and in a first path it reads as
    // 0.
    EXPECT_EQ((std::vector<float>{ 10, -20, 1, 0, 1 }),
              (std::vector<float>{ p.m_ax, p.m_ay, float(p.m_fill0), float(p.m_fill1), float(p.m_line) }));
    ASSERT_EQ(4, p.m_edges.size());
    // Each row is control point, then anchor. A straight edge stores its anchor twice. The curve
    // starts at (107, -17): its control is 0, 50 further on, at (107, 33), and its anchor -50, 50
    // from the control, at (57, 83).
    const std::vector<std::vector<float>> edges = {
        { 110, -20, 110, -20 }, { 110, -13, 110, -13 }, { 107, -17, 107, -17 }, { 107, 33, 57, 83 }
    };
    for (int i = 0; i < 4; ++i) {
        const swfplayer::edge& e = p.m_edges[i];
        EXPECT_EQ(edges[i], (std::vector<float>{ e.m_cx, e.m_cy, e.m_ax, e.m_ay })) << "edge " << i;
    }
}

TEST_F(ShapeDefinitionTest, StyleCountsOf255)
{
    // In tag 2 the count is a plain byte, so 255 means 255 styles. In tags 22 and 32 the byte 0xFF
    // announces a 16-bit count, so even exactly 255 has to use the long form.
    const struct
    {
        int tag_code;
        int fills;
        int lines;
    } cases[] = { { 2, 255, 255 }, { 22, 300, 256 }, { 32, 255, 300 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag_code);
        Shape s = one_fill(c.fills);
        s.lines.assign(c.lines, LineStyle());
        const shape_character_def* shape = shape_of(c.tag_code, s, square_records(c.tag_code, 1));
        EXPECT_EQ(c.fills, shape->get_fill_styles().size());
        EXPECT_EQ(c.lines, shape->get_line_styles().size());
        // Reading one style too few or too many would make the parser start the records at the
        // wrong byte, and the path would not come out.
        EXPECT_EQ(1, shape->get_paths().size()) << "the records follow the styles";
    }
}

TEST_F(ShapeDefinitionTest, FillIndexBitsOfZeroIgnoreTheFillFlags)
{
    // The records are set up with 0 bits for fill indices and 1 for lines. The style change still
    // flags both fills, but there are no bits to read for them, so they come out as 0 while the
    // line index is read as 1.
    ShapeRecords r(32, 0, 1);
    r.moveTo(0, 0, 1, 1, 1).lineTo(100, 0);
    const shape_character_def* shape = shape_of(32, one_fill(), r);
    ASSERT_EQ(1, shape->get_paths().size());
    EXPECT_EQ(0, shape->get_paths()[0].m_fill0);
    EXPECT_EQ(0, shape->get_paths()[0].m_fill1);
    EXPECT_EQ(1, shape->get_paths()[0].m_line);

    // After new styles with no index bits, style changes leave the -1s.
    ShapeRecords after(32, 1, 1);
    after.moveTo(0, 0, 1, 1, 1).lineTo(100, 0).newStyles({}, {}, 0, 0).styleChange(1, 1, 1).lineTo(0, 100);
    // This load replaces the movie, so the shape tested above must not be used from here on. The
    // reference stays good because m_movie holds the new shape.
    const swfplayer::path& last = shape_of(32, one_fill(), after)->get_paths().back();
    EXPECT_EQ((std::vector<int>{ -1, -1, -1 }), (std::vector<int>{ last.m_fill0, last.m_fill1, last.m_line }));
}

TEST_F(ShapeDefinitionTest, NewStylesRebaseIndicesAndBeginASubShape)
{
    ShapeRecords r(22, 1, 1);
    r.moveTo(0, 0, 1, -1, 1).lineTo(100, 0);
    r.newStyles({ solidFill(rgb(0, 255, 0)), solidFill(rgb(0, 0, 255)) }, { LineStyle() }, 2, 1);
    r.lineTo(0, 100).styleChange(2, -1, 1).lineTo(-100, 0);
    const shape_character_def* shape = shape_of(22, one_fill(), r);
    ASSERT_EQ(3, shape->get_fill_styles().size());
    const swfplayer::array<swfplayer::path>& paths = shape->get_paths();
    // The four are the first edge, an empty path that marks the new sub-shape, the edge drawn
    // before any style is named, and the edge after the style change.
    ASSERT_EQ(4, paths.size());
    EXPECT_FALSE(paths[0].m_new_shape);
    EXPECT_TRUE(paths[1].m_new_shape);
    EXPECT_TRUE(paths[1].m_edges.empty());
    EXPECT_EQ(-1, paths[2].m_fill0) << "edges after new styles and before a style change";
    EXPECT_EQ(100, paths[2].m_ax) << "they start at the pen";
    EXPECT_EQ(3, paths[3].m_fill0) << "index 2 of the new styles";
    EXPECT_EQ(2, paths[3].m_line);
    // Array slot 2 is the fill with index 3. Red 0 rules out the original fill and blue 255 rules
    // out the green one, so it has to be the second of the new fills.
    EXPECT_EQ(0, shape->get_fill_styles()[2].m_color.m_r);
    EXPECT_EQ(255, shape->get_fill_styles()[2].m_color.m_b);
}

TEST_F(ShapeDefinitionTest, HostileCountsAndRecordsLeaveAPartialShape)
{
    // 65535 fills named in a tag that holds two bytes of them.
    packkit::SwfWriter body;
    // The two zero bytes after the count are all the tag holds, so at most two styles can come out
    // of it.
    body.u16(1).rect({ 0, 10, 0, 10 }).u8(0xFF).u16(0xFFFF).u8(0x00).u8(0x00);
    packkit::SwfWriter w;
    w.tag(32, body);
    // Records that never end: edges of 0xFF bytes run past the tag.
    packkit::SwfWriter runaway;
    // bytes() is taken without end(), so no end record is written, and the 0xFF bytes that follow
    // go on being read as edges until the tag runs out.
    runaway.u16(2).rect({ 0, 10, 0, 10 }).u8(0).u8(0).raw(ShapeRecords(32, 0, 0).moveTo(1, 1).lineTo(5, 5).bytes());
    runaway.raw(std::vector<uint8_t>(20, 0xFF));
    w.tag(32, runaway);
    // A sound shape comes last, to show that the reader finds the next tag by the tag's length and
    // not by where the broken records stopped.
    defineShape(w, 32, 3, one_fill(), square_records(32, 1).end());

    const shape_character_def* counted = load_shape(w, 1);
    ASSERT_TRUE(counted);
    EXPECT_LE(counted->get_fill_styles().size(), 2);
    EXPECT_TRUE(logged("65535 styles named"));
    EXPECT_TRUE(logged("records run past the end of their tag"));
    const shape_character_def* after = static_cast<shape_character_def*>(m_movie->get_character_def(3));
    ASSERT_TRUE(after) << "the tags after them still load";
    EXPECT_EQ(1, after->get_paths().size());
}

TEST_F(ShapeDefinitionTest, MeshSetPerScaleBand)
{
    ShapeRecords r(32, 1, 1);
    // The outline has a curve because the tolerance decides how finely curves are split.
    r.moveTo(0, 0, 1, -1, -1).curveTo(1000, 0, 0, 1000).lineTo(-1000, 0).lineTo(0, -1000);
    shape_character_def* shape = shape_of(32, one_fill(), r);
    // The steps build on one cache, so their order matters. The tolerance wanted is 15 / scale:
    // 1.34 gives 11.194 and 0.25 gives 60. A cached set is reused when it is close enough: at 1.33
    // the 15 still serves, at 1.34 it is too coarse. At 0.3 the wanted 50 is served by the 60, and
    // a scale of 0 adds no set.
    const struct
    {
        float scale;
        std::vector<float> tolerances;
    } steps[] = {
        { 1, { 15 } },
        { 1.33f, { 15 } },
        { 1.34f, { 15, 11.19403f } },
        { 0.25f, { 60, 15, 11.19403f } },
        { 0.3f, { 60, 15, 11.19403f } },
        { 0, { 60, 15, 11.19403f } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.scale);
        m_renderer.forget();
        display_at(shape, step.scale);
        const std::vector<float> tolerances = cached_tolerances(shape);
        ASSERT_EQ(step.tolerances.size(), tolerances.size());
        for (size_t i = 0; i < tolerances.size(); ++i)
            EXPECT_NEAR(step.tolerances[i], tolerances[i], 1e-4);
        // One draw uses one set, however many are cached, so there is a single strip; at scale 0
        // there is none.
        EXPECT_EQ(step.scale == 0 ? 0u : 1u, m_renderer.strips.size());
    }
    // The pixel scale counts like the matrix's.
    display_at(shape, 1, 8);
    // 15 / 8 = 1.875, and back() is the finest set because the list runs from coarse to fine.
    EXPECT_NEAR(1.875f, cached_tolerances(shape).back(), 1e-5);
    // The cache is emptied first, so that the loop below can tell whether a draw added a set.
    shape->flush_cache();
    EXPECT_TRUE(shape->get_cached_meshes().empty());

    // A pixel scale that gives no tolerance draws nothing.
    for (float pixel_scale : { 0.0f, -1.0f, INFINITY, NAN }) {
        // Dividing 15 by these scales gives infinity, -15, 0 and no number, none of which can
        // serve as a tolerance. Both the calls and the cache are checked, because a set built and
        // then not drawn would be wrong as well.
        m_renderer.forget();
        display_at(shape, 1, pixel_scale);
        EXPECT_TRUE(m_renderer.calls().empty()) << pixel_scale;
        EXPECT_TRUE(shape->get_cached_meshes().empty()) << pixel_scale;
    }
}

TEST_F(ShapeDefinitionTest, InstanceDrawsAtItsParentsPixelScale)
{
    packkit::SwfWriter w;
    defineShape(w, 32, 1, one_fill(), square_records(32, 1).end());
    packkit::swftags::placeObject2(w, packkit::swftags::place(1, 1), 8);
    w.showFrame();
    m_movie = read(w.end().finish(8, false));
    swfplayer::smart_ptr<swfplayer::root> r = m_movie->create_instance();
    // The viewport gives a pixel scale of 2, so the set is expected at 15 / 2 = 7.5. The placement
    // itself is not scaled, so this can only come from the root.
    r->set_display_viewport(0, 0, 40, 40); // twice the movie's 20 x 20 pixels
    r->display();
    const shape_character_def* shape = static_cast<shape_character_def*>(m_movie->get_character_def(1));
    EXPECT_EQ((std::vector<float>{ 7.5f }), cached_tolerances(shape));
    EXPECT_EQ(1u, m_renderer.strips.size());
}

TEST_F(ShapeDefinitionTest, PointTests)
{
    // Builds a closed 100 x 100 square. The first argument is its fill0, the second its line, and
    // -1 leaves a style unnamed.
    const auto square = [](int fill, int line) {
        ShapeRecords r(32, 1, 1);
        return r.moveTo(0, 0, fill, -1, line).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    };
    ShapeRecords outlined = square(1, -1);
    // The second path repeats the same edges with a line and no fill. If they counted too, the ray
    // from (50, 50) would cross twice at x 100 and the point would wrongly be outside.
    outlined.moveTo(0, 0, 0, -1, 1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    // The square comes after a new-styles record and its moveTo names no styles, so its fill0
    // stays -1. The case named "square without fill" has fill0 0 instead, and there the point does
    // count as inside.
    ShapeRecords fill_minus_one(32, 1, 1);
    fill_minus_one.moveTo(0, 0, 1, -1, -1).lineTo(10, 0).newStyles({}, {}, 1, 1).moveTo(0, 0);
    fill_minus_one.lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    // An L: a 200 x 200 box without its upper left quarter, over two paths.
    ShapeRecords l_shape(32, 1, 1);
    // The corners are (0, 0), (200, 0), (200, 200), then (100, 200), (100, 100), (0, 100). From
    // (50, 150) the ray to the right crosses x 100 in the second path and x 200 in the first. Two
    // crossings mean outside, so they have to be added up over both paths.
    l_shape.moveTo(0, 0, 1, -1, -1).lineTo(200, 0).lineTo(0, 200).styleChange(1, -1, -1);
    l_shape.lineTo(-100, 0).lineTo(0, -100).lineTo(-100, 0).lineTo(0, -100);

    // The ray through a vertex: the diamond drawn both ways round.
    ShapeRecords diamond(32, 1, 1);
    // The corners are (0, -100), (100, 0), (0, 100) and (-100, 0). The ray from (-50, 0) leaves
    // exactly through (100, 0), where two edges meet. It has to count as one crossing; none or two
    // would put the point outside.
    diamond.moveTo(0, -100, 1, -1, -1).lineTo(100, 100).lineTo(-100, 100).lineTo(-100, -100).lineTo(100, -100);
    ShapeRecords diamond_back(32, 1, 1);
    diamond_back.moveTo(0, -100, 1, -1, -1).lineTo(-100, 100).lineTo(100, 100).lineTo(100, -100).lineTo(-100, -100);
    // A circle of four curves, the ray through the anchor they share on the right.
    ShapeRecords circle(32, 1, 1);
    // The first curve runs from (100, 0) over control (100, 100) to (0, 100), with its middle at
    // (75, 75). The point (80, 80) tested below lies just outside the curve, though inside the
    // corner of its control point.
    circle.moveTo(100, 0, 1, -1, -1).curveTo(0, 100, -100, 0).curveTo(-100, 0, 0, -100);
    circle.curveTo(0, -100, 100, 0).curveTo(100, 0, 0, 100);
    // The U with its first path drawn the other way round, its fill on the
    // right: only the fill counts, not the no-fill side.
    ShapeRecords u_mixed(32, 1, 1);
    // The edges are those of u_shape, but the first path starts at (300, 200) and ends at the
    // origin, and names its fill as fill1. The second has fill0 1 and fill1 0.
    u_mixed.moveTo(300, 200, -1, 1, -1).lineTo(0, -200).lineTo(-300, 0).moveTo(300, 200, 1, 0, -1);
    u_mixed.lineTo(-100, 0).lineTo(0, -100).lineTo(-100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -200);
    Shape around = one_fill();
    // The diamond and the circle reach to -100 on both axes, past the -50 of one_fill, so they
    // need wider bounds.
    around.bounds = { -200, 400, -200, 400 };

    Shape tight = one_fill();
    // The square itself reaches to 100, so (75, 75) is within its edges and is turned down by the
    // bounds alone.
    tight.bounds = { 0, 50, 0, 50 };
    // The expected values fit a ray to the right that counts crossings per sub-shape. From (150,
    // 150) the joined U is crossed at x 200 and x 300, so the point is outside. With the paths in
    // two sub-shapes, the second has just x 200, an odd count, so it is inside. An edge counts
    // when it lies to the right of the point: (0, 50) is inside, (100, 50) is not.
    const struct
    {
        const char* what;
        Shape shape;
        ShapeRecords records;
        float x, y;
        bool inside;
    } cases[] = {
        { "filled square", one_fill(), square(1, -1), 5, 5, true },
        { "beside the filled square", one_fill(), square(1, -1), 105, 5, false },
        { "square without fill", one_fill(), square(0, 1), 5, 5, true },
        { "fill0 of -1", one_fill(), fill_minus_one, 50, 50, false },
        { "beyond the bounds", tight, square(1, -1), 75, 75, false },
        { "filled square with an outline path", one_fill(), outlined, 50, 50, true },
        { "beside the outlined square", one_fill(), outlined, 150, 50, false },
        { "in the L", one_fill(), l_shape, 150, 150, true },
        { "in the L's notch", one_fill(), l_shape, 50, 150, false },
        { "in the U's notch", one_fill(), u_shape(false), 150, 150, false },
        { "in the U's arm", one_fill(), u_shape(false), 50, 150, true },
        { "in the notch of a U of two sub-shapes", one_fill(), u_shape(true), 150, 150, true },
        { "in the notch of a U of mixed sides", one_fill(), u_mixed, 150, 150, false },
        { "in the arm of a U of mixed sides", one_fill(), u_mixed, 50, 150, true },
        { "on the square's left edge", one_fill(), square(1, -1), 0, 50, true },
        { "on the square's right edge", one_fill(), square(1, -1), 100, 50, false },
        { "level with the diamond's right corner", around, diamond, -50, 0, true },
        { "level with the corner, drawn back", around, diamond_back, -50, 0, true },
        { "level with the circle's right anchor", around, circle, 0, 0, true },
        { "beside the circle", around, circle, 80, 80, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShapeRecords records = c.records;
        // The shape is used within this one expression, as the load for the next case releases it.
        EXPECT_EQ(c.inside, shape_of(32, c.shape, records)->point_test_local(c.x, c.y));
    }
}

TEST_F(ShapeDefinitionTest, SubShapesAreTessellatedApart)
{
    // Two overlapping squares of two fills: apart, each keeps its area. The
    // second names only its left fill after the new styles.
    ShapeRecords apart = square_records(32, 1);
    // The new styles put the second square in a sub-shape of its own. Its fill index 1 is then the
    // second fill overall, recorded under style 1, counted from 0.
    apart.newStyles({ solidFill(rgb(0, 0, 255)) }, {}, 1, 1);
    apart.moveTo(50, 50, 1, -1, -1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    TrapezoidRecorder separate;
    shape_of(32, one_fill(), apart)->tesselate(15, &separate);
    // The squares share a 50 x 50 corner, and each still gets its full 100 x 100.
    EXPECT_DOUBLE_EQ(10000, separate.area(0));
    EXPECT_DOUBLE_EQ(10000, separate.area(1));

    ShapeRecords together = square_records(32, 1);
    together.moveTo(50, 50, 2, -1, -1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    TrapezoidRecorder overlapping;
    shape_of(32, one_fill(2), together)->tesselate(15, &overlapping);
    // Within one sub-shape the shared corner is not filled twice. The two squares together cover
    // 20000 - 2500 = 17500, though the check asks just for less than the full sum.
    EXPECT_LT(overlapping.area(0) + overlapping.area(1), 20000);
}

TEST_F(ShapeDefinitionTest, StyleIndicesBeyondTheArraysDrawNothing)
{
    ShapeRecords r(32, 2, 2);
    r.moveTo(0, 0, 3, -1, 2).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    // The valid square stands 200 to the right, so the x positions drawn tell which of the two it
    // was.
    r.moveTo(200, 0, 1, -1, 1).lineTo(100, 0).lineTo(0, 100).lineTo(-100, 0).lineTo(0, -100);
    shape_character_def* shape = shape_of(32, one_fill(), r);
    display_at(shape, 1);
    ASSERT_EQ(1u, m_renderer.strips.size());
    EXPECT_EQ(1u, m_renderer.line_strips.size());
    for (size_t i = 0; i < m_renderer.strips[0].size(); i += 2)
        EXPECT_GE(m_renderer.strips[0][i], 200) << "only the square of fill 1";
}

TEST_F(ShapeDefinitionTest, CachedMeshSetsRoundTrip)
{
    testsupport::ScratchFolder folder;
    const std::string file = folder.file("shape.cache");
    ShapeRecords r = square_records(32, 1);
    // The extra path has a line and a curve, so the saved sets hold a line strip as well as the
    // fill's mesh.
    r.styleChange(-1, -1, 1).curveTo(-500, 0, 0, 500);
    // Held: loading the copy's movie releases the first.
    swfplayer::smart_ptr<shape_character_def> shape = shape_of(32, one_fill(), r);
    // Scales 1 and 0.25 leave two sets in the cache, with tolerances 15 and 60.
    display_at(shape.get_ptr(), 1);
    display_at(shape.get_ptr(), 0.25f);
    {
        // The block closes the file at its end, so that everything is written out before it is
        // opened for reading.
        swfplayer::tu_file out(file.c_str(), "wb");
        shape->output_cached_data(&out, swfplayer::cache_options());
    }
    ShapeRecords same = square_records(32, 1);
    same.styleChange(-1, -1, 1).curveTo(-500, 0, 0, 500);
    shape_character_def* copy = shape_of(32, one_fill(), same);
    {
        swfplayer::tu_file in(file.c_str(), "rb");
        copy->input_cached_data(&in);
    }
    // The copy has not been drawn yet, so whatever sets it holds came from the file.
    EXPECT_EQ(cached_tolerances(shape.get_ptr()), cached_tolerances(copy));
    m_renderer.forget();
    display_at(shape.get_ptr(), 1);
    // The recorded strips are copied because forget() below drops them before the second shape is
    // drawn.
    const std::vector<Coords> strips = m_renderer.strips;
    const std::vector<Coords> lines = m_renderer.line_strips;
    ASSERT_EQ(1u, lines.size());
    m_renderer.forget();
    display_at(copy, 1);
    EXPECT_EQ(strips, m_renderer.strips);
    EXPECT_EQ(lines, m_renderer.line_strips);
    // Drawing at scale 1 found the set of tolerance 15 that was read. A set tessellated afresh
    // would have made it three.
    EXPECT_EQ(2, copy->get_cached_meshes().size()) << "drawn from what was read";
}

TEST_F(ShapeDefinitionTest, CachedTriangleListsAreDrawn)
{
    // One set of tolerance 15: one layer, one mesh slot holding no strip and
    // a triangle list of one triangle, no line strips.
    std::vector<uint8_t> bytes;
    // Appends the four bytes of a value as they lie in memory, so the pointer must be to a 32-bit
    // integer or a float.
    const auto put = [&](const void* value) {
        const uint8_t* b = static_cast<const uint8_t*>(value);
        bytes.insert(bytes.end(), b, b + 4);
    };
    const int32_t count = 1, layers = 1, slots = 1, none = 0, six = 6;
    const float tolerance = 15;
    put(&count);
    put(&tolerance);
    put(&layers);
    put(&slots);
    // This is the one field of a single byte; the rest of the data is made of four-byte words.
    bytes.push_back(1);
    // The strip comes first with a count of 0, then the triangle list with a count of 6. The
    // counts are of floats, so six are the three x, y points of one triangle.
    put(&none);
    put(&six);
    for (float v : { 0.0f, 0.0f, 100.0f, 0.0f, 0.0f, 100.0f })
        put(&v);
    put(&none);
    testsupport::ScratchFolder folder;
    const std::string file = folder.file("list.cache");
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // when it is opened below.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    shape_character_def* shape = shape_of(32, one_fill(), square_records(32, 1));
    swfplayer::tu_file in(file.c_str(), "rb");
    shape->input_cached_data(&in);
    // Scale 1 asks for tolerance 15, just what the file's set has, so that set is drawn. Had the
    // shape been tessellated instead, the square would show up as a strip.
    display_at(shape, 1);
    EXPECT_TRUE(m_renderer.strips.empty());
    ASSERT_EQ(1u, m_renderer.triangle_lists.size());
    EXPECT_EQ((Coords{ 0, 0, 100, 0, 0, 100 }), m_renderer.triangle_lists[0]);
    // The fill style still has to be applied although the mesh has no strip.
    EXPECT_EQ(1u, m_renderer.calls_starting("fill_style_color").size());
}

TEST_F(ShapeDefinitionTest, HostileCachedDataIsRefusedWithAMessage)
{
    testsupport::ScratchFolder folder;
    // Every field but the single-byte one can be written as a 32-bit word, with floats passed as
    // their bit patterns.
    const auto bytes_of = [](std::vector<int32_t> words) {
        std::vector<uint8_t> bytes(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        return bytes;
    };
    const float nan = std::nanf("");
    int32_t nan_bits;
    // The bits are copied, since a conversion to an integer would lose the value.
    std::memcpy(&nan_bits, &nan, 4);
    int32_t one_bits;
    const float one = 1;
    std::memcpy(&one_bits, &one, 4);
    // A set starts with its tolerance and its layer count. In the third case both sets have no
    // layers: the one without a usable tolerance is dropped and the next is still read, leaving
    // one. In the last case the first set is whole, while the second names a layer of 5 slots and
    // ends there, so again one is left.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t sets;
        const char* message;
    } cases[] = {
        { "more sets than bytes", bytes_of({ 1000000 }), 0, "more mesh sets than the data holds" },
        { "a float count beyond the data",
          [&] {
              std::vector<uint8_t> b = bytes_of({ 1, one_bits, 1, 1 });
              b.push_back(1);
              const std::vector<uint8_t> rest = bytes_of({ 0x7FFFFFFF });
              b.insert(b.end(), rest.begin(), rest.end());
              return b;
          }(),
          0, "cut short" },
        { "a tolerance that is no number", bytes_of({ 2, nan_bits, 0, one_bits, 0 }), 1, "left out" },
        { "cut short after one set", bytes_of({ 2, one_bits, 0, one_bits, 1, 5 }), 1, "cut short" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder.file("hostile.cache");
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
        shape_character_def* shape = shape_of(32, one_fill(), square_records(32, 1));
        // Drawing first puts a set in the cache. The cases that expect 0 sets thus also show that
        // reading drops what was cached before, even when the data is refused.
        display_at(shape, 1);
        swfplayer::tu_file in(file.c_str(), "rb");
        shape->input_cached_data(&in);
        EXPECT_EQ(c.sets, size_t(shape->get_cached_meshes().size()));
        EXPECT_TRUE(logged(c.message));
    }
}

TEST_F(ShapeDefinitionTest, AssignmentCopiesTheOutlineNotTheCache)
{
    Shape gradient = one_fill();
    // A gradient is used because its fill carries a bitmap, and the copy is expected to end up
    // with the same one.
    gradient.fills = { gradientFill(0x10, {}, { { 0, rgb(1, 2, 3) }, { 255, rgb(4, 5, 6) } }) };
    shape_character_def* shape = shape_of(32, gradient, square_records(32, 1));
    swfplayer::smart_ptr<shape_character_def> copy = new shape_character_def(player());
    // Drawing the still empty target gives it one cached set. The source is not drawn at all, so
    // the single set found after the assignment must be the target's own.
    display_at(copy.get_ptr(), 1);
    *copy = *shape;
    EXPECT_EQ(1, copy->get_paths().size());
    EXPECT_EQ(shape->get_fill_styles()[0].m_gradient_bitmap, copy->get_fill_styles()[0].m_gradient_bitmap);
    EXPECT_EQ(1, copy->get_cached_meshes().size()) << "the target's cache stays";
    swfplayer::rect bound;
    copy->get_bound(&bound);
    EXPECT_EQ(250, bound.m_x_max);
}

} // namespace
