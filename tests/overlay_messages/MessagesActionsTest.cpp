// The messages screen's lists and actions: selecting and opening messages
// by type, friend requests and notices in the yes/no box, deleting, the
// reading view's buttons and failures.
#include "MessageFixture.h"

#include "Online/TavrixUser.h"

namespace messagetest {
namespace {

using MessagesActionsTest = MessageTest;

TEST_F(MessagesActionsTest, EachTypeOpensInItsView)
{
    struct Case
    {
        int type;
        Ids requests;
        int view;
    };
    // Types 1, 2 and 32 fetch the body and then the friend list. Types 4, 8 and 16 refresh the
    // inbox first and show the body in the yes/no box, without asking for friends.
    const Case cases[] = {
        { 1, { 76, 61 }, Screen::Reading },    { 2, { 76, 61 }, Screen::Reading },
        { 32, { 76, 61 }, Screen::Reading },   { 4, { 75, 76 }, Screen::MessageBox },
        { 8, { 75, 76 }, Screen::MessageBox }, { 16, { 75, 76 }, Screen::MessageBox },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const bool player = c.type == 2;
        overlay.service.answer(75, Inbox({ { 5, 2, "First", "bob" }, { 6, c.type, "Second", "ann" } }));
        // Only a player's body arrives in Base64; the others have to come through unchanged, so a
        // decode applied to all of them would break the expected text.
        overlay.service.answer(76, "f|76|r|s|" + (player ? Base64("Body text") : std::string("Body text")));
        ASSERT_NO_FATAL_FAILURE(Open());
        OpenRow(1);
        ASSERT_TRUE(Until(c.view));
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(Field(76, "m"), "6");
        EXPECT_STREQ(Messages().getMsgBody(), "Body text");
        if (c.view == Screen::MessageBox) {
            EXPECT_TRUE(screen->IsConfirmShown());
            EXPECT_EQ(Box(), "Body text");
        }
        Restart();
    }
}

TEST_F(MessagesActionsTest, TheFirstTapSelectsTheSecondOpensADragSelectsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(screen->GetSelected(), 0);
    // A 3-pixel step makes the release a drag's end.
    Move(200, 120);
    Move(200, 117);
    Lift(200, 117);
    overlay.Frames(3);
    EXPECT_EQ(screen->GetSelected(), 0);
    TapRow(1);
    EXPECT_EQ(screen->GetSelected(), 1);
    EXPECT_EQ(screen->GetSubState(), Screen::Inbox);
    TapRow(1);
    EXPECT_EQ(screen->GetSubState(), Screen::Busy);
    // Opening this message goes on to ask for the friend list, so the wait stops at the first
    // check at which 76 stands alone.
    EXPECT_TRUE(overlay.FramesUntil([&] { return Requests() == Ids{ 76 }; })) << ::testing::PrintToString(Requests());
}

TEST_F(MessagesActionsTest, AFriendRequestAnsweredYesOrNoConfirmsThenFetchesTheInbox)
{
    for (const bool yes : { true, false }) {
        SCOPED_TRACE(yes);
        overlay.service.answer(75, Inbox({ { 7, 4, "Be my friend", "carol" } }));
        overlay.service.answer(76, "f|76|r|s|carol asks");
        ASSERT_NO_FATAL_FAILURE(Open());
        OpenRow(0);
        ASSERT_TRUE(Until(Screen::MessageBox));
        const Point button = yes ? kYes : kNo;
        overlay.Tap(button.x, button.y);
        ASSERT_TRUE(Until(Screen::Inbox));
        // The first 75 is the refresh before the friend request is read, the second the fetch that
        // follows the answer sent with 62.
        EXPECT_EQ(Requests(), (Ids{ 75, 76, 62, 75 }));
        // Request 62 goes by the sender's name, not by the message's id: n carries the name, and c
        // is 1 for yes and 0 for no.
        EXPECT_EQ(Field(62, "n"), "carol") << ::testing::PrintToString(Fields(62));
        EXPECT_EQ(Field(62, "c"), yes ? "1" : "0");
        Restart();
    }
}

TEST_F(MessagesActionsTest, ANoticeReadAfterTheRefreshIsTheOneTappedWhereverItMoved)
{
    overlay.service.answer(75, Inbox({ { 5, 2, "First", "bob" }, { 6, 8, "Notice", "admin" } }));
    overlay.service.answer(76, "f|76|r|s|Maintenance tonight");
    ASSERT_NO_FATAL_FAILURE(Open());
    // A message arrives on top before the refresh moves the notice down.
    overlay.service.answer(
        75, Inbox({ { 9, 1, "News", "service" }, { 5, 2, "First", "bob" }, { 6, 8, "Notice", "admin" } }));
    // After the refresh row 1 holds message 5 and the notice sits in row 2. The screen therefore
    // has to go by the message that was tapped; by row number it would ask for 5 instead of 6.
    OpenRow(1);
    ASSERT_TRUE(Until(Screen::MessageBox));
    EXPECT_EQ(Field(76, "m"), "6");
    EXPECT_EQ(Box(), "Maintenance tonight");
}

TEST_F(MessagesActionsTest, ANoticeBoxReturnsToTheInboxOnYesNoOrAPressElsewhere)
{
    struct Case
    {
        Point press;
        Ids requests;
    };
    // Yes and no close a notice without another request, while a press beside the box fetches the
    // inbox once more.
    const Case cases[] = { { kYes, { 75, 76 } }, { kNo, { 75, 76 } }, { kElsewhere, { 75, 76, 75 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.x);
        overlay.service.answer(75, Inbox({ { 8, 8, "Notice", "admin" } }));
        overlay.service.answer(76, "f|76|r|s|Maintenance tonight");
        ASSERT_NO_FATAL_FAILURE(Open());
        OpenRow(0);
        ASSERT_TRUE(Until(Screen::MessageBox));
        overlay.Tap(c.press.x, c.press.y);
        ASSERT_TRUE(Until(Screen::Inbox));
        // The extra frames let a late request appear before the lists are compared.
        overlay.Frames(3);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_FALSE(screen->IsConfirmShown());
        Restart();
    }
}

TEST_F(MessagesActionsTest, DeletingGoesBackToTheListTheMessageCameFrom)
{
    struct Case
    {
        const char* from;
        std::vector<Point> taps;
        int list;
        Ids requests;
    };
    // Opening costs 76 and 61 in the inbox, 93 alone in the sent box. The deletion is 78 or 94,
    // and the list the message came from, 75 or 92, is fetched again afterwards. For the sent
    // message that makes 92, 93, 94, 92.
    const Case cases[] = {
        { "inbox", { kDelete }, Screen::Inbox, { 78, 75 } },
        { "received", { kReadDelete }, Screen::Inbox, { 76, 61, 78, 75 } },
        { "sent", { kReadDelete }, Screen::SentBox, { 92, 93, 94, 92 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_NO_FATAL_FAILURE(Open());
        if (std::string(c.from) == "sent") {
            overlay.Tap(kSentBox.x, kSentBox.y);
            ASSERT_TRUE(Until(Screen::SentBox));
        }
        if (std::string(c.from) != "inbox") {
            OpenRow(0);
            ASSERT_TRUE(Until(Screen::Reading));
        }
        overlay.Tap(c.taps[0].x, c.taps[0].y);
        // Nothing is deleted at the tap: the box asks first, and the press on kYes sends the
        // request.
        ASSERT_EQ(screen->GetSubState(), Screen::MessageBox);
        EXPECT_EQ(Box(), Text(177));
        overlay.Tap(kYes.x, kYes.y);
        ASSERT_TRUE(Until(c.list));
        overlay.Frames(3);
        EXPECT_EQ(Requests(), c.requests);
        const int deleteRequest = c.list == Screen::SentBox ? 94 : 78;
        // 21 and 11 are the ids of the first rows in the fixture's sent box and inbox, the rows
        // these cases delete.
        EXPECT_EQ(Field(deleteRequest, "m"), c.list == Screen::SentBox ? "21" : "11");
        Restart();
    }
}

TEST_F(MessagesActionsTest, DeletingFromAnEmptyListAsksNothing)
{
    overlay.service.answer(75, "f|75|r|s|x|0|y");
    ASSERT_NO_FATAL_FAILURE(Open());
    // An empty list has -1 as its selection; the delete button then does not even open the box.
    EXPECT_EQ(screen->GetSelected(), -1);
    overlay.Tap(kDelete.x, kDelete.y);
    EXPECT_EQ(screen->GetSubState(), Screen::Inbox);
    EXPECT_EQ(Requests(), Ids{});
}

TEST_F(MessagesActionsTest, ReplyAndAddFriendShowOnlyWhereTheyMakeSense)
{
    struct Case
    {
        int type;
        const char* sender;
        bool reply, addFriend;
    };
    // Reply needs a message of type 2. Add friend needs that and a sender who is neither a friend
    // already, as bob is in the fixture's list, nor the user's own name, which is alice by the
    // answer to 81.
    const Case cases[] = {
        { 2, "zed", true, true },   { 2, "bob", true, false },   { 2, "alice", true, false },
        { 1, "zed", false, false }, { 32, "zed", false, false },
    };
    overlay.service.answer(81, "f|81|r|s|k|5|k|alice|k|a@x|k|1|k|FR|k|c3|k|4|k|Al|k|Ice|k|1|k|2000|k|6|k|25");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.sender);
        overlay.service.answer(75, Inbox({ { 9, c.type, "Title", c.sender } }));
        overlay.service.answer(76, "f|76|r|s|" + Base64("x"));
        ASSERT_NO_FATAL_FAILURE(Open());
        // The user's own name has to be known before the message opens, or the alice row could not
        // be told from a stranger's.
        OrvixState::m_gl_user->sendGetUserInfo(nullptr);
        ASSERT_TRUE(overlay.FramesUntil([] {
            const char* name = OrvixState::m_gl_user->getUserName();
            return name && std::string(name) == "alice";
        }));
        OpenRow(0);
        ASSERT_TRUE(Until(Screen::Reading));
        EXPECT_EQ(Visible(Screen::ITEM_REPLY), c.reply);
        EXPECT_EQ(Visible(Screen::ITEM_ADD_FRIEND), c.addFriend);
        Restart();
    }

    ASSERT_NO_FATAL_FAILURE(Open());
    overlay.Tap(kSentBox.x, kSentBox.y);
    ASSERT_TRUE(Until(Screen::SentBox));
    OpenRow(0);
    ASSERT_TRUE(Until(Screen::Reading));
    EXPECT_FALSE(Visible(Screen::ITEM_REPLY));
    EXPECT_FALSE(Visible(Screen::ITEM_ADD_FRIEND));
    EXPECT_STREQ(Messages().getMsgBody(), "Sent text");
}

TEST_F(MessagesActionsTest, ReplyWritesToTheSenderAddFriendAsksTheService)
{
    // The fixture's list has bob as a friend, which would hide the add-friend button; the empty
    // list brings it up.
    overlay.service.answer(61, FriendList({}));
    ASSERT_NO_FATAL_FAILURE(Open());
    OpenRow(0);
    ASSERT_TRUE(Until(Screen::Reading));
    overlay.Tap(kAddFriend.x, kAddFriend.y);
    ASSERT_TRUE(Until(Screen::Reading));
    EXPECT_EQ(Requests(), (Ids{ 76, 61, 59 }));
    EXPECT_EQ(Field(59, "n"), "bob") << ::testing::PrintToString(Fields(59));
    // This button lies where the inbox has its sent box button; the view decides which of the two
    // acts.
    overlay.Tap(kReply.x, kReply.y);
    EXPECT_EQ(screen->GetSubState(), Screen::Writing);
    EXPECT_STREQ(screen->GetReceiver(), "bob");
    EXPECT_STREQ(screen->GetBody(), "");
    // Back from writing goes to the inbox, not to the message replied to, and only the second
    // press leaves the screen.
    overlay.Tap(kBack.x, kBack.y);
    ASSERT_TRUE(Until(Screen::Inbox));
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MESSAGES }));
    overlay.Tap(kBack.x, kBack.y);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN }));
}

TEST_F(MessagesActionsTest, PlayerTitlesAndBodiesAreDecodedWhereTheyArrive)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_STREQ(Messages().getMsgTitle(0), "Hello");
    EXPECT_STREQ(Messages().getMsgTitle(1), "News");
    EXPECT_EQ(Screen::GetNewMsgCount(), 1) << "Hello is unread, News read";
    overlay.Tap(kSentBox.x, kSentBox.y);
    ASSERT_TRUE(Until(Screen::SentBox));
    EXPECT_STREQ(Messages().getMsgTitle(0), "To carol");
}

TEST_F(MessagesActionsTest, AFailureShowsTheServiceTextAndReturnsToTheViewItCameFrom)
{
    overlay.service.answer(76, "f|76|r|e|41");
    ASSERT_NO_FATAL_FAILURE(Open());
    OpenRow(0);
    ASSERT_TRUE(Until(Screen::MessageBox));
    EXPECT_EQ(BoxTitle(), Text(22));
    EXPECT_EQ(Box(), OrvixState::GetErrorString(41));
    // A failure and a question share the MessageBox state; the missing yes/no is what tells them
    // apart.
    EXPECT_FALSE(screen->IsConfirmShown());
    overlay.Tap(kElsewhere.x, kElsewhere.y);
    EXPECT_EQ(screen->GetSubState(), Screen::Inbox);
    // The friend list, 61, is not fetched once the body has failed.
    EXPECT_EQ(Requests(), Ids{ 76 });
}

} // namespace
} // namespace messagetest
