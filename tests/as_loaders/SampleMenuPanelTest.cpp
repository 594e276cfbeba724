// The sample "menu.swf" loads "menu_panel.swf" into its "options_panel" with
// a MovieClipLoader when "btn_options" is released.

#include "LoadersTestSupport.h"

#include "MenuMovieSamples.h"

namespace {

using namespace swfplayer;

// Plays the sample menu from in-memory files and checks that releasing its options button swaps a
// loaded movie into the panel's place. SetUp registers both movies with the opener, loads the menu
// and advances it once; the tests then send button events, advance again and inspect the display
// list, the "status" member and the opener's requests.
class SampleMenuPanelTest : public loaders::LoadersTest
{
protected:
    void SetUp() override
    {
        // Both files must be registered before load_file, and the panel is requested later under
        // this same "pack/" path.
        m_opener.add("pack/menu.swf", MenuMovie());
        m_opener.add("pack/menu_panel.swf", MenuPanelMovie());
        m_menu_root = player()->load_file("pack/menu.swf");
        ASSERT_NE(nullptr, m_menu_root);
        m_menu_root->advance(0.05f, false);
    }
    sprite_instance* menu() { return root_clip(m_menu_root.get_ptr()); }
    // Looks the name up afresh on each call, because loading replaces the character under that
    // name.
    character* panel() { return menu()->get_display_list().get_character_by_name("options_panel"); }

    smart_ptr<root> m_menu_root;
};

TEST_F(SampleMenuPanelTest, ReleasingOptionsLongAfterTheStartLoadsThePanel)
{
    // The loader has long left the root's list of what it advances.
    for (int i = 0; i < 10; ++i)
        m_menu_root->advance(0.05f, false);
    character* options = menu()->get_display_list().get_character_by_name("btn_options");
    ASSERT_NE(nullptr, options);
    // A release with no press before it is enough to start the load.
    options->on_event(event_id(event_id::RELEASE));
    m_menu_root->advance(0.05f, false);
    EXPECT_EQ("'Options'", member(menu(), "status"));
}

TEST_F(SampleMenuPanelTest, ReleasingOptionsLoadsThePanel)
{
    // The smart pointer keeps the old clip alive after it is replaced. Otherwise its memory could
    // be reused for the new clip, and the pointer comparison below would prove nothing.
    const smart_ptr<character> empty = panel();
    ASSERT_NE(nullptr, empty);
    character* options = menu()->get_display_list().get_character_by_name("btn_options");
    ASSERT_NE(nullptr, options);
    options->on_event(event_id(event_id::PRESS));
    options->on_event(event_id(event_id::RELEASE));
    m_menu_root->advance(0.05f, false);

    character* loaded = panel();
    ASSERT_NE(nullptr, loaded);
    EXPECT_NE(empty.get_ptr(), loaded);
    // The type is checked before the static_cast, which checks nothing itself.
    ASSERT_TRUE(loaded->is(SPRITE_INSTANCE));
    const display_list& shown = static_cast<sprite_instance*>(loaded)->get_display_list();
    EXPECT_EQ(2, shown.size());
    EXPECT_NE(nullptr, shown.get_character_by_name("panel_title"));
    EXPECT_EQ("'Options'", member(menu(), "status"));
    // Compares the whole list, so a repeated or additional request fails too.
    EXPECT_EQ((std::vector<std::string>{ "pack/menu.swf", "pack/menu_panel.swf" }), m_opener.requests());
    EXPECT_FALSE(logged("E:"));
}

} // namespace
