// Morph shapes: reading both states, the interpolation shown at a ratio, the
// tessellation kept per ratio, and hostile or uneven states.

#include "ShapeTestSupport.h"

#include "support/SwfAllocCounter.h"
#include "swfplayer/character.h"
#include "swfplayer/morph2_character_def.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace swfshapes;
using namespace packkit::swftags;
using swfplayer::morph2_character_def;

// A bar 20 twips high growing from 100 to 400 twips wide, red to blue, with
// a line 20 twips wide growing to 41.
MorphShape bar()
{
    // The numbers are picked so that half way is easy to check: the width is 100 + 300 / 2 = 250,
    // red and blue both reach 127.5, and the line reaches 20 + 21 / 2 = 30.5. The last two fall
    // between whole numbers, so the tests also see how they are rounded.
    MorphShape m;
    m.startBounds = { 0, 100, 0, 20 };
    m.endBounds = { 0, 400, 0, 20 };
    m.fills = { { solidFill(rgb(255, 0, 0)), solidFill(rgb(0, 0, 255)) } };
    MorphLine line;
    line.start.width = 20;
    line.start.color = rgb(0, 0, 0);
    line.end.width = 41;
    line.end.color = rgb(200, 200, 200);
    m.lines = { line };
    return m;
}

// The path goes right, down, left and back up to the origin, so it is closed and has four edges.
// Unstyled records are used for end states, which supply positions alone; the style indices are
// taken from the start state.
ShapeRecords rectangle(int tag_code, int width, bool styled = true)
{
    ShapeRecords r(tag_code, 1, 1);
    if (styled)
        r.moveTo(0, 0, -1, 1, 1);
    else
        r.moveTo(0, 0);
    return r.lineTo(width, 0).lineTo(0, 20).lineTo(-width, 0).lineTo(0, -20).end();
}

class MorphShapeTest : public ShapeTest
{
protected:
    // The cast is unchecked, so tag_code has to be one that loads as a morph (46 or 84 here). The
    // definition is written with id 1 and looked up by that same id.
    morph2_character_def* morph_of(int tag_code, const MorphShape& m, const ShapeRecords& start,
                                   const ShapeRecords& end)
    {
        packkit::SwfWriter w;
        defineMorphShape(w, tag_code, 1, m, start, end);
        return static_cast<morph2_character_def*>(load(w, 1));
    }
    // Both states have four edges in the same order, so each edge of the start has its partner in
    // the end state.
    morph2_character_def* bar_morph(int tag_code = 46)
    {
        return morph_of(tag_code, bar(), rectangle(tag_code, 100), rectangle(tag_code, 400, false));
    }
    // Draws the morph for an instance without a parent at the ratio.
    void display(morph2_character_def* morph, float ratio, float scale = 1)
    {
        // The instance is made on the first call and reused by the later ones, so successive calls
        // in a test change the ratio of one character. After loading a second morph, a test would
        // still be drawing with the first one's instance.
        if (!m_instance)
            m_instance = morph->create_character_instance(nullptr, 1);
        m_instance->set_ratio(ratio);
        swfplayer::matrix m;
        m.concatenate_scale(scale);
        m_instance->set_matrix(m);
        // What was recorded before is dropped here, so the checks after a call see this one draw.
        m_renderer.forget();
        morph->display(m_instance.get_ptr());
    }
    // The x extent of the strips drawn.
    std::pair<float, float> drawn_x_extent() const
    {
        // The limits start beyond any coordinate used here. If nothing was drawn they come back as
        // (1e30, -1e30), which equals no expected extent. Strips are flat x, y lists, hence the
        // step of two.
        float lo = 1e30f, hi = -1e30f;
        for (const Coords& strip : m_renderer.strips) {
            for (size_t i = 0; i < strip.size(); i += 2) {
                lo = std::min(lo, strip[i]);
                hi = std::max(hi, strip[i]);
            }
        }
        return { lo, hi };
    }

    // Declared in the derived fixture, so it is released before the members of ShapeTest, among
    // them the renderer and the movie.
    swfplayer::smart_ptr<swfplayer::character> m_instance;
};

TEST_F(MorphShapeTest, RatiosZeroAndOneGiveTheStates)
{
    morph2_character_def* morph = bar_morph();
    ASSERT_TRUE(morph);
    // The last row is the midpoint: 127.5 is expected as 128 in red and blue, and 30.5 as a line
    // width of 31.
    const struct
    {
        float ratio;
        float width;
        const char* fill;
        const char* line_width;
    } cases[] = {
        { 0, 100, "fill_style_color 0 rgba 255 0 0 255", "line_style_width 20" },
        { 1, 400, "fill_style_color 0 rgba 0 0 255 255", "line_style_width 41" },
        { 0.5f, 250, "fill_style_color 0 rgba 128 0 128 255", "line_style_width 31" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        display(morph, c.ratio);
        ASSERT_EQ(1u, m_renderer.strips.size());
        EXPECT_EQ(std::make_pair(0.0f, c.width), drawn_x_extent());
        // The bar is 20 high at every ratio, so its area is 20 times the width, for example 5000
        // at ratio 0.5.
        EXPECT_NEAR(20 * c.width, strip_area(m_renderer.strips[0]), 1e-3);
        EXPECT_EQ(std::vector<std::string>{ c.fill }, m_renderer.calls_starting("fill_style"));
        EXPECT_EQ(std::vector<std::string>{ c.line_width }, m_renderer.calls_starting("line_style_width"));
        swfplayer::rect bound;
        // get_bound takes no ratio. It is expected to answer for the ratio displayed last, so it
        // has to come after the display call.
        morph->get_bound(&bound);
        EXPECT_EQ(c.width, bound.m_x_max);
        // The fixed point at x 150 tells the states apart. At ratio 0 the point at 99 may be
        // inside, but 150 lies past the width of 100, so the pair is false; at 0.5 both 249 and
        // 150 are within 250.
        EXPECT_EQ(c.ratio > 0, morph->point_test_local(c.width - 1, 10) && morph->point_test_local(150, 10));
    }
}

TEST_F(MorphShapeTest, TessellatesOncePerRatio)
{
    morph2_character_def* morph = bar_morph();
    // This first draw makes the instance and the mesh, both of which may allocate, so the count is
    // taken after it. The second draw also changes the scale to 3, which must not lead to a new
    // mesh.
    display(morph, 0.25f);
    const long before = testsupport::SwfAllocCounter::totalAllocations();
    display(morph, 0.25f, 3);
    EXPECT_EQ(before, testsupport::SwfAllocCounter::totalAllocations()) << "the same ratio draws the kept mesh";
    // Two instances at other ratios, drawn in turn, each see their own.
    swfplayer::smart_ptr<swfplayer::character> other = morph->create_character_instance(nullptr, 2);
    other->set_ratio(0.75f);
    // The second turn goes back to 0.25 after 0.75 was drawn, so a mesh left from the other
    // instance would show up as a wrong width. The widths are 100 + 300 * 0.25 = 175 and 100 + 300
    // * 0.75 = 325.
    for (int turn = 0; turn < 2; ++turn) {
        display(morph, 0.25f);
        EXPECT_EQ(175, drawn_x_extent().second);
        m_renderer.forget();
        morph->display(other.get_ptr());
        EXPECT_EQ(325, drawn_x_extent().second);
    }
}

TEST_F(MorphShapeTest, ScaleNearZeroDrawsNothing)
{
    morph2_character_def* morph = bar_morph();
    // A scale of 0 must make no renderer call at all, not even for styles. The draw at scale 1
    // then shows that the skipped one left the morph usable.
    display(morph, 0.5f, 0);
    EXPECT_TRUE(m_renderer.calls().empty());
    display(morph, 0.5f, 1);
    EXPECT_EQ(1u, m_renderer.strips.size());
}

TEST_F(MorphShapeTest, EndEdgesAreMatchedAcrossPathsInOrder)
{
    // The end state splits the four edges over two paths; the second path
    // of the start state begins half way along the first of the end's.
    ShapeRecords start(46, 1, 1);
    start.moveTo(0, 0, -1, 1, -1).lineTo(100, 0).lineTo(0, 20).styleChange(-1, 1, -1).lineTo(-100, 0).lineTo(0, -20);
    ShapeRecords end(46, 1, 1);
    // The end's paths hold one and three edges, the start's two and two. Counted straight through,
    // the start's second edge pairs with the first edge of the end's second path. At ratio 1 that
    // gives the full 400 x 20 bar, an area of 8000.
    end.moveTo(0, 0).lineTo(400, 0).moveTo(400, 0).lineTo(0, 20).lineTo(-400, 0).lineTo(0, -20).end();
    MorphShape m = bar();
    m.lines.clear();
    morph2_character_def* morph = morph_of(46, m, start.end(), end);
    display(morph, 1);
    EXPECT_EQ(std::make_pair(0.0f, 400.0f), drawn_x_extent());
    EXPECT_NEAR(8000, strip_area(m_renderer.strips[0]), 1e-3);
}

TEST_F(MorphShapeTest, ShorterEndStateKeepsTheStartValues)
{
    ShapeRecords end(46, 1, 1);
    end.moveTo(0, 0).lineTo(400, 0).end(); // one edge of four
    MorphShape m = bar();
    m.fills.push_back({ solidFill(rgb(1, 1, 1)), solidFill(rgb(2, 2, 2)) });
    m.lines.push_back(m.lines[0]);
    morph2_character_def* morph = morph_of(46, m, rectangle(46, 100), end);
    display(morph, 1);
    // At ratio 1 the one end edge moves the first anchor to (400, 0). The other three have no
    // partner and stay where the start state put them.
    ASSERT_EQ(1u, m_renderer.line_strips.size());
    // (0, 0) (400, 0), then the start's (100, 20) (0, 20) (0, 0).
    EXPECT_EQ((Coords{ 0, 0, 400, 0, 100, 20, 0, 20, 0, 0 }), m_renderer.line_strips[0]);
}

TEST_F(MorphShapeTest, MorphShape2LinesWithAFillAreWhite)
{
    MorphShape m = bar();
    // The miter limit that goes with join 2 and the line's fill both add bytes ahead of the shape
    // records. If the reader took too few or too many of them, the edges would be read from the
    // wrong place.
    m.lines[0].start.hasFill = true;
    m.lines[0].start.join = 2;
    m.lines[0].start.miterLimit = 3;
    m.lines[0].fill = { gradientFill(0x10, {}, { { 0, rgb(1, 2, 3) } }),
                        gradientFill(0x10, {}, { { 0, rgb(4, 5, 6) } }) };
    m.usesScalingStrokes = true;
    morph2_character_def* morph = morph_of(84, m, rectangle(84, 100), rectangle(84, 400, false));
    EXPECT_TRUE(morph->uses_scaling_strokes());
    display(morph, 0.5f);
    // The width is still interpolated, 30.5 shown as 31, while the colour is white and not one
    // from the gradient.
    EXPECT_EQ((std::vector<std::string>{ "line_style_color rgba 255 255 255 255", "line_style_width 31" }),
              m_renderer.calls_starting("line_style"));
    EXPECT_EQ(1u, m_renderer.strips.size()) << "the edges were read after the fill";
}

TEST_F(MorphShapeTest, ReadsEveryFillKindAndLongCounts)
{
    MorphShape m = bar();
    // A count of 300 does not fit in one byte, so it is written as 0xFF followed by a 16-bit
    // count.
    m.fills.assign(300, m.fills[0]);
    m.fills[1] = { gradientFill(0x12, {}, { { 0, rgb(0, 0, 0) }, { 255, rgb(255, 255, 255) } }),
                   gradientFill(0x12, {}, { { 10, rgb(0, 0, 0) }, { 200, rgb(255, 255, 255) } }) };
    m.fills[2] = { bitmapFill(0x42, 7, {}), bitmapFill(0x42, 7, {}) };
    morph2_character_def* morph = morph_of(46, m, rectangle(46, 100), rectangle(46, 400, false));
    ASSERT_EQ(300, morph->get_start_state()->get_fill_styles().size());
    ASSERT_EQ(300, morph->get_end_state()->get_fill_styles().size());
    // The second gradient stop is at 255 in the start state and at 200 in the end state, so this
    // value shows that the two were kept apart.
    EXPECT_EQ(200, morph->get_end_state()->get_fill_styles()[1].m_gradients[1].m_ratio);
    EXPECT_EQ(0x42, morph->get_end_state()->get_fill_styles()[2].m_type);
    EXPECT_EQ(4, morph->get_start_state()->get_paths()[0].m_edges.size()) << "the edges follow the styles";
}

TEST_F(MorphShapeTest, HostileCountsAreBoundedByTheTag)
{
    packkit::SwfWriter body;
    // The body names 65535 fills and then ends after a single byte of the first one. The reader
    // may therefore keep one fill at the most.
    body.u16(1).rect({ 0, 10, 0, 10 }).rect({ 0, 10, 0, 10 }).u32(0).u8(0xFF).u16(0xFFFF).u8(0x10);
    packkit::SwfWriter w;
    w.tag(46, body);
    morph2_character_def* morph = static_cast<morph2_character_def*>(load(w, 1));
    ASSERT_TRUE(morph);
    EXPECT_LE(morph->get_start_state()->get_fill_styles().size(), 1);
    EXPECT_TRUE(logged("65535 fill styles named"));
    // Nothing is expected of the picture; the test is that drawing a definition without records
    // returns.
    display(morph, 0.5f);
}

} // namespace
