// The friends screen's actions against the scripted service and the chat
// server: adding, the chat and play invitations, deleting and rating.
#include "support/FriendsFixture.h"

#include "NEW_STYLE_Game/OrvixState/OrvixStateEdit.h"
#include "NEW_STYLE_Game/OrvixViewController.h"
#include "platform/views/TextField.h"

#include <algorithm>

namespace friendstest {
namespace {

// Suites of a few cases each, so that each process stays well within its
// time-out on a loaded machine.
class FriendsPlayTest : public FriendsTest
{
};
// Drives an opened friends screen through its actions and checks the sub-state, the message box
// and the requests that went out. A test scripts the service's answers by request number, opens
// the screen, shows a friend's page by row and clicks a menu item; SubStateBecomes then runs until
// the answers have been worked off. The numbers returned by RequestsButAvatars are in sending
// order, so they also prove that something was not sent. The list fetched on opening is not among
// them, and CountFromHere starts the count afresh within a test.
class FriendsEditTest : public FriendsTest
{
};

// Each name goes through the check that runs on the frame after the name appears in the screen's
// buffer. A refused name brings up a box and sends nothing; an accepted one sends request 59 and
// then fetches the list anew with 61.
TEST_F(FriendsTest, AddingAFriendChecksTheName)
{
    overlay.service.answer(59, "f|59|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    const struct
    {
        const char* name;
        std::string box; // empty: sent
    } cases[] = {
        { "ALICE", Text(175) },
        { "bo-b", OrvixState::GetErrorString(67) },
        { "bob_2", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountFromHere();
        // The name is put straight into the buffer, without the text entry. The next frame
        // consumes it and empties the buffer, so a name is handled once.
        std::snprintf(friends->GetAddName(), Friends::kNameSize, "%s", c.name);
        overlay.Frame();
        EXPECT_STREQ(friends->GetAddName(), "");
        if (!c.box.empty()) {
            EXPECT_EQ(friends->GetSubState(), Friends::MessageBox);
            EXPECT_EQ(Box(), c.box);
            overlay.Tap(240, 160);
            EXPECT_EQ(friends->GetSubState(), Friends::List);
            EXPECT_EQ(RequestsButAvatars(), Ids{});
            continue;
        }
        EXPECT_EQ(friends->GetSubState(), Friends::Busy);
        ASSERT_TRUE(SubStateBecomes(Friends::List));
        EXPECT_EQ(RequestsButAvatars(), (Ids{ 59, 61 }));
        // The new friend is also sent a text, string 151, in the same request.
        EXPECT_NE(RequestText(59).find("|n|bob_2|m|" + Text(151) + "|"), std::string::npos) << RequestText(59);
    }
}

// A one-line entry that shows the name as typed.
TEST_F(FriendsTest, TheAddButtonOpensTheTextEntry)
{
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    overlay.Tap(430, 20);
    ASSERT_EQ(overlay.State(), (Ids{ LOGIN, MENU, FRIENDS, EDIT }));
    // The entry is the fourth state in the list above and is found at position 4, not 3.
    auto* edit = dynamic_cast<orvix::OrvixStateEdit*>(overlay.overlay().GetStateAt(4));
    ASSERT_TRUE(edit && edit->Controller().textField());
    EXPECT_FALSE(edit->Controller().textField()->isSecure());
}

// An online friend gets the room's invitation and the chat opens; an
// offline one a message in their language (an unknown language: slot 0).
TEST_F(FriendsTest, AChatInvitationReachesBobOnlineAndCarolByMessage)
{
    overlay.service.answer(77, "f|77|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    // Bob has to be connected to the chat server before the invitation, because his recorded
    // events are the proof that it arrived.
    ASSERT_NO_FATAL_FAILURE(ConnectBob());
    ASSERT_NO_FATAL_FAILURE(Show(0));
    friends->OnMenuItemClicked(Friends::ITEM_CHAT);
    EXPECT_EQ(friends->GetSubState(), Friends::Busy);
    const std::string invitation = "invitation " + Room("1-alice");
    const std::string reason = " " + std::string(orvix::GetString(159, 3));
    EXPECT_TRUE(Until([&] {
        return std::any_of(bob->events.begin(), bob->events.end(), [&](const std::string& line) {
            // The line must begin with the invitation and end with the reason. The length test
            // comes first because the unsigned subtraction after it would wrap around for a line
            // shorter than the reason.
            return line.rfind(invitation, 0) == 0 && line.size() > reason.size() &&
                line.compare(line.size() - reason.size(), reason.size(), reason) == 0;
        });
    })) << ::testing::PrintToString(bob->events);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, FRIENDS, CHAT }));
    EXPECT_EQ(friends->GetSubState(), Friends::Detail);

    overlay.overlay().PopOrvixState(true);
    overlay.Frames(2);
    friends->OnMenuItemClicked(0);
    overlay.Frame();
    ASSERT_NO_FATAL_FAILURE(Show(1));
    // Bob's invitation has made requests of its own; counting from here leaves only carol's.
    CountFromHere();
    friends->OnMenuItemClicked(Friends::ITEM_CHAT);
    ASSERT_TRUE(SubStateBecomes(Friends::Detail));
    // The list is fetched again before the message goes out, so that the invitation acts on the
    // friend's present state and not on the one shown.
    EXPECT_EQ(RequestsButAvatars(), (Ids{ 61, 77 }));
    EXPECT_NE(RequestText(77).find("|t|2|l|UzE2Ng==|o|UzE1OQ==|n|carol|"), std::string::npos) << RequestText(77);
}

TEST_F(FriendsTest, AFriendGoneFromTheListShowsANoticeAndTheList)
{
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_NO_FATAL_FAILURE(Show(1));
    // The answer changes only after carol's page is open. The invitation's own list request is
    // then the first to come back without her.
    overlay.service.answer(61, FriendList({ { "bob", 2, "FR" } }));
    friends->OnMenuItemClicked(Friends::ITEM_CHAT);
    ASSERT_TRUE(SubStateBecomes(Friends::MessageBox));
    EXPECT_EQ(Box(), Text(210));
    // Only the list was asked for: with carol missing from it, no message 77 follows.
    EXPECT_EQ(RequestsButAvatars(), Ids{ 61 });
    overlay.Tap(240, 160);
    EXPECT_EQ(friends->GetSubState(), Friends::List);
}

// A name longer than the screen's name fields is still found in the new list.
TEST_F(FriendsTest, AFriendOfALongNameIsFoundAgain)
{
    // The name has 17 characters. Were the new list searched for a shortened copy, nobody would
    // match and the screen would end in the notice of the test above instead of returning to the
    // page.
    overlay.service.answer(77, "f|77|r|s|");
    overlay.service.answer(61, FriendList({ { "longfriendname_17", 1 } }));
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_NO_FATAL_FAILURE(Show(0));
    friends->OnMenuItemClicked(Friends::ITEM_CHAT);
    ASSERT_TRUE(SubStateBecomes(Friends::Detail));
    EXPECT_NE(RequestText(77).find("|n|longfriendname_17|"), std::string::npos) << RequestText(77);
}

// Whatever the logout's answer, the host gets the mode and the friend and
// the overlay ends.
TEST_F(FriendsPlayTest, AnInvitationToPlayLogsOutAndHandsOverToTheHost)
{
    const struct
    {
        int item, mode;
        const char* logout;
        // The trace keeps its lines across Restart, so the count is cumulative. The first and
        // third cases both hand over mode 1 and bob, which makes the same line appear a second
        // time.
        size_t handedSoFar;
    } cases[] = {
        { Friends::ITEM_MODE_1, 1, "f|17|r|s|", 1 },
        { Friends::ITEM_MODE_3, 3, "f|17|r|s|", 1 },
        { Friends::ITEM_MODE_1, 1, "f|17|r|e|3", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logout + std::to_string(c.mode));
        // Every case ends the overlay, so the next one needs a fresh one.
        Restart();
        overlay.service.answer(17, c.logout);
        ASSERT_NO_FATAL_FAILURE(OpenFriends());
        ASSERT_NO_FATAL_FAILURE(Show(0));
        friends->OnMenuItemClicked(Friends::ITEM_INVITE_PLAY);
        EXPECT_EQ(friends->GetSubState(), Friends::GameSet);
        friends->OnMenuItemClicked(c.item);
        EXPECT_TRUE(friends->IsProcess());
        const std::string handed = "[OrvixStateFriends] autoStartGame(" + std::to_string(c.mode) + ", bob)\n";
        EXPECT_TRUE(overlay.FramesUntil([&] { return trace.count(handed) == c.handedSoFar; }));
        // A true result from Frame is the overlay's sign that it has ended.
        EXPECT_TRUE(overlay.Frame()) << "the overlay ends";
        // The invitation fetches the list first and logs out afterwards. The refused logout of the
        // third case is not repeated.
        EXPECT_EQ(RequestsButAvatars(), (Ids{ 61, 17 }));
    }
}

TEST_F(FriendsEditTest, DeletingAsksFirst)
{
    overlay.service.answer(60, "f|60|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_NO_FATAL_FAILURE(Show(1));
    friends->OnMenuItemClicked(Friends::ITEM_DELETE);
    EXPECT_EQ(friends->GetSubState(), Friends::Delete);
    EXPECT_EQ(Box(), Text(37));
    // Answering no goes back to the page. The request list at the end holds a single 60, which
    // shows that this first round sent nothing.
    friends->OnMenuItemClicked(Friends::ITEM_NO);
    EXPECT_EQ(friends->GetSubState(), Friends::Detail);
    friends->OnMenuItemClicked(Friends::ITEM_DELETE);
    friends->OnMenuItemClicked(Friends::ITEM_YES);
    EXPECT_EQ(friends->GetSubState(), Friends::Busy);
    ASSERT_TRUE(SubStateBecomes(Friends::List));
    // After the deletion the list is fetched again, and the screen returns to the list because the
    // page's friend is gone.
    EXPECT_EQ(RequestsButAvatars(), (Ids{ 60, 61 }));
    EXPECT_NE(RequestText(60).find("|n|carol|"), std::string::npos) << RequestText(60);
}

// The stars open the rating panel; a press and release on a button rates,
// sliding off it releases without effect, a press outside closes.
TEST_F(FriendsEditTest, RatingAFriend)
{
    // Three requests make up one rating: 67 when the panel opens, 68 with the chosen value, and 61
    // to refresh the list.
    overlay.service.answer(67, "f|67|r|s|3.5,1,9");
    overlay.service.answer(68, "f|68|r|s|");
    const struct
    {
        int x, rating;
    } cases[] = { { 180, 5 }, { 296, 1 } };
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_NO_FATAL_FAILURE(Show(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating);
        // Counting anew in each round lets both cases expect the same three requests.
        CountFromHere();
        overlay.Tap(200, 60);
        ASSERT_TRUE(SubStateBecomes(Friends::Evaluate));
        overlay.Touch(c.x, 160, true);
        overlay.Frame();
        // While a button is held, GetRating gives its value, 5 at x 180 and 1 at x 296. Nothing is
        // sent before the release.
        EXPECT_EQ(friends->GetRating(), c.rating);
        // Moving down to y 230 leaves the button. The release there must clear the rating and keep
        // the panel open, so that the tap below can still rate.
        overlay.Touch(c.x, 230, true);
        overlay.Frames(2); // the touchpad reports a move a frame late
        overlay.Touch(c.x, 230, false);
        overlay.Frame();
        EXPECT_EQ(friends->GetRating(), 0) << "slid off";
        EXPECT_EQ(friends->GetSubState(), Friends::Evaluate);
        overlay.Tap(c.x, 160);
        ASSERT_TRUE(SubStateBecomes(Friends::MessageBox));
        EXPECT_EQ(Box(), Text(198));
        EXPECT_NE(RequestText(68).find("|r|" + std::to_string(c.rating) + "|"), std::string::npos) << RequestText(68);
        overlay.Tap(240, 160);
        ASSERT_TRUE(SubStateBecomes(Friends::Detail));
        EXPECT_EQ(RequestsButAvatars(), (Ids{ 67, 68, 61 }));
    }
    overlay.Tap(200, 60);
    ASSERT_TRUE(SubStateBecomes(Friends::Evaluate));
    overlay.Tap(20, 20);
    EXPECT_EQ(friends->GetSubState(), Friends::Detail);
}

// A refused deletion leaves the friend in the list, so closing the box leads back to the friend's
// page, where a successful one leads to the list.
TEST_F(FriendsEditTest, AFailureShowsItsTextAndReturnsToThePage)
{
    overlay.service.answer(60, "f|60|r|e|3");
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_NO_FATAL_FAILURE(Show(1));
    friends->OnMenuItemClicked(Friends::ITEM_DELETE);
    friends->OnMenuItemClicked(Friends::ITEM_YES);
    ASSERT_TRUE(SubStateBecomes(Friends::MessageBox));
    EXPECT_EQ(Box(), OrvixState::GetErrorString(3));
    EXPECT_EQ(trace.count("[OrvixStateFriends] Delete friend failed!\n"), 1u);
    overlay.Tap(240, 160);
    EXPECT_EQ(friends->GetSubState(), Friends::Detail);
}

// A chat invitation whose list request failed is given up, not sent with
// the next list.
TEST_F(FriendsEditTest, AnInvitationWhoseListFailedIsNotSentLater)
{
    overlay.service.answer(60, "f|60|r|s|");
    // The failing answer is set by the callback, after the screen has its first list. Only the
    // list request made by the invitation fails.
    ASSERT_NO_FATAL_FAILURE(OpenFriends(nullptr, [&] { overlay.service.answer(61, "f|61|r|e|3"); }));
    ASSERT_NO_FATAL_FAILURE(Show(1));
    friends->OnMenuItemClicked(Friends::ITEM_CHAT);
    ASSERT_TRUE(SubStateBecomes(Friends::MessageBox));
    overlay.Tap(240, 160);
    // From here the list can be fetched again, and the deletion below does so. An invitation still
    // pending would find carol in that list and be sent.
    overlay.service.answer(61, FriendList(BobCarolDave()));
    friends->OnMenuItemClicked(Friends::ITEM_DELETE);
    friends->OnMenuItemClicked(Friends::ITEM_YES);
    ASSERT_TRUE(SubStateBecomes(Friends::List));
    // The extra frames give a late invitation time to show up as a 77 behind the last 61.
    overlay.Frames(5);
    EXPECT_EQ(RequestsButAvatars(), (Ids{ 61, 60, 61 }));
}

TEST_F(FriendsEditTest, WritingAMessageOpensTheMessagesScreen)
{
    ASSERT_NO_FATAL_FAILURE(OpenFriends());
    ASSERT_NO_FATAL_FAILURE(Show(0));
    friends->OnMenuItemClicked(Friends::ITEM_WRITE);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, FRIENDS, MESSAGES }));
}

// The picker: a tap on an unavailable friend does nothing, on bob writes
// his name and goes back; there is no add button.
TEST_F(FriendsEditTest, ThePickerWritesTheTappedName)
{
    // Passing a buffer to OpenFriends turns the screen into the picker. The initial "x" makes an
    // unwanted write visible.
    char picked[Friends::kNameSize] = "x";
    ASSERT_NO_FATAL_FAILURE(OpenFriends(picked));
    // The same tap opens the text entry on the ordinary screen. The state list checked below
    // covers both this tap and the one on row 2.
    overlay.Tap(430, 20);
    TapRow(2);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, FRIENDS }));
    EXPECT_STREQ(picked, "x");
    TapRow(0);
    EXPECT_STREQ(picked, "bob");
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU }));
}

} // namespace
} // namespace friendstest
