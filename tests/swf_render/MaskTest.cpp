// Masks on the recording driver: depths per mask, the nested intersection,
// unbalanced calls and the depth range's limit.

#include "RenderTestSupport.h"

#include <cmath>

namespace {

using namespace engine;
using swfplayer::render_handler_engine;
using swfplayer::rgba;

// Follows a mask through begin_submit_mask, its fills, end_submit_mask and the matching
// disable_mask. The depth is read from the Z of the recorded vertices, and the coverage from the
// triangles the handler keeps per mask level.
class MaskTest : public swfrender::HandlerTest
{
protected:
    // Adds half the absolute cross product of every three points, so winding does not matter.
    // Overlapping triangles would count twice, which makes an exact match also a check against
    // overlap.
    static float area(const swfplayer::array<swfplayer::point>& triangles)
    {
        float sum = 0;
        for (int i = 0; i + 2 < triangles.size(); i += 3) {
            const auto& a = triangles[i];
            const auto& b = triangles[i + 1];
            const auto& c = triangles[i + 2];
            sum += std::fabs((b.m_x - a.m_x) * (c.m_y - a.m_y) - (c.m_x - a.m_x) * (b.m_y - a.m_y)) / 2;
        }
        return sum;
    }

    // Leaves the mask in force; a caller that wants it closed calls disable_mask.
    void submit_rectangle_mask(float x0, float y0, float x1, float y1)
    {
        handler->begin_submit_mask();
        fill_rectangle(x0, y0, x1, y1, rgba(255, 255, 255, 255));
        handler->end_submit_mask();
    }
};

TEST_F(MaskTest, ANestedMaskStampsItsOverlapWithTheEnclosingOne)
{
    begin_frame();
    submit_rectangle_mask(0, 0, 200, 200);
    ASSERT_EQ(1u, triangle_draws().size()) << "a first-level mask draws itself";
    EXPECT_FLOAT_EQ(0.001f, driver->draws[0].positions[0].Z);

    driver->clearRecords();
    handler->begin_submit_mask();
    fill_rectangle(100, 100, 300, 300, rgba(255, 255, 255, 255));
    EXPECT_TRUE(driver->draws.empty()) << "a nested mask's own triangles are consumed";
    // The parent covers 0..200 and the new fill 100..300 on both axes, so their overlap is
    // 100..200, a 100 x 100 square. It is available before the submission ends.
    EXPECT_FLOAT_EQ(100 * 100, area(handler->get_mask_triangles(2)));
    handler->end_submit_mask();
    ASSERT_EQ(1u, driver->draws.size());
    EXPECT_FLOAT_EQ(0.002f, driver->draws[0].positions[0].Z);
    EXPECT_EQ(video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, render_handler_engine::s_material.getMaterialType());
    EXPECT_EQ(2u, render_handler_engine::s_material.getZBufferFunc());

    // Closing it restamps the enclosing mask at the current depth.
    driver->clearRecords();
    // The level drops from 2 to 1 but the depth stays at 0.002, so the parent's full 200 x 200
    // area is drawn again at that depth instead of its old 0.001.
    handler->disable_mask();
    ASSERT_EQ(1u, driver->draws.size());
    EXPECT_FLOAT_EQ(200 * 200, area(handler->get_mask_triangles(1)));
    EXPECT_FLOAT_EQ(0.002f, driver->draws[0].positions[0].Z);
    EXPECT_EQ(1, handler->get_mask_level());
    handler->disable_mask();
    EXPECT_EQ(0, handler->get_mask_level());
    EXPECT_FALSE(render_handler_engine::s_material.getFlag(video::EMF_ZBUFFER));
    handler->end_display();
}

TEST_F(MaskTest, ANestedMaskOutsideItsParentStampsNothing)
{
    begin_frame();
    submit_rectangle_mask(0, 0, 100, 100);
    driver->clearRecords();
    submit_rectangle_mask(500, 500, 600, 600);
    // The two squares share no area, so level 2 holds no triangles and ending the submission has
    // nothing to draw.
    EXPECT_EQ(0, handler->get_mask_triangles(2).size());
    EXPECT_TRUE(triangle_draws().empty());
    handler->end_display();
}

TEST_F(MaskTest, UnbalancedDisablesChangeNothing)
{
    begin_frame();
    // Neither this disable nor the stray end_submit_mask below has a mask to act on. The level
    // must stay at 0 and not go negative, or the real mask that follows would start at the wrong
    // level.
    handler->disable_mask();
    EXPECT_EQ(0, handler->get_mask_level());
    handler->end_submit_mask();
    submit_rectangle_mask(0, 0, 100, 100);
    handler->disable_mask();
    handler->disable_mask();
    EXPECT_EQ(0, handler->get_mask_level());
    handler->end_display();
    // The one draw is the real mask; closing a first-level mask has no parent to restamp.
    EXPECT_EQ(1u, triangle_draws().size());
}

TEST_F(MaskTest, DepthStopsAtTheEndOfItsRangeWithOneMessage)
{
    begin_frame();
    // Each mask is closed before the next opens, so the nesting level returns to 0 while the depth
    // keeps rising. The 50 extra masks go past the limit.
    for (int i = 0; i < render_handler_engine::MAX_MASKS_PER_FRAME + 50; ++i) {
        handler->begin_submit_mask();
        handler->end_submit_mask();
        handler->disable_mask();
    }
    EXPECT_LE(handler->get_mask_depth(), 3.001f);
    EXPECT_GE(handler->get_mask_depth(), 2.99f);
    // SetUp cleared the log, so this shows that the 50 masks over the limit share a single
    // message.
    EXPECT_EQ(1u, swfrender::logged().size());
    handler->end_display();

    begin_frame();
    EXPECT_EQ(0.0f, handler->get_mask_depth()) << "every frame starts again";
    handler->end_display();
}

} // namespace
