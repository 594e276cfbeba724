// The sample menu movies' text: both embed the font "SampleSans", and the
// splash draws its title in it as static text.

#include "FontTestSupport.h"

#include "MenuMovieSamples.h"
#include "swfplayer/display_list.h"
#include "swfplayer/font.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/text_character_def.h"

#include <gtest/gtest.h>

namespace {

class SampleTextTest : public swffonts::FontTest
{
};

TEST_F(SampleTextTest, TheSplashTitleDrawsItsGlyphOutlines)
{
    swfplayer::smart_ptr<swfplayer::movie_def_impl> movie = read(SplashMovie());
    swfplayer::smart_ptr<swfplayer::root> r = movie->create_instance();
    auto* clip = static_cast<swfplayer::sprite_instance*>(r->get_root_movie());
    swfplayer::character* title = clip->get_display_list().get_character_by_name("title");
    ASSERT_NE(nullptr, title);
    auto* text = static_cast<swfplayer::text_character_def*>(title->get_character_def());
    ASSERT_EQ(1, text->get_records().size());
    EXPECT_EQ(5, text->get_records()[0].glyphs.size());

    m_handler.clear();
    title->display();
    EXPECT_EQ(5, count_calls("draw_mesh_strip"));
    EXPECT_EQ(5, count_calls("fill_style_color 0 rgba 255 240 200 255"));
    ASSERT_NE(nullptr, text->get_records()[0].font.get_ptr());
    EXPECT_STREQ("SampleSans", text->get_records()[0].font->get_name().c_str());

    swfplayer::smart_ptr<swfplayer::movie_def_impl> menu = read(MenuMovie());
    swfplayer::font* sans = menu->get_font(10);
    ASSERT_NE(nullptr, sans);
    EXPECT_STREQ("SampleSans", sans->get_name().c_str());
    EXPECT_EQ(95, sans->get_glyph_count());
}

} // namespace
