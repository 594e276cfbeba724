// The generated main menu played through touches: one screen shows at a
// time, each button leads to its screen and Back returns, the buttons carry
// their words from the text tables, and the title's catalogue button opens
// the catalogue.
#include "support/MainMenuFixture.h"
#include "Data/Settings/SkaterConfiguration.h"
#include "Data/Settings/SkaterResource.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/Menus/SubSpinMenuFramework.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "swfplayer/character.h"
#include "swfplayer/display_list.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/face_entity.h"
#include "swfplayer/filter.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/sprite_instance.h"
#include "os/Timer.h"

namespace mainmenu {
namespace {

class MainMenuScreensTest : public MainMenuTest
{
protected:
    // The loaded menu on its title screen.
    OpenMainMenu& title()
    {
        OpenMainMenu& menu = enterLoaded();
        m_update = [this, &menu] { update(menu); };
        advance(2);
        return menu;
    }
    static bool shows(const OpenMainMenu& menu, const char* clip)
    {
        swfplayer::character* found = menu.m_menu->m_movie->Find(clip);
        return found && found->get_visible();
    }
    // A finger on the clip's middle.
    void press(const OpenMainMenu& menu, const char* clip) { tapClip(*menu.m_menu->m_movie, clip); }
    // The label of the touch frame the button shows, "" for another frame.
    static std::string touchFrame(const OpenMainMenu& menu, const char* button)
    {
        swfplayer::character* found = menu.m_menu->m_movie->Find(button);
        if (!found)
            return "(none)";
        auto* definition = static_cast<swfplayer::movie_definition_sub*>(found->get_movie_definition());
        for (const char* frame : { "pressed", "released", "focus_in", "focus_out" }) {
            int number = -1;
            if (definition->get_labeled_frame(frame, &number) && number == found->get_current_frame())
                return frame;
        }
        return "";
    }
    // Whether a part of the button (its caption) is drawn with a filter.
    static bool glows(const OpenMainMenu& menu, const char* button)
    {
        auto* found = static_cast<swfplayer::sprite_instance*>(menu.m_menu->m_movie->Find(button));
        swfplayer::display_list& parts = found->get_display_list();
        for (int i = 0; i < parts.size(); ++i) {
            if (parts.get_character(i)->get_effect().filters.size() > 0)
                return true;
        }
        return false;
    }
    static std::string label(const OpenMainMenu& menu, const char* button)
    {
        swfplayer::as_value value;
        swfplayer::character* found = menu.m_menu->m_movie->Find(button);
        return found && found->get_member("label", &value) ? value.to_string() : "(none)";
    }
};

TEST_F(MainMenuScreensTest, EachTitleButtonShowsItsScreenAloneAndBackReturns)
{
    const struct
    {
        const char* button;
        const char* shown; // a clip of the screen it leads to
        const char* back;
    } cases[] = {
        { "btn_options", "btn_sfx_up", "btn_options_back" },
        { "btn_credits", "txt_about", "btn_credits_back" },
        { "btn_music", "mc_master_playlist", "mc_master_playlist.btn_exit" }, // once the game closed the pages
        { "btn_language", "btn_lang_fr", "btn_language_back" },
    };
    OpenMainMenu& menu = title();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(shows(menu, "btn_play"));
        EXPECT_FALSE(shows(menu, c.shown));
        EXPECT_FALSE(shows(menu, "btn_free_ride")) << "another screen's button";
        press(menu, c.button);
        EXPECT_TRUE(shows(menu, c.shown));
        EXPECT_FALSE(shows(menu, "btn_play"));
        EXPECT_FALSE(shows(menu, "btn_free_ride"));
        press(menu, c.back);
        advance(2);
        EXPECT_TRUE(shows(menu, "btn_play"));
        EXPECT_FALSE(shows(menu, c.shown));
    }
}

// A touch where a hidden screen's button lies reaches only what shows.
TEST_F(MainMenuScreensTest, AHiddenButtonHearsNoTouch)
{
    OpenMainMenu& menu = title();
    float x = 0, y = 0;
    ASSERT_TRUE(menu.m_menu->m_movie->GetScreenCentre("btn_play", x, y));
    press(menu, "btn_credits");
    tap(int(x), int(y));
    EXPECT_TRUE(shows(menu, "txt_about")) << "still the credits";
    EXPECT_FALSE(shows(menu, "btn_select")) << "not the character screen";
}

// Back takes the screen's carousel with it: the title shows no model, and
// the mode screen's Back lets the characters turn again.
TEST_F(MainMenuScreensTest, BackFromTheCharactersLeavesNoCarouselBehind)
{
    OpenMainMenu& menu = title();
    press(menu, "btn_play");
    ASSERT_EQ(menu.GetCurrent3DMenu(), 1);
    SpinMenu& characters = *menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS)->m_spinMenu;
    press(menu, "btn_select");
    EXPECT_FALSE(characters.m_rotationEnabled) << "the selection plays";
    press(menu, "btn_mode_back");
    EXPECT_TRUE(characters.m_rotationEnabled);
    EXPECT_EQ(menu.GetCurrent3DMenu(), 1);
    press(menu, "btn_char_select_back");
    EXPECT_TRUE(shows(menu, "btn_play"));
    EXPECT_EQ(menu.GetCurrent3DMenu(), 0) << "the characters stay drawn over the title";
}

// The character screen names the character and its statistics with their
// figures; the shop names the part shown and says whether it is equipped or
// locked.
TEST_F(MainMenuScreensTest, TheCharacterAndTheShopNameWhatTheyShow)
{
    OpenMainMenu& menu = title();
    press(menu, "btn_play");
    EXPECT_EQ(root(menu, "char_name"), "Tattoo Guy");
    EXPECT_EQ(root(menu, "stat_name_0"), "Speed");
    EXPECT_EQ(root(menu, "stat_value_0"), "6");
    EXPECT_EQ(root(menu, "stat_name_7"), "Flip");
    EXPECT_EQ(root(menu, "stat_value_7"), "4");
    press(menu, "btn_shop");
    EXPECT_EQ(root(menu, "part_name"), "Plain Maple");
    EXPECT_EQ(root(menu, "part_state"), "Equipped");
    EXPECT_FALSE(shows(menu, "mc_lock"));
    menu.GetCarousel(GSMainMenu::CAROUSEL_TRUCKS)->SetCurrentItem(1);
    press(menu, "btn_trucks");
    EXPECT_EQ(root(menu, "part_name"), "Black Iron");
    EXPECT_EQ(root(menu, "part_state"), "Locked");
    EXPECT_TRUE(shows(menu, "mc_lock"));
}

// The game sets the credits in a right-aligned paragraph, and a field's lines
// take the field's own alignment: the short version line starts in the
// field's right half (the field is 400 pixels wide, the line some 40).
TEST_F(MainMenuScreensTest, TheCreditsLinesEndAtTheFieldsRightEdge)
{
    OpenMainMenu& menu = title();
    press(menu, "btn_credits");
    auto* about = static_cast<swfplayer::edit_text_character*>(menu.m_menu->m_movie->Find("txt_about"));
    ASSERT_NE(about, nullptr);
    const auto& records = about->get_records();
    ASSERT_GT(records.size(), 0);
    EXPECT_GT(records[0].x_offset, 200 * 20) << "the version line starts at the field's left";
}

// The credits name the Japanese face in every language; a letter it lacks
// (the accents of the Latin languages) is drawn by a face or an outline
// that has it, never as a missing-glyph box.
TEST_F(MainMenuScreensTest, TheCreditsDrawEveryCharacterInEveryLanguage)
{
    OpenMainMenu& menu = title();
    for (const char* language : { "FR", "DE", "SP", "IT", "JP" }) {
        SCOPED_TRACE(language);
        menu.OnFSCommand("SetLanguage", language);
        loadUntil(menu, 1000);
        advance(2);
        auto* about = static_cast<swfplayer::edit_text_character*>(menu.m_menu->m_movie->Find("txt_about"));
        ASSERT_NE(about, nullptr);
        int drawn = 0;
        for (const swfplayer::text_glyph_record& record : about->get_records()) {
            for (const swfplayer::glyph& g : record.glyphs) {
                if (g.code <= ' ')
                    continue;
                ++drawn;
                const auto* face = static_cast<const swfplayer::face_entity*>(g.entity);
                const bool outlined = g.shape != nullptr;
                const bool inFace = g.image && face && FT_Get_Char_Index(face->get_face(), g.code) != 0;
                EXPECT_TRUE(outlined || inFace) << "U+" << std::hex << g.code;
            }
        }
        EXPECT_GT(drawn, 40) << "the credits' lines";
    }
}

TEST_F(MainMenuScreensTest, ButtonsCarryTheirWordsInTheCurrentLanguage)
{
    OpenMainMenu& menu = title();
    const std::pair<const char*, const char*> captions[] = {
        { "btn_play", "Play" },       { "btn_catalogue", "More games" }, { "btn_social", "Friends" },
        { "btn_options", "Options" }, { "btn_language", "Language" },
    };
    for (const auto& [button, words] : captions)
        EXPECT_EQ(label(menu, button), words) << button;
    press(menu, "btn_options");
    EXPECT_EQ(root(menu, "heading_options"), "Settings");
    EXPECT_EQ(label(menu, "btn_left_handed"), "Left hand");
}

// The settings say each state in words of the current language, never as
// a bare 0 or 1, and follow a touch at once.
TEST_F(MainMenuScreensTest, SettingsSayTheirStatesInWords)
{
    OpenMainMenu& menu = title();
    press(menu, "btn_options");
    const auto words = [&] {
        std::vector<std::string> shown;
        for (const char* state : { "isYAxisInverted", "areControlsFlipped", "currentOrientation", "musicType" })
            shown.push_back(root(menu, (std::string(state) + "_word").c_str()));
        return shown;
    };
    EXPECT_EQ(words(), (std::vector<std::string>{ "Off", "Off", "Auto", "Game's" }));
    press(menu, "btn_invert");
    press(menu, "btn_orientation");
    EXPECT_EQ(words(), (std::vector<std::string>{ "On", "Off", "Fixed", "Game's" }));
    press(menu, "btn_options_back");
    GameMenu::ApplyLanguage(1);
    press(menu, "btn_options");
    EXPECT_EQ(words(), (std::vector<std::string>{ "Oui", "Non", "Fixe", "Du jeu" }));
}

// The character screen says the shown character's stance in words of the
// current language, its stored one first; a touch changes the word and the
// character's record. Each character keeps its own, also when the screen
// comes back from the shop, where the game names only the model.
TEST_F(MainMenuScreensTest, TheStanceIsSaidInWordsForEachCharacter)
{
    SkaterConfiguration stored; // every punk's record
    stored.m_characterIndex = 1;
    stored.m_goofy = 1;
    ASSERT_TRUE(stored.Save(GetSkaterResource(1)->m_saveFile));
    OpenMainMenu& menu = title();
    const auto turn = [&](const char* arrow) {
        press(menu, arrow);
        const SpinMenu& spin = *menu.GetCarousel(GSMainMenu::CAROUSEL_CHARACTERS)->m_spinMenu;
        // The carousels turn on the engine clock, which the device ticks.
        for (int frame = 0; frame < 120 && (frame == 0 || spin.m_state != SpinMenu::STATE_IDLE); ++frame) {
            engine::os::Timer::tick();
            advance(1);
        }
        advance(2);
        return menu.CurrentItem(GSMainMenu::CAROUSEL_CHARACTERS);
    };
    const auto stance = [&] { return root(menu, "goofy_word"); };
    press(menu, "btn_play");
    EXPECT_EQ(stance(), "Regular");
    ASSERT_EQ(turn("btn_left"), 1u);
    EXPECT_EQ(stance(), "Goofy") << "as stored";
    ASSERT_EQ(turn("btn_right"), 0u);
    ASSERT_EQ(turn("btn_right"), 7u);
    EXPECT_EQ(stance(), "Goofy");
    press(menu, "btn_stance");
    EXPECT_EQ(stance(), "Regular");
    EXPECT_EQ(menu.GetSkaterConfig(7)->m_goofy, 0);
    EXPECT_EQ(menu.GetSkaterConfig(1)->m_goofy, 1);
    press(menu, "btn_shop");
    press(menu, "btn_back");
    EXPECT_EQ(stance(), "Regular") << "the character of the model shown";
    ASSERT_EQ(turn("btn_left"), 0u);
    press(menu, "btn_stance");
    EXPECT_EQ(stance(), "Goofy");
    EXPECT_EQ(menu.GetSkaterConfig(0)->m_goofy, 1);
    GameMenu::ApplyLanguage(1);
    press(menu, "btn_stance");
    EXPECT_EQ(stance(), "Régulier");
    EXPECT_EQ(menu.GetSkaterConfig(0)->m_goofy, 0);
}

// Every button's, heading's and state's words fit their boxes on one line
// in each of the six languages, with the character and a part shown, and
// with every state at either of its values.
TEST_F(MainMenuScreensTest, EveryLabelFitsInEveryLanguage)
{
    OpenMainMenu& menu = title();
    press(menu, "btn_play");
    press(menu, "btn_shop");
    VLRenderFX& movie = *menu.m_menu->m_movie;
    for (int value = 0; value < 2; ++value) {
        for (const char* state :
             { "goofy", "isYAxisInverted", "areControlsFlipped", "currentOrientation", "musicType" })
            movie.root_clip->set_member(state, swfplayer::as_value(value));
        advance(1);
        for (int language = 0; language < 6; ++language) {
            SCOPED_TRACE("states at " + std::to_string(value) + ", language " + std::to_string(language));
            GameMenu::ApplyLanguage(language);
            menu.OnFSCommand("load3D", "decks");
            EXPECT_EQ(unfitLabels(movie, { "title", "language", "options", "char_select", "shop", "mode", "music" }),
                      std::vector<std::string>{});
        }
    }
}

// A finger pressing a button and lifting: the button shows the frames the
// player sends it to, and its caption glows while the finger holds the focus
// on it; the button beside it stays as it was.
TEST_F(MainMenuScreensTest, ButtonsShowTheirTouchFramesAndGlowWhileFocused)
{
    OpenMainMenu& menu = title();
    press(menu, "btn_options");
    float x = 0, y = 0;
    ASSERT_TRUE(menu.m_menu->m_movie->GetScreenCentre("btn_sfx_up", x, y));
    TouchScreenBase& screen = *m_app.m_touchScreen;
    const Point2D<short> point{ short(x), short(y) };
    screen.touchBegan(point, 0);
    advance(1);
    EXPECT_EQ(touchFrame(menu, "btn_sfx_up"), "pressed");
    EXPECT_TRUE(glows(menu, "btn_sfx_up")) << "focused as the finger came";
    screen.touchEnded(point, 0);
    advance(2);
    EXPECT_EQ(touchFrame(menu, "btn_sfx_up"), "focus_out") << "released, then the focus left with the finger";
    EXPECT_FALSE(glows(menu, "btn_sfx_up"));
    EXPECT_EQ(touchFrame(menu, "btn_sfx_down"), "");
    EXPECT_FALSE(glows(menu, "btn_sfx_down"));
}

TEST_F(MainMenuScreensTest, TheCatalogueButtonOpensTheCatalogue)
{
    view.canShowCatalogue = true;
    OpenMainMenu& menu = title();
    press(menu, "btn_catalogue");
    update(menu);
    ASSERT_NE(m_app.m_vuv, nullptr);
    EXPECT_EQ(menu.m_menu, nullptr) << "the menu makes way for it";
    DestroyVUV(m_app.m_vuv);
    m_app.m_vuv = nullptr;
}

} // namespace
} // namespace mainmenu
