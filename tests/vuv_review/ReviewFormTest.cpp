// The review form: its layout, the inputs' prompts and limits, the review
// text raised while edited, the OK button, the check box and the game button.
#include "vuv_review/ReviewFixture.h"

#include "platform/views/AlertView.h"

namespace {

// Suites of a few cases each: every case opens a catalogue.
using FormLayout = ReviewFixture;
using FormEditing = ReviewFixture;
using ReviewEditing = ReviewFixture;
using GameButton = ReviewFixture;
using vuv::ReviewWriteViewController;

TEST_F(FormLayout, LaysTheInputsOutBesideTheirMeasuredCaptions)
{
    EXPECT_EQ(vuv->visiblePageType(), 3);
    EXPECT_EQ(form().titleLabel().text(), "Your review");
    EXPECT_EQ(form().titleLabel().font().size, 22.0f);
    // "Choose a game" has more than 10 characters.
    EXPECT_EQ(form().chooseGameButton().currentTitle(), text(45));
    EXPECT_EQ(form().chooseGameButton().titleFont().size, 18.0f);
    // "Nickname:" and "E-mail:" are 7 points a character in bold 14.
    const platform::ViewFrame from = form().fromEntry().frame();
    // The caption starts at 30, its 9 characters take 9 * 7 = 63 points and a gap of 5 follows, so
    // the input starts at 98.
    EXPECT_EQ(from.x, 30.0f + 63.0f + 5.0f);
    EXPECT_EQ(from.y, 178.0f);
    // The right edge stays at 290 whatever the caption measures, so a longer caption narrows the
    // input: here 290 - 98 = 192 points are left.
    EXPECT_EQ(from.width, 290.0f - from.x);
    const platform::ViewFrame mail = form().eMailEntry().frame();
    // This caption has 7 characters, 7 * 7 = 49 points, which puts the input at 84.
    EXPECT_EQ(mail.x, 30.0f + 49.0f + 5.0f);
    EXPECT_EQ(mail.y, 197.0f);
    EXPECT_EQ(form().fromTextField().text(), text(ReviewWriteViewController::kFromPromptText));
    EXPECT_EQ(form().eMailTextField().text(), text(ReviewWriteViewController::kEMailPromptText));
    EXPECT_EQ(form().reviewTextView().text(), text(ReviewWriteViewController::kReviewPromptText));
    // The button stays transparent until an input is being edited.
    EXPECT_EQ(form().okButton().alpha(), 0.0f);
    EXPECT_EQ(form().gameList(), data().m_catalogList.data());
    EXPECT_EQ(form().gameListCount(), data().m_catalogCount);
}

TEST_F(FormEditing, TheNicknamePromptGoesOnTheFirstEditAndTypedTextStays)
{
    platform::TextField& nickname = form().fromTextField();
    // Becoming first responder removes the prompt before the text goes in; otherwise the prompt
    // and the name would run together.
    type(nickname, "Tony");
    EXPECT_EQ(nickname.text(), "Tony");
    EXPECT_EQ(form().okButton().alpha(), 1.0f);
    nickname.resignFirstResponder();
    EXPECT_EQ(form().okButton().alpha(), 0.0f);
    // The field now holds typed text and not the prompt, so a second edit keeps it and adds to its
    // end.
    type(nickname, "!");
    EXPECT_EQ(nickname.text(), "Tony!");
}

TEST_F(FormEditing, ALongAddressIsShownSmallerWhenEditingBegins)
{
    // The two lengths lie on either side of the limit: 38 characters keep the normal size and 39
    // take the smaller one.
    const struct
    {
        size_t length;
        float size;
    } cases[] = { { 38, 14.0f }, { 39, 12.0f } };
    for (const auto& c : cases) {
        platform::TextField& mail = form().eMailTextField();
        // The domain part with its @ has 12 characters, so 26 or 27 letters before it make up the
        // wanted 38 or 39.
        mail.setText(std::string(c.length - 12, 'a') + "@example.com");
        // Editing the nickname is enough to resize the address, so the size is settled when any of
        // these edits begins and not by typing in the address itself.
        ASSERT_TRUE(form().fromTextField().becomeFirstResponder());
        EXPECT_EQ(form().eMailEntry().font().size, c.size) << c.length;
        form().fromTextField().resignFirstResponder();
    }
}

TEST_F(FormEditing, AFullFieldRefusesTypingButTakesDeletions)
{
    platform::TextField& nickname = form().fromTextField();
    const float room = form().fromEntry().width() - 5.0f;
    // Starts the edit without adding characters, which takes the prompt away and lets the count
    // below begin at zero.
    type(nickname, "");
    // 7 points a character: typing goes on while the text is narrower than the room.
    for (int i = 0; i < 40; ++i)
        nickname.insertText("w");
    // The input is 192 points wide, so the room is 187. At 26 characters the text measures 182 and
    // one more is taken; at 27 it measures 189 and typing stops. The 40 attempts are well past
    // that.
    EXPECT_EQ(nickname.text().size(), size_t(room / 7.0f) + 1);
    // Deleting has to work on a full field, or the user could not shorten the text; one deletion
    // leaves 26 characters.
    nickname.deleteBackward();
    EXPECT_EQ(nickname.text().size(), size_t(room / 7.0f));
}

TEST_F(ReviewEditing, AnEmptyReviewIsKeptAsASpaceAndEmptiedForTheNextEdit)
{
    platform::TextView& review = form().reviewTextView();
    ASSERT_TRUE(review.becomeFirstResponder());
    EXPECT_EQ(review.text(), "");
    form().cancelQWERTY();
    EXPECT_FALSE(review.isFirstResponder());
    EXPECT_EQ(review.text(), " ");
    // The kept space is dropped when the next edit begins, so the result is the typed word without
    // a space before it.
    type(review, "Great");
    EXPECT_EQ(review.text(), "Great");
}

TEST_F(ReviewEditing, TheReviewTextTakesTheNicknameRowWhileEdited)
{
    ASSERT_TRUE(form().reviewTextView().becomeFirstResponder());
    // 178 is the row of the nickname input, so the caption rises by 84 points from its resting
    // place at 262 and the entry by 86, from 279 to 193.
    EXPECT_EQ(form().reviewLabel().frame().y, 178.0f);
    EXPECT_EQ(form().reviewEntry().frame().y, 193.0f);
    EXPECT_EQ(form().reviewEntry().height(), 90.0f);
    // The nickname input would lie under the raised review text, so it is made transparent; the
    // address input stops taking touches and the check box is hidden for the same time.
    EXPECT_EQ(form().fromEntry().alpha(), 0.0f);
    EXPECT_FALSE(form().eMailEntry().isUserInteractionEnabled());
    EXPECT_TRUE(form().mailButton().isHidden());

    // Ending the edit has to undo each of the changes above, or the form would stay in its editing
    // layout.
    form().reviewTextView().resignFirstResponder();
    EXPECT_EQ(form().reviewLabel().frame().y, 262.0f);
    EXPECT_EQ(form().reviewEntry().frame().y, 279.0f);
    EXPECT_EQ(form().reviewEntry().height(), 107.0f);
    EXPECT_EQ(form().fromEntry().alpha(), 1.0f);
    EXPECT_TRUE(form().eMailEntry().isUserInteractionEnabled());
    EXPECT_FALSE(form().mailButton().isHidden());
}

TEST_F(FormLayout, TheCheckBoxStartsCheckedAndToggles)
{
    const auto& images = vuv->images();
    EXPECT_TRUE(form().mailButtonSelected());
    EXPECT_EQ(form().mailButton().image(platform::ControlState::Normal), images.m_selectedCheck);
    form().checkButton();
    EXPECT_FALSE(form().mailButtonSelected());
    EXPECT_EQ(form().mailButton().image(platform::ControlState::Normal), images.m_unselectedCheck);
    form().checkButton();
    EXPECT_TRUE(form().mailButtonSelected());
    EXPECT_EQ(form().mailButton().image(platform::ControlState::Normal), images.m_selectedCheck);
}

// 9 points a character in bold 18, 220 points of room on the button.
TEST_F(GameButton, AGameNameTooWideForTheButtonLosesTwoCharactersAtATime)
{
    // The dots are not counted in the width. 24 characters are 216 points and fit in 220. 26 are
    // 234, so one pair goes and 24 remain. 27 are 243, then 25 are still 225, so two pairs go and
    // 23 remain. In the last case the two accented letters take four bytes but count as two
    // characters.
    const struct
    {
        std::string name;
        std::string shown;
    } cases[] = {
        { std::string(24, 'a'), std::string(24, 'a') },
        { std::string(26, 'b'), std::string(24, 'b') + "..." },
        { std::string(27, 'c'), std::string(23, 'c') + "..." },
        // Words are measured on one line, as the button shows them.
        { "Skate " + std::string(20, 'd'), "Skate " + std::string(18, 'd') + "..." },
        // Whole characters go, never half of one.
        { std::string(24, 'e') + "\xC3\xA9\xC3\xA9", std::string(24, 'e') + "..." },
    };
    for (const auto& c : cases) {
        form().setCurrentGamewithName(c.name);
        EXPECT_EQ(form().chooseGameButton().currentTitle(), c.shown) << c.name;
        // Choosing by name alone gives no catalogue entry, so the code sent is this game's own,
        // however the title was cut.
        EXPECT_EQ(form().currentGameCode(), vuv::VUVData::s_vuvDataGame);
    }
}

TEST_F(GameButton, AGameOfTheListShowsItsNameAndSendsItsCode)
{
    vuv::VUVGame& game = *data().m_sortedList[0];
    form().setCurrentGame(&game);
    EXPECT_EQ(form().chooseGameButton().currentTitle(), game.GetName());
    EXPECT_EQ(form().currentGameCode(), game.GetCode());
    EXPECT_EQ(form().currentGame(), &game);
    form().setCurrentGamewithName("");
    EXPECT_EQ(form().chooseGameButton().currentTitle(), text(39));
    EXPECT_EQ(form().currentGameCode(), "ALLG");
}

TEST_F(FormLayout, TheBackButtonClosesTheCatalogueWithAnEmptyReviewKeptAsASpace)
{
    form().reviewTextView().setText("");
    form().quitVUV();
    EXPECT_EQ(form().reviewTextView().text(), " ");
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_QUIT);
    EXPECT_TRUE(vuv->tabBarController()->viewControllers().empty());
    // Quitting is spread over several frames: the first two calls still report that the catalogue
    // is running and the third reports its end.
    EXPECT_FALSE(frame());
    EXPECT_FALSE(frame());
    EXPECT_TRUE(frame());
}

} // namespace
