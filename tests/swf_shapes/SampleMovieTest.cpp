// The sample pack's menu movies, read and drawn by the player: the splash
// "dummy.swf" with its gradient background, ringed logo, growing loading
// bar and masked bitmap badge over a multiplied band, and "menu.swf" with
// its panel and buttons.

#include "ShapeTestSupport.h"

#include "MenuMovieSamples.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/display_list.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"

#include <gtest/gtest.h>

namespace {

using namespace swfshapes;
using swfplayer::shape_character_def;

class SampleMovieTest : public ShapeTest
{
protected:
    swfplayer::smart_ptr<swfplayer::root> start(const std::vector<uint8_t>& bytes)
    {
        // m_movie is kept by the fixture so that the tests can look up character definitions while
        // the returned root plays.
        m_movie = read(bytes);
        return m_movie->create_instance();
    }
    static swfplayer::sprite_instance* root_clip(swfplayer::root* r)
    {
        return static_cast<swfplayer::sprite_instance*>(r->get_root_movie());
    }
};

TEST_F(SampleMovieTest, SplashDrawsItsShapesAndGrowsTheBar)
{
    swfplayer::smart_ptr<swfplayer::root> r = start(SplashMovie());
    EXPECT_EQ(24, m_movie->get_frame_count());
    EXPECT_EQ(480, r->get_movie_width());
    EXPECT_EQ(320, r->get_movie_height());
    // These calls are counted before the first display, so the bitmaps have to be made while the
    // movie is read and its instance created.
    EXPECT_EQ(1u, m_renderer.calls_starting("create_bitmap_info_rgba 256 8").size()) << "the background";
    EXPECT_EQ(1u, m_renderer.calls_starting("create_bitmap_info_rgba 64 64").size()) << "the logo";
    EXPECT_EQ(1u, m_renderer.calls_starting("create_bitmap_info_rgba 4 4").size()) << "the badge";

    r->display();
    EXPECT_EQ(3u + 5u + 3u, m_renderer.strips.size()) << "the title's five glyphs, the badge, its mask and band";
    EXPECT_EQ(3u, m_renderer.calls_starting("fill_style_bitmap").size());
    EXPECT_EQ(1u, m_renderer.calls_starting("begin_submit_mask").size());
    EXPECT_EQ(1u, m_renderer.calls_starting("set_blend_mode 3").size()) << "the band multiplies";
    EXPECT_EQ(3u, m_renderer.line_strips.size()) << "the logo's outline and hole, and the bar's edge";

    shape_character_def* logo = static_cast<shape_character_def*>(m_movie->get_character_def(2));
    // The three points lie 0, 1200 and 1700 to the right of (4800, 2600). The first is in the
    // hole, the second in the ring and the third beyond its outer edge.
    EXPECT_FALSE(logo->point_test_local(4800, 2600)) << "the hole";
    EXPECT_TRUE(logo->point_test_local(4800 + 1200, 2600));
    EXPECT_FALSE(logo->point_test_local(4800 + 1700, 2600));

    swfplayer::character* bar = root_clip(r.get_ptr())->get_display_list().get_character_by_name("loading_bar");
    ASSERT_TRUE(bar);
    swfplayer::rect bound;
    bar->get_character_def()->get_bound(&bound);
    EXPECT_EQ(2000, bound.m_x_max);
    // Twenty-three advances lead from the first of the 24 frames to the last, where the ratio has
    // grown to 1.
    for (int frame = 1; frame < 24; ++frame)
        r->advance(1.0f / 30, false);
    EXPECT_FLOAT_EQ(1, bar->get_ratio());
    // The bar has to be drawn again before its bound is asked for, since a morph's bound follows
    // the ratio displayed last.
    r->display();
    bar->get_character_def()->get_bound(&bound);
    EXPECT_EQ(7800, bound.m_x_max);
}

TEST_F(SampleMovieTest, MenuDrawsItsPanelAndButtons)
{
    swfplayer::smart_ptr<swfplayer::root> r = start(MenuMovie());
    swfplayer::sprite_instance* clip = root_clip(r.get_ptr());
    for (const char* name : { "btn_play", "btn_options", "btn_back", "Play" })
        EXPECT_TRUE(clip->get_display_list().get_character_by_name(name)) << name;
    r->display();
    // The panel and the two buttons come first, the menu's texts after them.
    ASSERT_GE(m_renderer.strips.size(), 3u);
    EXPECT_EQ(1u, m_renderer.calls_starting("fill_style_color 0 rgba 10 10 30 180").size());
    // The two clips, "btn_back" and the up state of "Play".
    EXPECT_EQ(4u, m_renderer.calls_starting("fill_style_bitmap").size());
    // Rounded corners: more than the four points of a plain rectangle.
    EXPECT_GT(m_renderer.strips[1].size(), 8u);
    // Mesh sets are cached on the definition, by scale band. The buttons share definition 2 and
    // are drawn at scales of one band, so a single set serves them.
    EXPECT_EQ(1, static_cast<shape_character_def*>(m_movie->get_character_def(2))->get_cached_meshes().size())
        << "every button draws the one mesh set";
}

TEST_F(SampleMovieTest, MenuComposesItsVersionLabelAndTintsAButton)
{
    // The method map is shared by the whole process and has to be filled before the movie's
    // scripts run in the advance below.
    swfplayer::standard_method_map_init();
    swfplayer::smart_ptr<swfplayer::root> r = start(MenuMovie());
    // At 30 frames a second a frame lasts about 0.033 s, so 0.05 s is enough for one and too short
    // for two.
    r->advance(0.05f, false); // one frame at 30 a second
    swfplayer::sprite_instance* clip = root_clip(r.get_ptr());
    swfplayer::as_value label;
    clip->get_member("version_label", &label);
    EXPECT_STREQ("v1.10", label.to_string());
    const swfplayer::cxform& tint = clip->get_display_list().get_character_by_name("btn_play")->get_cxform();
    // The first index is the colour channel, and column 0 holds its multiplier: red is kept, green
    // goes to about half and blue to nothing.
    EXPECT_FLOAT_EQ(1, tint.m_[0][0]);
    EXPECT_FLOAT_EQ(128 / 255.0f, tint.m_[1][0]);
    EXPECT_FLOAT_EQ(0, tint.m_[2][0]);
    // Undoes the init above, so that later tests do not inherit the map. The checks in between are
    // EXPECTs, which carry on after a failure and still get here.
    swfplayer::clear_standard_method_map();
}

} // namespace
