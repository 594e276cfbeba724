// The main menu's "PreloadGlyphs" command on the generated "char_select.swf":
// the glyphs of the movie's texts reach the atlas of its own glyph context.
#include "support/MainMenuFixture.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/player_context.h"

namespace mainmenu {
namespace {

using MainMenuGlyphsTest = MainMenuTest;

TEST_F(MainMenuGlyphsTest, PreloadGlyphsFillsTheEmptiedAtlasOfTheMoviesContext)
{
    OpenMainMenu& menu = enterLoaded();
    swfplayer::player_context* context = menu.m_menu->m_movie->own_context;
    ASSERT_NE(context, nullptr);
    swfplayer::glyph_texture_cache* atlas = context->get_glyph_provider()->get_atlas();
    RenderFX::ClearGlyphTextureCaches(context);
    ASSERT_EQ(atlas->get_used_count(), 0);
    menu.OnFSCommand("preloadglyphs", "");
    EXPECT_GT(atlas->get_used_count(), 0) << "the credits' texts, at least";
}

} // namespace
} // namespace mainmenu
