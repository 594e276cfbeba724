// The sample "menu.swf" as a player of its buttons: the DefineButton2
// "Play", the labelled clips "btn_options" and "btn_back" with script
// handlers, the list its script attaches and the underline it draws.

#include "support/swfplayer/ClipApiTestSupport.h"

#include "MenuMovieSamples.h"
#include "swfplayer/button_character_instance.h"
#include "swfplayer/canvas.h"
#include "swfplayer/event_id.h"

namespace {

using namespace swfplayer;

// Each test gets a freshly read movie, already advanced once. The tests send events straight to
// the characters and do not advance the movie again.
class SampleMenuButtonsTest : public clipapi::ClipApiTest
{
protected:
    void SetUp() override
    {
        m_movie = read(MenuMovie());
        m_root = m_movie->create_instance();
        // What the tests look up by name, the script's rows and underline included, has to be
        // there after this single step.
        m_root->advance(0.05f, false);
        m_menu = root_clip(m_root.get_ptr());
    }
    // Searches the root clip's own display list, not the lists of clips nested in it.
    character* named(const char* name) { return m_menu->get_display_list().get_character_by_name(name); }

    clipapi::FsCommands m_commands;
    smart_ptr<root> m_root;
    // A plain pointer into the tree that m_root holds, so it is of use only while m_root is set.
    sprite_instance* m_menu = nullptr;
};

TEST_F(SampleMenuButtonsTest, PlayIsAButtonThatSendsPlayOnRelease)
{
    character* play = m_menu->get_topmost_mouse_entity(2600, 6000);
    ASSERT_NE(nullptr, play);
    EXPECT_EQ(play, named("Play"));
    play->on_event(event_id(event_id::PRESS));
    // Checked between the two events, because the release ends the pressed state.
    EXPECT_EQ(button_character_instance::DOWN, static_cast<button_character_instance*>(play)->get_state());
    play->on_event(event_id(event_id::RELEASE));
    // Comparing the whole list also fails the test if the press had already sent a command.
    EXPECT_EQ((std::vector<std::string>{ "play:" }), clipapi::FsCommands::lines());
}

TEST_F(SampleMenuButtonsTest, ButtonClipsShowTheirLabelsAndSendTheirCommands)
{
    const struct
    {
        const char* clip;
        const char* command;
    } cases[] = { { "btn_options", "options:" }, { "btn_back", "back:" } };
    for (const auto& c : cases) {
        // The recorded lines are shared by both passes; without clearing, "options:" would still
        // be there when "btn_back" is checked.
        clipapi::FsCommands::lines().clear();
        sprite_instance* clip = child(m_menu, c.clip);
        ASSERT_NE(nullptr, clip) << c.clip;
        EXPECT_TRUE(clip->can_handle_mouse_event());
        EXPECT_EQ(0, clip->get_current_frame());
        clip->on_event(event_id(event_id::PRESS));
        // Frames count from 0. Nothing advances the movie here, so the handlers themselves must
        // move the clip from 0 to 1 on press and to 2 on release.
        EXPECT_EQ(1, clip->get_current_frame()) << c.clip;
        EXPECT_TRUE(clipapi::FsCommands::lines().empty());
        clip->on_event(event_id(event_id::RELEASE));
        EXPECT_EQ(2, clip->get_current_frame()) << c.clip;
        EXPECT_EQ((std::vector<std::string>{ c.command }), clipapi::FsCommands::lines());
    }
}

TEST_F(SampleMenuButtonsTest, TheScriptAttachesAListAndDrawsAnUnderline)
{
    for (int i = 0; i < 3; ++i) {
        sprite_instance* row = child(m_menu, ("row" + std::to_string(i)).c_str());
        ASSERT_NE(nullptr, row) << i;
        EXPECT_FLOAT_EQ(8500, row->get_matrix().m_[0][2]);
        // The third matrix column is the translation, x in row 0 and y in row 1. The rows stand at
        // y 2000, 2400 and 2800.
        EXPECT_FLOAT_EQ(2000 + 400 * i, row->get_matrix().m_[1][2]);
        // Depths run from 16484 to 16486, so a later row lies above an earlier one.
        EXPECT_EQ(16384 + 100 + i, row->get_depth());
    }
    sprite_instance* underline = child(m_menu, "underline");
    ASSERT_NE(nullptr, underline);
    canvas* drawing = underline->get_canvas();
    ASSERT_NE(nullptr, drawing);
    // Asserted rather than expected, since the next line indexes the edge.
    ASSERT_EQ(1, drawing->get_paths().back().m_edges.size());
    const edge& line = drawing->get_paths().back().m_edges[0];
    EXPECT_EQ((std::vector<float>{ 6400, 1720 }), (std::vector<float>{ line.m_ax, line.m_ay }));
    EXPECT_EQ(40, drawing->get_line_styles().back().m_width);
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
}

} // namespace
