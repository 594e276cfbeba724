// The sample "menu.swf" shows its text fields: an HTML title set by its
// script, a status line bound to _root.status, an input field and a glowing
// caption, all in "SampleSans".

#include "TextFieldTestSupport.h"

#include "MenuMovieSamples.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/effect.h"
#include "swfplayer/font.h"

#include <gtest/gtest.h>

namespace {

class SampleMenuTextTest : public swftextfield::TextFieldTest
{
};

TEST_F(SampleMenuTextTest, TheMenuShowsItsFields)
{
    swfplayer::standard_method_map_init();
    m_movie = read(MenuMovie());
    m_root = m_movie->create_instance();
    m_root->advance(0.05f, false); // the first frame's script
    m_root->advance(0.05f, false); // the bound field reads the status back

    swfplayer::edit_text_character* title = field("title");
    ASSERT_NE(nullptr, title);
    EXPECT_TRUE(title->is_html());
    ASSERT_EQ((std::vector<std::string>{ "SKATE  1241.64,477.969", "MENU 2532.27,477.969" }), records(title))
        << "one centred line";
    const swfplayer::text_glyph_record& menu = title->get_records()[1];
    EXPECT_TRUE(menu.font->is_bold());
    EXPECT_EQ(0x96, menu.color.m_g) << "the coloured word";

    EXPECT_EQ(std::string("Ready"), field("status_text")->get_text().c_str());
    swfplayer::edit_text_character* name = field("name_input");
    EXPECT_TRUE(name->can_handle_mouse_event());
    EXPECT_EQ("Skater", member(root_clip(), "player_name"));
    for (const char* f : { "title", "status_text", "name_input", "caption" })
        EXPECT_EQ(std::string("SampleSans"), field(f)->get_font()->get_name().c_str()) << f;

    m_handler.clear();
    m_root->display();
    EXPECT_EQ(1, count_calls("draw_line_strip 5")) << "the input field's border; every glyph found";

    swfplayer::edit_text_character* caption = field("caption");
    m_handler.clear();
    caption->display();
    const int with_glow = count_calls("draw_mesh_strip");
    caption->set_effect(swfplayer::effect());
    m_handler.clear();
    caption->display();
    EXPECT_GT(count_calls("draw_mesh_strip"), 0);
    EXPECT_EQ(2 * count_calls("draw_mesh_strip"), with_glow) << "a glow pass under the text";
    swfplayer::clear_standard_method_map();
}

} // namespace
