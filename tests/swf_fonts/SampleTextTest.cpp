// The sample menu movies' text: both embed the font "SampleSans", and the
// splash draws its title in it as static text; the game's menus embed
// DejaVu's outlines under the game's font names.

#include "support/swfplayer/FontTestSupport.h"

#include "MenuMovieSamples.h"
#include "swfplayer/display_list.h"
#include "swfplayer/font.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/glyph.h"
#include "swfplayer/text_character_def.h"
#include "TextSamples.h"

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

// With no host face to set it in, the main menu's font draws every
// printable character of the text tables from its own outlines, and the language
// choice's static texts draw a filled mesh for each glyph.
TEST_F(SampleTextTest, TheMainMenuDrawsEveryTextFromItsEmbeddedOutlines)
{
    swfplayer::smart_ptr<swfplayer::movie_def_impl> movie = read(CharSelectMovie());
    swfplayer::font* menu_font = nullptr;
    for (int id = 1; id < 1000 && !menu_font; ++id) {
        swfplayer::font* candidate = movie->get_font(id);
        if (candidate && candidate->get_name() == "francisc")
            menu_font = candidate;
    }
    ASSERT_NE(nullptr, menu_font);
    for (char32_t code : TextTableCharacters()) {
        if (code < ' ')
            continue; // the about text's marks, never drawn
        swfplayer::glyph g;
        ASSERT_TRUE(menu_font->get_glyph(g, uint16_t(code), 20)) << "U+" << std::hex << uint32_t(code);
        EXPECT_TRUE(code == ' ' || g.shape != nullptr) << "U+" << std::hex << uint32_t(code);
        EXPECT_GT(g.advance, 0) << "U+" << std::hex << uint32_t(code);
    }

    swfplayer::smart_ptr<swfplayer::root> r = movie->create_instance();
    auto* clip = static_cast<swfplayer::sprite_instance*>(r->get_root_movie());
    swfplayer::character* french = clip->get_display_list().get_character_by_name("txt_lang_fr");
    ASSERT_NE(nullptr, french);
    m_handler.clear();
    french->display();
    EXPECT_EQ(8, count_calls("draw_mesh_strip")) << "one a glyph of \"Fran\xc3\xa7"
                                                    "ais\"";
}

} // namespace
