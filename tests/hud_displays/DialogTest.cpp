// The NPC dialog paged on the real layout of "txt_dialog" (DejaVu through
// FreeType), the challenge button and its previous result.
#include "DisplaysFixture.h"

#include "Text/StringMgr.h"

namespace {

using hudtest::DisplaysTest;

// `words` words of one width, numbered, separated by `separator`.
std::string Words(int words, char separator = ' ')
{
    // Each word is "w" and three digits, so up to 1000 words are four characters long: 30 words
    // with their separators make 5 * 30 - 1 = 149 characters. No separator stands at either end.
    std::string text;
    for (int i = 0; i < words; ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "%sw%03d", i > 0 ? std::string(1, separator).c_str() : "", i);
        text += word;
    }
    return text;
}

// Pages a text through the HUD and collects what the movie shows. The result is a pair of bits: 2
// means a page follows, 1 means a page precedes. Three pages therefore return 2, 3 and 1, and a
// single page returns 0. The last two arguments of ShowChallengeText ask for a step forward and a
// step back.
class DialogTest : public DisplaysTest
{
protected:
    // Pages on from the first until the last; every page shown, with the
    // result of each step.
    std::vector<std::pair<std::string, int>> pageThrough(const std::string& text)
    {
        std::vector<std::pair<std::string, int>> pages;
        int result = display->ShowChallengeText(text.c_str(), 0, false, false);
        pages.push_back({ shown(), result });
        // Goes on while bit 2 promises another page. The guard stops after 100 steps, so a pager
        // that never advances fails its test instead of hanging it.
        for (int guard = 0; (result & 2) && guard < 100; ++guard) {
            result = display->ShowChallengeText(text.c_str(), 0, true, false);
            pages.push_back({ shown(), result });
        }
        return pages;
    }
    std::string shown() { return root("dialog_txt"); }

    // The pages put back together: each but the last ends with "...".
    static std::string joined(const std::vector<std::pair<std::string, int>>& pages)
    {
        std::string text;
        for (size_t i = 0; i < pages.size(); ++i) {
            std::string page = pages[i].first;
            if (i + 1 < pages.size()) {
                // Needs a page of at least three characters. Only the dots are cut: the separator
                // before them belongs to the text, so "w011 ..." contributes "w011 " and the
                // joined pages can equal the original exactly.
                EXPECT_EQ(page.substr(page.size() - 3), "...") << i;
                page.resize(page.size() - 3);
            }
            text += page;
        }
        return text;
    }
};

TEST_F(DialogTest, AShortTextIsOnePage)
{
    EXPECT_EQ(display->ShowChallengeText("Welcome to the city", 0, false, false), 0);
    EXPECT_EQ(shown(), "Welcome to the city");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{ "display_dialog()" });
    // Asking for the next page of a one-page text is harmless: the result stays 0.
    EXPECT_EQ(display->ShowChallengeText("Welcome to the city", 0, true, false), 0) << "no page to go to";
}

TEST_F(DialogTest, ThreePagesGoForwardAndReplayBackward)
{
    const std::string text = Words(30);
    const auto pages = pageThrough(text);
    ASSERT_EQ(pages.size(), 3u) << "the field holds about 12 words";
    EXPECT_EQ(pages[0].second, 2);
    EXPECT_EQ(pages[1].second, 3);
    EXPECT_EQ(pages[2].second, 1);
    EXPECT_EQ(joined(pages), text);

    // A step back from page three. The result 3 says there are pages on both sides, and the text
    // must match the first pass exactly, not just roughly.
    EXPECT_EQ(display->ShowChallengeText(text.c_str(), 0, false, true), 3);
    EXPECT_EQ(shown(), pages[1].first) << "page two from its stored ends";
    EXPECT_EQ(display->ShowChallengeText(text.c_str(), 0, true, false), 1);
    EXPECT_EQ(shown(), pages[2].first);
    // After the reset a call with neither step opens page one again, although page three was
    // showing.
    display->ResetChallengeText();
    EXPECT_EQ(display->ShowChallengeText(text.c_str(), 0, false, false), 2);
    EXPECT_EQ(shown(), pages[0].first);
}

TEST_F(DialogTest, ALongTextPagesThroughWhole)
{
    const std::string text = Words(370);
    const auto pages = pageThrough(text);
    ASSERT_GE(pages.size(), 20u);
    // Exactly 1 means the end was reached. Had the guard cut the run short, bit 2 would still be
    // set.
    EXPECT_EQ(pages.back().second, 1);
    EXPECT_EQ(joined(pages), text);
}

TEST_F(DialogTest, AWordHigherThanTheFieldStaysAloneOnItsPage)
{
    // 600 letters without a space can't be broken, and they are too high for the field even alone.
    // The pager must still give them a page and move on: "Look ...", the long word, then "there".
    const std::string tall(600, 'W');
    const std::string text = "Look " + tall + " there";
    const auto pages = pageThrough(text);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].first, tall + " ...");
    EXPECT_EQ(joined(pages), text);
}

TEST_F(DialogTest, JapaneseBreaksOnlyAtItsSeparator)
{
    m_app.m_language = LANGUAGE_JP;
    const std::string text = Words(40, '\x11');
    const auto pages = pageThrough(text);
    // Put back before the first assertion, so a failure there doesn't leave later tests in
    // Japanese.
    m_app.m_language = LANGUAGE_EN;
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(joined(pages), text);
    const std::string& first = pages[0].first;
    // The last three characters are the dots, so the fourth from the end is the last one taken
    // from the text.
    EXPECT_EQ(first[first.size() - 4], '\x11') << "the page ends after a separator";

    const std::string spaced = Words(40);
    m_app.m_language = LANGUAGE_JP;
    // Drops the page ends of the previous text, so this one starts from its own beginning.
    display->ResetChallengeText();
    display->ShowChallengeText(spaced.c_str(), 0, false, false);
    m_app.m_language = LANGUAGE_EN;
    EXPECT_EQ(shown(), spaced) << "without separators the whole text is its first word";
}

TEST_F(DialogTest, HidingTheDialogShowsTheBestComboAndForgetsThePages)
{
    display->ShowChallengeHud();
    EXPECT_FALSE(display->controlsShown());
    const std::string text = Words(40);
    // Leaves the dialog on its last page, so the 2 returned after hiding can only come from
    // starting over.
    pageThrough(text);
    clearCalls();
    display->HideChallengeHud();
    EXPECT_TRUE(display->controlsShown());
    EXPECT_EQ(root("hiScore"), "0");
    EXPECT_EQ(display->ShowChallengeText(text.c_str(), 0, false, false), 2) << "back on the first page";
}

// Every dialog of the career fits its panel on one page in every language:
// the tutorial's dialogs and those of the intro, a challenge won or lost
// and the outro; and so does the text of each of the tutorial's boxes.
TEST_F(DialogTest, EveryCareerTextFitsItsPanelInEveryLanguage)
{
    const int dialogs[] = { 184, 185, 316, 207, 320, 321, 322, 323 };
    swfplayer::character* dialog = display->movie().Find("txt_dialog");
    swfplayer::character* box = display->movie().Find("txt_tutorial");
    ASSERT_TRUE(dialog && box);
    // Laid out in the field, the text is no wider and no higher than the
    // field (a Japanese text breaks its lines only where it is marked).
    const auto fits = [this](swfplayer::character* field, const std::string& text) -> testing::AssertionResult {
        display->movie().SetText(field, text.c_str(), true);
        const auto member = [field](const char* name) {
            swfplayer::as_value value;
            field->get_member(name, &value);
            return value.to_number();
        };
        const double width = member("textWidth"), height = member("textHeight");
        // The height test comes first because an empty text is 0 by 0 and would otherwise fit any
        // field.
        if (height > 0.0 && width <= member("_width") && height <= member("_height"))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
            << width << " x " << height << " in " << member("_width") << " x " << member("_height") << ": " << text;
    };
    for (int language = LANGUAGE_EN; language < LANGUAGE_NONE; ++language) {
        SCOPED_TRACE(LANGUAGE_NAMES[language]);
        GameMenu::ApplyLanguage(language);
        for (int text : dialogs) {
            // Each text starts without the page ends of the one before it. A result of 0 then
            // means one page, with nothing before or after.
            display->ResetChallengeText();
            EXPECT_EQ(display->ShowChallengeText((3 << 16) | text, 0, false, false), 0) << "one page: " << text;
            EXPECT_TRUE(fits(dialog, shown())) << "dialog " << text;
        }
        for (int panel = 1; panel <= 6; ++panel) {
            // The text passed is empty, yet the box must have a height above 0, so its content
            // comes from the panel number and the language.
            display->ShowTutorialText(panel, "", "", 0, false, false);
            EXPECT_TRUE(fits(box, root("tutText"))) << "box " << panel;
        }
    }
    // The loops hold only expectations, which don't leave the test, so English is restored even
    // after a failure.
    GameMenu::ApplyLanguage(LANGUAGE_EN);
}

TEST_F(DialogTest, TheChallengeButtonShowsItsTextsAndAPreviousResultOfOneNumber)
{
    constexpr int kChallenge = (3 << 16) | 0;
    constexpr int kBestScore = (3 << 16) | 208;
    // "Best score" has no conversion, so the 1200 is dropped and the text is shown as it is. The
    // alert text below has one %d and takes its 12.
    display->ShowChallengeBtn(kChallenge, kBestScore, 1200);
    EXPECT_EQ(root("cat_challenge"), "5,000 points in a minute");
    EXPECT_EQ(root("desc_challenge"), "");
    EXPECT_EQ(root("prev_result"), "Best score");
    const std::vector<std::string> shownCalls = { "show_introChallenge()", "display_btn_challenge()" };
    EXPECT_EQ(takeCalls(), shownCalls);

    constexpr int kAlert = (0 << 16) | 25; // "Back to the challenge area: %d s"
    display->ShowChallengeBtn(kChallenge, kAlert, 12);
    EXPECT_EQ(root("prev_result"), "Back to the challenge area: 12 s");
    // Planted so that the next call can show that a text id of -1 leaves the variable alone
    // instead of emptying it.
    display->SetFlashVariable("prev_result", "kept");
    display->ShowChallengeBtn(kChallenge, -1, 12);
    EXPECT_EQ(root("prev_result"), "kept");
    clearCalls();
    display->HideChallengeBtn();
    const std::vector<std::string> hidden = { "hide_introChallenge()", "hide_btn_challenge()" };
    EXPECT_EQ(takeCalls(), hidden);
}

} // namespace
