// The engine handler on the recording driver: the frame's transforms and
// their restoration, batching of fills, snapped bitmaps, line widths, blend
// modes, frames that draw nothing, and the renderer registered once.

#include "RenderTestSupport.h"

#include "engine_render/MaterialRenderer_SwfPlayer.h"

#include "base/image_rgb.h"
#include "swfplayer/cxform.h"
#include "swfplayer/matrix.h"
#include "swfplayer/rect.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/smart_ptr.h"

#include "video/EDriverTypes.h"

#include <cmath>
#include <cstring>

namespace {

using namespace engine;
using swfplayer::render_handler_engine;
using swfplayer::rgba;

// Adds two helpers to the shared fixture. The tests mostly open a frame with begin_frame, draw
// through the handler, and read the recording driver after flush or end_display, because fills
// stay pending until then.
class EngineHandlerTest : public swfrender::HandlerTest
{
protected:
    // Applies view first and then projection, without a perspective divide, so a caller can
    // compare X and Y directly with clip space. It needs an open frame, since end_display puts the
    // caller's own transforms back.
    core::vector3df to_clip(float x, float y) const
    {
        core::matrix4 m = driver->getTransform(video::ETS_PROJECTION) * driver->getTransform(video::ETS_VIEW);
        core::vector3df p(x, y, 0.0f);
        m.transformVect(p);
        return p;
    }

    // Builds a 2 x 2 bitmap whose first pixel is red and whose other three are black. It returns a
    // raw pointer, which the callers put into a smart_ptr straight away.
    swfplayer::bitmap_info* red_bitmap()
    {
        swfplayer::image_rgb* image = swfplayer::create_rgb(2, 2);
        // The size comes from the pitch rather than the width, so any padding at the end of a row
        // is cleared too.
        std::memset(image->data(), 0, size_t(image->pitch()) * 2);
        image->data()[0] = 255;
        swfplayer::bitmap_info* bitmap = handler->create_bitmap_info_rgb(image);
        delete image;
        return bitmap;
    }
};

// Each step of the orientation moves the corner a quarter turn counterclockwise: top left, bottom
// left, bottom right, top right. The opposite corner, (9600, 6400), must land at the negated
// position, which also pins the scale.
TEST_F(EngineHandlerTest, TheMovieCornerLandsByTheOrientation)
{
    const struct
    {
        video::E_ORTHO_ORIENTATION orientation;
        float x, y; // clip space of the movie's top-left corner
    } cases[] = { { video::EOO_0, -1, 1 },
                  { video::E_ORTHO_ORIENTATION(1), -1, -1 },
                  { video::E_ORTHO_ORIENTATION(2), 1, -1 },
                  { video::E_ORTHO_ORIENTATION(3), 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.orientation));
        // The orientation is set before the frame opens, because the transforms checked below are
        // the ones begin_frame installs.
        driver->setOrthoOrientation(c.orientation);
        begin_frame();
        const core::vector3df corner = to_clip(0, 0);
        EXPECT_NEAR(c.x, corner.X, 1e-5);
        EXPECT_NEAR(c.y, corner.Y, 1e-5);
        const core::vector3df opposite = to_clip(9600, 6400);
        EXPECT_NEAR(-c.x, opposite.X, 1e-5);
        EXPECT_NEAR(-c.y, opposite.Y, 1e-5);
        EXPECT_EQ(int(c.orientation), handler->get_orientation());
        handler->end_display();
    }
}

TEST_F(EngineHandlerTest, EndDisplayRestoresTransformsAndBatching)
{
    // Both matrices differ from identity, so the checks after end_display can tell a real
    // restoration from a plain reset.
    core::matrix4 projection;
    projection[0] = 3.0f;
    core::matrix4 view;
    view[13] = 7.0f;
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setTransform(video::ETS_VIEW, view);
    driver->setOption(video::EDO_BATCHING, true);
    begin_frame();
    EXPECT_FALSE(driver->getOption(video::EDO_BATCHING));
    // Without this check, a handler that left the projection alone throughout would pass the
    // restoration checks below.
    EXPECT_NE(projection, driver->getTransform(video::ETS_PROJECTION));
    // Nothing flushes this fill, so the single draw counted at the end has to come from
    // end_display itself.
    fill_rectangle(0, 0, 100, 100, rgba(255, 0, 0, 255));
    handler->end_display();
    EXPECT_EQ(projection, driver->getTransform(video::ETS_PROJECTION));
    EXPECT_EQ(view, driver->getTransform(video::ETS_VIEW));
    EXPECT_EQ(core::IdentityMatrix, driver->getTransform(video::ETS_WORLD));
    EXPECT_TRUE(driver->getOption(video::EDO_BATCHING));
    EXPECT_EQ(1u, triangle_draws().size()) << "the pending fill is drawn";
}

// Two solid fills of different colours must merge into one draw, so a change of colour alone may
// not break a batch. A solid fill followed by a bitmap fill must give two.
TEST_F(EngineHandlerTest, SolidFillsShareABatchABitmapStartsAnother)
{
    begin_frame();
    fill_rectangle(0, 0, 100, 100, rgba(255, 0, 0, 255));
    fill_rectangle(200, 0, 300, 100, rgba(0, 255, 0, 255));
    // The fills reach the driver on a flush, so counting draws before this call would miss pending
    // ones.
    handler->flush();
    EXPECT_EQ(1u, triangle_draws().size());

    driver->clearRecords();
    swfplayer::smart_ptr<swfplayer::bitmap_info> bitmap = red_bitmap();
    fill_rectangle(0, 0, 100, 100, rgba(255, 0, 0, 255));
    handler->fill_style_bitmap(0, bitmap.get_ptr(), swfplayer::matrix(), 1);
    const std::vector<float> strip = swfrender::rectangle_strip(0, 0, 100, 100);
    handler->draw_mesh_strip(strip.data(), 4);
    handler->end_display();
    EXPECT_EQ(2u, triangle_draws().size());
}

// The vertices must arrive already multiplied by the matrix. With x scaled by 2 and moved by 100,
// and y moved by -40, the corner (0, 0) becomes (100, -40) and (10, 20) becomes (2 * 10 + 100, 20
// - 40) = (120, -20). Z stays 0 because no mask has been submitted.
TEST_F(EngineHandlerTest, FillsAreTransformedOnTheCpuAtTheMaskDepth)
{
    begin_frame();
    swfplayer::matrix m;
    m.m_[0][0] = 2.0f;
    m.m_[0][2] = 100.0f;
    m.m_[1][2] = -40.0f;
    handler->set_matrix(m);
    swfplayer::cxform cx;
    cx.m_[1][1] = 50.0f; // green offset
    cx.m_[3][0] = 0.5f; // alpha multiplier
    handler->set_cxform(cx);
    fill_rectangle(0, 0, 10, 20, rgba(255, 100, 0, 200));
    handler->end_display();
    ASSERT_EQ(1u, driver->draws.size());
    const auto& positions = driver->draws[0].positions;
    // The strip has four points but five positions are recorded. Index 3 is still the strip's last
    // corner.
    ASSERT_EQ(5u, positions.size());
    EXPECT_EQ(core::vector3df(100, -40, 0), positions[0]);
    EXPECT_EQ(core::vector3df(120, -20, 0), positions[3]);
}

TEST_F(EngineHandlerTest, BitmapCornersSnapToWholePixels)
{
    const struct
    {
        // A pixel is 20 twips here, and the expected values follow from adding half a pixel and
        // truncating toward zero. 25 gives 1.25 + 0.5 = 1.75, so pixel 1 or 20 twips. -25 gives
        // -1.25 + 0.5 = -0.75, which truncates to 0 where rounding to nearest would give -20. -35
        // gives -1.25, so -20. The last case shows that a huge coordinate is limited to 1e9.
        float twips, snapped;
    } cases[] = { { 10, 20 }, { 9, 0 }, { 25, 20 }, { -15, 0 }, { -25, 0 }, { -35, -20 }, { 1e30f, 1e9f } };
    swfplayer::smart_ptr<swfplayer::bitmap_info> bitmap = red_bitmap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        driver->clearRecords();
        begin_frame();
        swfplayer::matrix at;
        at.m_[0][2] = c.twips;
        swfplayer::rect coords;
        coords.m_x_max = 0;
        swfplayer::rect uv;
        handler->draw_bitmap(at, bitmap.get_ptr(), coords, uv, rgba(255, 255, 255, 255));
        handler->end_display();
        ASSERT_EQ(1u, driver->draws.size());
        // The matrix differs from the default in its x translation alone, so the first vertex's X
        // shows how that translation was snapped.
        EXPECT_EQ(c.snapped, driver->draws[0].positions[0].X);
    }

    driver->clearRecords();
    begin_frame();
    handler->draw_bitmap(swfplayer::matrix(), bitmap.get_ptr(), swfplayer::rect(), swfplayer::rect(),
                         rgba(255, 255, 255, 0));
    handler->end_display();
    EXPECT_TRUE(driver->draws.empty()) << "alpha 0 draws nothing";
}

// The width in twips is multiplied by the matrix scale and divided by 20 twips per pixel: 40 * 2 /
// 20 = 4 and 100 * 1 / 20 = 5. A width of 0 still gives a line one pixel thick.
TEST_F(EngineHandlerTest, LineWidthsFollowTheMatrixScaleAndLinesNeedTwoPoints)
{
    const struct
    {
        float width, scale, pixels;
    } cases[] = { { 0, 1, 1 }, { 40, 2, 4 }, { 20, 1, 1 }, { 100, 1, 5 } };
    const float points[] = { 0, 0, 100, 0, 100, 100 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        driver->clearRecords();
        begin_frame();
        swfplayer::matrix m;
        m.m_[0][0] = m.m_[1][1] = c.scale;
        handler->set_matrix(m);
        handler->line_style_color(rgba(0, 0, 0, 255));
        handler->line_style_width(c.width);
        handler->draw_line_strip(points, 3);
        handler->end_display();
        ASSERT_EQ(1u, driver->draws.size());
        EXPECT_EQ(scene::EPT_LINE_STRIP, driver->draws[0].primitiveType);
        // Three points make two segments; the strip is not closed back to its start.
        EXPECT_EQ(2u, driver->draws[0].primitiveCount);
        EXPECT_FLOAT_EQ(c.pixels, driver->draws[0].material.getThickness());
    }

    driver->clearRecords();
    begin_frame();
    // One point or none makes no segment, so neither call may reach the driver.
    handler->draw_line_strip(points, 1);
    handler->draw_line_strip(points, 0);
    handler->end_display();
    EXPECT_TRUE(driver->draws.empty());
}

TEST_F(EngineHandlerTest, BlendModesSelectTheRendererExceptWhileAMaskIsSubmitted)
{
    // A negative type would mean the blend renderer was not registered, and the expected types
    // below would then be meaningless.
    const int blend = handler->get_blend_material_type();
    ASSERT_GE(blend, 0);
    begin_frame();
    handler->begin_submit_mask();
    // While a mask is being submitted the request must leave the material solid. The first case
    // below asks for the same mode again after submission, and there it has to take effect.
    handler->set_blend_mode(swfplayer::blend_mode::BLEND_SCREEN);
    EXPECT_EQ(video::EMT_SOLID, render_handler_engine::s_material.getMaterialType());
    handler->end_submit_mask();

    // The order of the cases matters, because a mode that uses the vertex alpha material leaves
    // the parameter as the previous case set it. Normal therefore still shows screen's 4, and hard
    // light still shows overlay's 13.
    const struct
    {
        swfplayer::blend_mode::id mode;
        int type;
        float param;
    } cases[] = { { swfplayer::blend_mode::BLEND_SCREEN, blend, 4 },
                  { swfplayer::blend_mode::BLEND_NORMAL_0, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, 4 },
                  { swfplayer::blend_mode::BLEND_MULTIPLY, blend, 3 },
                  { swfplayer::blend_mode::BLEND_OVERLAY, blend, 13 },
                  { swfplayer::blend_mode::BLEND_HARDLIGHT, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, 13 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        handler->set_blend_mode(c.mode);
        EXPECT_EQ(c.type, int(render_handler_engine::s_material.getMaterialType()));
        EXPECT_EQ(c.param, render_handler_engine::s_material.getMaterialTypeParam());
    }
    // Closes the mask submitted at the start, which stayed in force while the cases ran.
    handler->disable_mask();
    handler->end_display();
}

TEST_F(EngineHandlerTest, AnEmptyMovieRectangleDrawsNothingThatFrame)
{
    // The movie's x range runs from 100 to 100, so its width is zero while its height is normal.
    handler->begin_display(rgba(), 0, 0, 480, 320, 100, 100, 0, 6400);
    fill_rectangle(0, 0, 100, 100, rgba(255, 0, 0, 255));
    const float points[] = { 0, 0, 100, 0 };
    handler->draw_line_strip(points, 2);
    handler->end_display();
    EXPECT_TRUE(driver->draws.empty());
    // Scaling by a zero width would put infinities or NaNs into the view matrix, so its sixteen
    // elements are checked one by one.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(driver->getTransform(video::ETS_VIEW)[i]));
}

TEST_F(EngineHandlerTest, ASecondHandlerReusesTheRegisteredRenderer)
{
    // The fixture's handler has already registered its renderer by now, so the second handler must
    // not raise this count.
    const u32 renderers = driver->getMaterialRendererCount();
    render_handler_engine second(driver.get());
    EXPECT_EQ(renderers, driver->getMaterialRendererCount());
    EXPECT_EQ(handler->get_blend_material_type(), second.get_blend_material_type());
    EXPECT_STREQ(swfplayer::MaterialRenderer_SwfPlayer::NAME,
                 driver->getMaterialRendererName(u32(second.get_blend_material_type())));
}

// With a right edge at 9600, the rectangle 9000..9700 sticks out but still overlaps, so it counts
// as visible. 9700..9800 lies wholly beyond the edge and does not.
TEST_F(EngineHandlerTest, VisibilityIsTheMovieRectangle)
{
    begin_frame();
    swfplayer::rect inside;
    inside.m_x_min = 9000;
    inside.m_x_max = 9700;
    inside.m_y_max = 10;
    swfplayer::rect outside = inside;
    outside.m_x_min = 9700;
    outside.m_x_max = 9800;
    EXPECT_TRUE(handler->is_visible(inside));
    EXPECT_FALSE(handler->is_visible(outside));
    handler->end_display();
}

} // namespace
