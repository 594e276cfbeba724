// The render facade with and without a handler, and the effect records.

#include "support/RecordingRenderHandler.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/cxform.h"
#include "swfplayer/effect.h"
#include "swfplayer/matrix.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/smart_ptr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace swfplayer;
using testsupport::RecordingRenderHandler;

// One frame's worth of facade calls.
void draw_one_of_everything()
{
    // Two x, y pairs, which is why the draw calls below pass a count of 2.
    const float coords[4] = { 0, 0, 20, 20 };
    render::set_context(nullptr);
    render::begin_display(rgba(1, 2, 3, 4), 0, 0, 480, 320, 0, 9600, 0, 6400);
    render::set_matrix(matrix::identity);
    render::set_cxform(cxform::identity);
    render::fill_style_color(0, rgba(5, 6, 7, 8));
    render::fill_style_bitmap(1, nullptr, matrix::identity, 1);
    render::line_style_color(rgba(9, 9, 9, 9));
    render::line_style_width(40);
    render::draw_mesh_strip(coords, 2);
    render::draw_triangle_list(coords, 2);
    render::draw_line_strip(coords, 2);
    render::begin_submit_mask();
    render::end_submit_mask();
    render::disable_mask();
    // The null bitmap and the default rectangles and colour check that the facade passes such
    // arguments on without looking into them.
    render::draw_bitmap(matrix::identity, nullptr, rect(), rect(), rgba());
    render::end_display();
}

// Every creating function, each bitmap held and checked.
std::vector<smart_ptr<bitmap_info>> create_one_of_each()
{
    // One alpha byte covers the 1 x 1 bitmap. The three calls after it get null data, so with no
    // handler installed nothing may read through it.
    unsigned char alpha[1] = { 7 };
    return { render::create_bitmap_info_empty(), render::create_bitmap_info_alpha(1, 1, alpha),
             render::create_bitmap_info_rgb(nullptr), render::create_bitmap_info_rgba(nullptr),
             render::create_bitmap_info_native(4, 4, nullptr) };
}

TEST(RenderFacadeTest, WithoutAHandlerEveryCallIsHarmless)
{
    // The handler is global and could be left from another test, so it is set to null and not
    // assumed to be.
    set_render_handler(nullptr);
    draw_one_of_everything();
    const std::vector<smart_ptr<bitmap_info>> bitmaps = create_one_of_each();
    for (const smart_ptr<bitmap_info>& bitmap : bitmaps) {
        // Without a handler the facade still returns a usable object and not null, so callers can
        // go on calling it. It has no size and no pixels to lock.
        EXPECT_EQ(0, bitmap->get_width());
        EXPECT_EQ(0, bitmap->get_height());
        EXPECT_EQ(nullptr, bitmap->lock());
        bitmap->unlock();
        bitmap->layout();
        bitmap->set_min_filter(3);
        // A count of 1 means the vector holds the only reference. A single shared placeholder
        // would count more, and the comparison after the loop checks the same by address.
        EXPECT_EQ(1, bitmap->get_ref_count());
    }
    EXPECT_NE(bitmaps[0].get_ptr(), bitmaps[1].get_ptr());
}

TEST(RenderFacadeTest, CallsReachTheInstalledHandlerInOrder)
{
    RecordingRenderHandler handler;
    // The facade keeps the address of this local object, so it has to be uninstalled before the
    // test returns.
    set_render_handler(&handler);
    EXPECT_EQ(&handler, get_render_handler());
    draw_one_of_everything();
    // The identity matrix reads as two rows, 1 0 0 and 0 1 0, and the identity colour transform as
    // four pairs of multiplier 1 and addend 0. The default colour comes out as opaque white, and
    // the null context as 0.
    const std::vector<std::string> expected = {
        "set_context 0",
        "begin_display rgba 1 2 3 4 0 0 480 320 0 9600 0 6400",
        "set_matrix matrix 1 0 0 0 1 0",
        "set_cxform 1 0 1 0 1 0 1 0",
        "fill_style_color 0 rgba 5 6 7 8",
        "fill_style_bitmap 1 matrix 1 0 0 0 1 0 1",
        "line_style_color rgba 9 9 9 9",
        "line_style_width 40",
        "draw_mesh_strip 2",
        "draw_triangle_list 2",
        "draw_line_strip 2",
        "begin_submit_mask",
        "end_submit_mask",
        "disable_mask",
        "draw_bitmap matrix 1 0 0 0 1 0 rect 0 0 0 0 rect 0 0 0 0 rgba 255 255 255 255",
        "end_display",
    };
    EXPECT_EQ(expected, handler.calls());
    set_render_handler(nullptr);
    draw_one_of_everything();
    // The second round of calls must not reach the handler once it is uninstalled, so the list
    // keeps its length.
    EXPECT_EQ(expected.size(), handler.calls().size());
}

TEST(RenderFacadeTest, EmptyBitmapIsATwoByTwoAlphaWithOneOpaquePixel)
{
    RecordingRenderHandler handler;
    set_render_handler(&handler);
    smart_ptr<bitmap_info> bitmap = render::create_bitmap_info_empty();
    // The bitmap and the recorded calls stay readable after the handler is uninstalled, so this
    // can be done before the checks.
    set_render_handler(nullptr);
    // The handler has no call of its own for an empty bitmap: the facade builds one through the
    // alpha call.
    EXPECT_EQ(std::vector<std::string>({ "create_bitmap_info_alpha 2 2" }), handler.calls());
    // The cast holds because the recording handler was installed when this bitmap was created.
    auto* recorded = static_cast<RecordingRenderHandler::Bitmap*>(bitmap.get_ptr());
    // Four alpha bytes for 2 x 2 pixels, the first opaque and the rest clear.
    EXPECT_EQ(std::vector<unsigned char>({ 255, 0, 0, 0 }), recorded->alpha());
}

// Never called: the test only needs an address that is not null.
void no_callback(render_state&, void*) { }

TEST(EffectTest, IdentityIsEmptyAndCopiesLeaveTheCallbackBehind)
{
    EXPECT_EQ(0, effect::identity.blend_mode);
    EXPECT_EQ(0, effect::identity.filters.size());
    EXPECT_EQ(nullptr, effect::identity.display_callback);

    effect placed;
    // 13 differs from the identity's 0, so a copy that missed the field would show.
    placed.blend_mode = 13;
    filter glow;
    glow.type = filter::GLOW;
    glow.blur_x = 4;
    placed.filters.push_back(glow);
    placed.display_callback = no_callback;
    // Declared first and assigned afterwards, so that the assignment operator runs. The object
    // constructed below takes the copy constructor, and both must drop the callback.
    effect copy;
    copy = placed;
    const effect constructed(placed);
    // The cast gives both pointers the same type, which the braced list needs.
    for (const effect* e : { static_cast<const effect*>(&copy), &constructed }) {
        EXPECT_EQ(13, e->blend_mode);
        ASSERT_EQ(1, e->filters.size());
        EXPECT_EQ(filter::GLOW, e->filters[0].type);
        EXPECT_FLOAT_EQ(4.0f, e->filters[0].blur_x);
        EXPECT_EQ(nullptr, e->display_callback);
    }
}

} // namespace
