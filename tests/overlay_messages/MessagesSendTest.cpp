// The messages screen's writing view: the checks before sending, the title
// made from the body, Base64 on the wire, and where a sent message leads.
#include "MessageFixture.h"

namespace messagetest {
namespace {

using MessagesSendTest = MessageTest;

// Fills the screen's own receiver and body buffers, taps fixed points, and compares the sub state
// and box text, the overlay's state stack and the ids of the requests sent. Opening with a name
// starts in the writing view with the receiver filled in; opening without one needs a tap on the
// write button first, and the two routes end in different places after a send. A scripted service
// answer has to be in place before the tap that sends.
TEST_F(MessagesSendTest, RefusedMessagesSendNothingAndSayWhy)
{
    struct Case
    {
        const char* receiver;
        const char* body;
        std::string text;
    };
    // A fatal failure inside a helper ends just the helper, so this wrapper is what stops the test
    // when opening fails.
    ASSERT_NO_FATAL_FAILURE(Open("bob"));
    // One check fails per row; "bo-b" differs from the accepted "bob" by its hyphen alone.
    const Case cases[] = {
        { "", "hi", Text(179) },
        { "bo-b", "hi", OrvixState::GetErrorString(67) },
        { "bob", "", Text(188) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiver);
        std::snprintf(screen->GetReceiver(), Screen::kReceiverSize, "%s", c.receiver);
        std::snprintf(screen->GetBody(), Screen::kBodySize, "%s", c.body);
        overlay.Tap(kGo.x, kGo.y);
        EXPECT_EQ(screen->GetSubState(), Screen::MessageBox);
        EXPECT_EQ(BoxTitle(), Text(22));
        EXPECT_EQ(Box(), c.text);
        // The screen is not reopened between rows, so the box must be dismissed for the next row
        // to start from the text.
        overlay.Tap(kElsewhere.x, kElsewhere.y);
        EXPECT_EQ(screen->GetSubState(), Screen::Writing);
    }
    EXPECT_EQ(Requests(), Ids{});
}

TEST_F(MessagesSendTest, TheTitleIsTheBodysFirstLineOfAtMost31Bytes)
{
    const std::string forty(40, 'x');
    struct Case
    {
        std::string body;
        std::string title;
    };
    // 40 bytes are cut to 31, a line break ends the title after 10, and a leading break leaves it
    // empty, which does not stop the send.
    const Case cases[] = {
        { forty, forty.substr(0, 31) },
        { "first line\nsecond line", "first line" },
        { "\nstarts with a break", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ASSERT_NO_FATAL_FAILURE(Open("bob"));
        std::snprintf(screen->GetBody(), Screen::kBodySize, "%s", c.body.c_str());
        overlay.Tap(kGo.x, kGo.y);
        ASSERT_TRUE(overlay.FramesUntil([&] { return !Fields(77).empty(); }));
        EXPECT_EQ(screen->GetTitle(), c.title);
        EXPECT_EQ(Field(77, "n"), "bob");
        EXPECT_EQ(Field(77, "t"), "2");
        EXPECT_EQ(Decoded(Field(77, "l")), c.title);
        EXPECT_EQ(Decoded(Field(77, "o")), c.body);
        // The wait above ends at any received request 77, so a case must not begin with the
        // previous one's still recorded.
        Restart();
    }
}

TEST_F(MessagesSendTest, OpenedForAFriendItLeavesOnBackOrOnceTheSentNoticeIsDismissed)
{
    ASSERT_NO_FATAL_FAILURE(Open("bob"));
    EXPECT_EQ(screen->GetSubState(), Screen::Writing);
    EXPECT_STREQ(screen->GetReceiver(), "bob");
    overlay.Tap(kBack.x, kBack.y);
    // The messages state has left the stack, not just changed its view.
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN }));
    EXPECT_EQ(Requests(), Ids{});

    Restart();
    ASSERT_NO_FATAL_FAILURE(Open("bob"));
    std::snprintf(screen->GetBody(), Screen::kBodySize, "See you");
    overlay.Tap(kGo.x, kGo.y);
    ASSERT_TRUE(Until(Screen::MessageBox));
    EXPECT_EQ(BoxTitle(), Text(241));
    EXPECT_EQ(Box(), Text(178));
    overlay.Tap(kElsewhere.x, kElsewhere.y);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN }));
    // No 75 follows here, unlike a message sent from the inbox.
    EXPECT_EQ(Requests(), Ids{ 77 });
}

TEST_F(MessagesSendTest, FromTheInboxASentMessageFetchesTheInboxAndShowsTheNoticeOverIt)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    overlay.Tap(kWrite.x, kWrite.y);
    ASSERT_EQ(screen->GetSubState(), Screen::Writing);
    std::snprintf(screen->GetReceiver(), Screen::kReceiverSize, "carol");
    std::snprintf(screen->GetBody(), Screen::kBodySize, "Hi");
    overlay.Tap(kGo.x, kGo.y);
    ASSERT_TRUE(Until(Screen::MessageBox));
    EXPECT_EQ(Requests(), (Ids{ 77, 75 }));
    // Read while the box is still up: this is where dismissing it will lead.
    EXPECT_EQ(screen->GetReturnState(), Screen::Inbox);
    EXPECT_EQ(Box(), Text(178));
    overlay.Tap(kElsewhere.x, kElsewhere.y);
    EXPECT_EQ(screen->GetSubState(), Screen::Inbox);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MESSAGES }));
}

TEST_F(MessagesSendTest, AnUnknownReceiverReadsAsABadNameAndReturnsToTheText)
{
    // The service's code 58 is shown with the text of error 67, the one a malformed name gets
    // before sending.
    overlay.service.answer(77, "f|77|r|e|58");
    ASSERT_NO_FATAL_FAILURE(Open("zed"));
    std::snprintf(screen->GetBody(), Screen::kBodySize, "Hi");
    overlay.Tap(kGo.x, kGo.y);
    ASSERT_TRUE(Until(Screen::MessageBox));
    EXPECT_EQ(Box(), OrvixState::GetErrorString(67));
    overlay.Tap(kElsewhere.x, kElsewhere.y);
    EXPECT_EQ(screen->GetSubState(), Screen::Writing);
    EXPECT_STREQ(screen->GetBody(), "Hi");
}

TEST_F(MessagesSendTest, TheReceiverComesFromItsEntryOrFromThePicker)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    overlay.Tap(kWrite.x, kWrite.y);
    overlay.Tap(kReceiverField.x, kReceiverField.y);
    ASSERT_EQ(overlay.State(), (Ids{ LOGIN, MESSAGES, EDIT }));
    platform::TextInput::firstResponder()->insertText("dave");
    platform::TextInput::firstResponder()->returnKey();
    overlay.Frames(2);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MESSAGES }));
    EXPECT_STREQ(screen->GetReceiver(), "dave");

    overlay.Tap(kPick.x, kPick.y);
    ASSERT_TRUE(overlay.FramesUntil([&] { return overlay.State() == Ids{ LOGIN, MESSAGES, FRIENDS }; }));
    EXPECT_EQ(Requests(), Ids{ 61 });
    // The picker holds the screen's receiver buffer itself, so writing through the pointer and
    // popping the state stands for a pick.
    ASSERT_EQ(pickBuffer, screen->GetReceiver());
    std::snprintf(pickBuffer, Screen::kReceiverSize, "bob");
    overlay.overlay().PopOrvixState(true);
    overlay.Frame();
    EXPECT_EQ(screen->GetSubState(), Screen::Writing);
    EXPECT_STREQ(screen->GetReceiver(), "bob");
}

} // namespace
} // namespace messagetest
