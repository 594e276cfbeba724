// The sample main menu "char_select.swf" says the stance and the settings'
// states in words: a state the game or a button sets shows its word on the
// next frame, either way, and a frame in which no state changed allocates
// nothing (the movie runs every frame of the menu).

#include "support/SwfAllocCounter.h"
#include "support/swfplayer/ClipApiTestSupport.h"

#include "MenuMovieSamples.h"
#include "packkit/MenuMovieKit.h"
#include "swfplayer/display_list.h"
#include "swfplayer/edit_text_character.h"

#include <string>

namespace {

using namespace swfplayer;

class SampleMainMenuWordsTest : public clipapi::ClipApiTest
{
protected:
    void SetUp() override
    {
        register_fscommand_callback(answer);
        m_movie = read(CharSelectMovie());
        m_root = m_movie->create_instance();
        s_menu = root_clip(m_root.get_ptr());
        frames(3); // boot, then the title
        ASSERT_TRUE(child(s_menu, "mc_screen"));
    }
    void TearDown() override
    {
        register_fscommand_callback(nullptr);
        s_menu = nullptr;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_root->advance(1.0f / packkit::MenuMovieKit::kFrameRate, false);
    }
    // Sets the state as the game does, a number on the root.
    void set(const std::string& state, int value) { s_menu->set_member(state.c_str(), as_value(value)); }
    std::string word(const std::string& state)
    {
        as_value value;
        s_menu->get_member((state + "_word").c_str(), &value);
        return value.to_string();
    }

    // The text of the root's field.
    std::string shown(const char* field)
    {
        character* found = s_menu->get_display_list().get_character_by_name(field);
        return found && found->is(EDIT_TEXT_CHARACTER) ? static_cast<edit_text_character*>(found)->get_text().c_str()
                                                       : "(none)";
    }

    smart_ptr<root> m_root;

private:
    // The game answers "GetString" with the text of the key in _root.retval:
    // here the key itself.
    static void answer(character*, const char* command, const char* args)
    {
        if (std::string(command) == "GetString")
            s_menu->set_member("retval", as_value(args));
    }

    static inline sprite_instance* s_menu = nullptr;
};

const struct StateWords
{
    const char* state;
    const char* whenOne;
    const char* otherwise;
} kStates[] = {
    { "goofy", "BUTTONS::GOOFY", "BUTTONS::REGULAR" },
    { "isYAxisInverted", "BUTTONS::ON", "BUTTONS::OFF" },
    { "areControlsFlipped", "BUTTONS::ON", "BUTTONS::OFF" },
    { "currentOrientation", "BUTTONS::ORIENTATION_AUTO", "BUTTONS::ORIENTATION_FIXED" },
    { "musicType", "BUTTONS::MUSIC_MINE", "BUTTONS::MUSIC_GAME" },
};

TEST_F(SampleMainMenuWordsTest, EachStateShowsItsWordOnTheNextFrameEitherWay)
{
    for (const StateWords& s : kStates) {
        SCOPED_TRACE(s.state);
        EXPECT_EQ(word(s.state), s.otherwise) << "the movie's own 0";
        set(s.state, 1);
        frames(1);
        EXPECT_EQ(word(s.state), s.whenOne);
        set(s.state, 0);
        frames(1);
        EXPECT_EQ(word(s.state), s.otherwise);
    }
    set("goofy", 1);
    set("musicType", 1);
    frames(1);
    for (const StateWords& s : kStates) {
        const bool one = std::string(s.state) == "goofy" || std::string(s.state) == "musicType";
        EXPECT_EQ(word(s.state), one ? s.whenOne : s.otherwise) << s.state << ": two changed in one frame";
    }
}

TEST_F(SampleMainMenuWordsTest, AFrameWithoutAChangeAllocatesNothing)
{
    const auto allocationsOf = [this](int count) {
        const long before = testsupport::SwfAllocCounter::totalAllocations();
        frames(count);
        return testsupport::SwfAllocCounter::totalAllocations() - before;
    };
    EXPECT_EQ(allocationsOf(30), 0) << "on the title";
    set("isYAxisInverted", 1);
    // The words fetched again, and on the next frame the field's new text.
    EXPECT_GT(allocationsOf(2), 0);
    EXPECT_EQ(shown("txt_isYAxisInverted"), "BUTTONS::ON");
    EXPECT_EQ(allocationsOf(30), 0) << "after a change";
}

} // namespace
