// The chat screen's rooms and actions against the chat server and the
// scripted service: sending, opening and leaving rooms, join time-outs,
// invitations, friend flags, the private view and the peer's photo.
#include "support/ChatFixture.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "System/CGLImage.h"

#include <algorithm>
#include <cstdio>

namespace chattest {
namespace {

using Chat = OrvixStateChat;

// Invitations, friends and photos: a suite of its own, so that each
// process stays well within its time-out.
class ChatFriendsTest : public ChatTest
{
};

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::count(lines.begin(), lines.end(), line) > 0;
}

TEST_F(ChatTest, TypedTextReachesThePeerWithItsColourAndComesBackOnce)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    ASSERT_NO_FATAL_FAILURE(ConnectBob("1-alice"));
    // Fills the input buffer directly; the state switch below then stands for the closed text
    // entry, which sends the line and empties the buffer.
    std::strcpy(chat->GetInputText(), "hello there");
    chat->SwitchState(); // the text entry closed
    EXPECT_STREQ(chat->GetInputText(), "");
    ASSERT_TRUE(Until([&] { return bob->Received("room-message 1-alice alice \\0\\hello there"); }))
        << ::testing::PrintToString(bob->events);
    ASSERT_TRUE(Until([&] { return Has(History("1-alice"), "alice|hello there|0|friend"); }));
    // Leaves time for a second copy of the line to turn up before the copies are counted.
    overlay.Frames(10);
    const auto history = History("1-alice");
    EXPECT_EQ(std::count(history.begin(), history.end(), "alice|hello there|0|friend"), 1);
}

TEST_F(ChatTest, PeersMessagesAreKeptWithTheirColours)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    ASSERT_NO_FATAL_FAILURE(ConnectBob("1-alice"));
    bob->SayInRoom("\\5\\hi");
    bob->SayInRoom(std::string(3000, 'x'));
    // Messages keep their order, so once the long one is in the history the coloured one before it
    // is too. It also shows that a body of 3000 characters is not cut.
    ASSERT_TRUE(Until([&] { return Has(History("1-alice"), "bob|" + std::string(3000, 'x') + "|0|friend"); }))
        << ::testing::PrintToString(History("1-alice"));
    const auto history = History("1-alice");
    EXPECT_TRUE(Has(history, "bob|hi|5|friend"));
    EXPECT_TRUE(Has(history, "bob|" + std::string(3000, 'x') + "|0|friend"));
    const size_t before = History("1-alice").size();
    // A message without a sender and one for a room the chat does not have are both dropped, so
    // the history keeps its length.
    Say("1-alice", "", "\\1\\nobody");
    Say("9-elsewhere", "bob", "not ours");
    EXPECT_EQ(History("1-alice").size(), before);
}

TEST_F(ChatTest, ANewRoomTakesTheLowestFreeNumberAndANinthIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    // Written in another case than the names the chat gives, yet it still takes number 3: the new
    // rooms become 2, then 4 to 8.
    chat->AddChatRoom(Chat().CreateChatRoom("3-ALICE", "alice"));
    chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM);
    EXPECT_EQ(CurrentRoom(), "2-alice");
    EXPECT_EQ(chat->GetSubState(), Chat::Busy) << "joining";
    for (int n : { 4, 5, 6, 7, 8 }) {
        chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM);
        EXPECT_EQ(CurrentRoom(), std::to_string(n) + "-alice");
    }
    ASSERT_EQ(chat->GetRoomCount(), 8);
    chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM);
    EXPECT_EQ(chat->GetRoomCount(), 8);
    EXPECT_EQ(chat->GetSubState(), Chat::NoticeBox);
    EXPECT_EQ(BoxText(), "S206");
    EXPECT_EQ(CurrentRoom(), "8-alice");
}

TEST_F(ChatTest, LeavingARoomShowsTheNextInAddressOrderAndTheLastClosesTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM);
    chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM);
    // State 1 is a room whose join is over; waiting for it keeps the joining spinner out of the
    // checks below.
    ASSERT_TRUE(Until([&] { return Info("2-alice")->state == 1 && Info("3-alice")->state == 1; }));
    const auto leave = [&] {
        chat->OnMenuItemClicked(Chat::ITEM_LEAVE_ROOM);
        EXPECT_EQ(chat->GetSubState(), Chat::ConfirmLeaveRoom);
        EXPECT_EQ(BoxText(), "S199");
        chat->OnMenuItemClicked(Chat::ITEM_YES);
    };
    ASSERT_EQ(CurrentRoom(), "3-alice");
    // Room 3 has no successor, so the choice wraps round to the first room.
    leave(); // the last: the first follows
    EXPECT_EQ(CurrentRoom(), "1-alice");
    EXPECT_EQ(chat->GetSubState(), Chat::ChatView);
    EXPECT_EQ(Info("3-alice"), nullptr);
    // A room still joining is shown under the spinner.
    chat->AddChatRoom(new orvix::TavrixChatRoom(nullptr, Room("15-silent").c_str(), "15-silent", "alice"));
    // Rooms are ordered by the text of their address: 1-alice, 15-silent, 2-alice, 3-alice,
    // because the dash sorts before the digit 5. Leaving room 1 therefore shows 15-silent, and
    // leaving that one shows 2-alice.
    chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM); // "3-alice" again, then leave back to the silent one
    ASSERT_EQ(CurrentRoom(), "3-alice");
    leave();
    EXPECT_EQ(CurrentRoom(), "1-alice");
    leave();
    EXPECT_EQ(CurrentRoom(), "15-silent");
    EXPECT_EQ(chat->GetSubState(), Chat::Busy);
    leave();
    EXPECT_EQ(CurrentRoom(), "2-alice");
    leave();
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU }));
    overlay.Frame();
}

TEST_F(ChatTest, ASilentJoinGetsOneTimeOutNoticeAfterThirtySeconds)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    chat->AddChatRoom(new orvix::TavrixChatRoom(nullptr, Room("9-silent").c_str(), "9-silent", "alice"));
    // Exactly the limit is not yet too late: the room still waits here and gives up one
    // millisecond later.
    overlay.clock.advance(Chat::kJoinTimeoutMs);
    overlay.Frame();
    EXPECT_EQ(chat->GetSubState(), Chat::Busy);
    // Waiting under the spinner, though a pop-up may cover it.
    EXPECT_FALSE(chat->IsProcess());
    EXPECT_TRUE(chat->ShowsLoading());
    overlay.clock.advance(1);
    overlay.Frame();
    EXPECT_EQ(chat->GetSubState(), Chat::ChatView);
    EXPECT_FALSE(chat->ShowsLoading());
    // Three more limits pass without a second S208; the time-out has left the room in state 1, the
    // same as a joined one.
    overlay.clock.advance(Chat::kJoinTimeoutMs * 3);
    overlay.Frames(3);
    EXPECT_EQ(History("9-silent"), (std::vector<std::string>{ "Velmora|S204|0|friend", "Velmora|S208|0|friend" }));
    EXPECT_EQ(Info("9-silent")->state, 1);
}

TEST_F(ChatTest, TheExitQuestionClosesTheScreenOnYesOnly)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    chat->OnMenuItemClicked(Chat::ITEM_EXIT);
    EXPECT_EQ(chat->GetSubState(), Chat::ConfirmExit);
    EXPECT_EQ(BoxText(), "S200");
    chat->OnMenuItemClicked(Chat::ITEM_NO);
    EXPECT_EQ(chat->GetSubState(), Chat::ChatView);
    chat->OnMenuItemClicked(Chat::ITEM_EXIT);
    chat->OnMenuItemClicked(Chat::ITEM_YES);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU }));
    overlay.Frame();
}

// The picker's choice: nothing for a participant or a stranger, a room
// invitation for an online friend, an offline message for the others (a
// name the picker cut to 15 characters found by its beginning).
TEST_F(ChatFriendsTest, APickedFriendIsInvitedOnlineOrByMessage)
{
    overlay.service.answer(77, "f|77|r|s|");
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    ASSERT_NO_FATAL_FAILURE(ConnectBob());
    // Runs one pass through the friend picker: requests are counted afresh, the invite action
    // loads the friend list, the name is written into the picker's buffer and closing the picker
    // hands it to the chat. A failed assertion leaves just the lambda, so the calls sit in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    const auto pick = [&](const char* name) {
        CountFromHere();
        chat->OnMenuItemClicked(Chat::ITEM_INVITE);
        ASSERT_EQ(chat->GetSubState(), Chat::Busy);
        ASSERT_TRUE(RunUntil({ LOGIN, MENU, CHAT, FRIENDS }));
        ASSERT_NE(pickBuffer, nullptr);
        std::snprintf(pickBuffer, 16, "%s", name);
        overlay.overlay().PopOrvixState(true);
        overlay.Frames(3);
    };
    // The line has to start with the room's address and end in the invitation text S159; what
    // stands between them is not checked.
    const auto invited = [&] {
        return std::any_of(bob->events.begin(), bob->events.end(), [](const std::string& line) {
            return line.rfind("invitation " + Room("1-alice"), 0) == 0 && line.size() > 5 &&
                line.compare(line.size() - 5, 5, " S159") == 0;
        });
    };

    ASSERT_NO_FATAL_FAILURE(pick("dave"));
    EXPECT_EQ(Requests(), Ids{ 61 });
    ASSERT_NO_FATAL_FAILURE(pick("carol"));
    ASSERT_TRUE(overlay.FramesUntil([&] { return Asked(77); }));
    EXPECT_NE(RequestText(77).find("|t|2|l|UzE2Ng==|o|UzE1OQ==|n|carol|"), std::string::npos) << RequestText(77);
    // Fifteen characters, as the picker leaves them; the message must still go to the full name,
    // longfriendname_17.
    ASSERT_NO_FATAL_FAILURE(pick("longfriendname_"));
    ASSERT_TRUE(overlay.FramesUntil([&] { return Asked(77); }));
    EXPECT_NE(RequestText(77).find("|n|longfriendname_17|"), std::string::npos) << RequestText(77);
    ASSERT_NO_FATAL_FAILURE(pick("bob"));
    EXPECT_TRUE(Until(invited)) << ::testing::PrintToString(bob->events);
    // The online friend is reached through the chat server, so no offline message, function 77,
    // goes out.
    EXPECT_EQ(Requests(), Ids{ 61 });

    // Clears the invitation received above, since invited() searches the whole event list.
    bob->events.clear();
    bob->JoinRoom(Room("1-alice"), "bob");
    ASSERT_TRUE(Until([&] { return Participants("1-alice") == 2; }));
    // In upper case on purpose: bob is in the room by now and must be recognised whatever the case
    // of the name.
    ASSERT_NO_FATAL_FAILURE(pick("BOB"));
    overlay.Frames(10);
    EXPECT_FALSE(invited());
    EXPECT_FALSE(Asked(77));
}

TEST_F(ChatFriendsTest, AFriendIsInvitedOnlyIntoARoomOfFewerThanTwentyParticipants)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    const int present = Participants("1-alice");
    // Tops the room up to 19, counting those already there: starting from 1, it adds p1 to p18.
    // One below the limit, the picker still opens.
    for (int i = present; i < 19; ++i)
        Presence("1-alice", "p" + std::to_string(i), 1);
    ASSERT_EQ(Participants("1-alice"), 19);
    CountFromHere();
    chat->OnMenuItemClicked(Chat::ITEM_INVITE);
    EXPECT_TRUE(RunUntil({ LOGIN, MENU, CHAT, FRIENDS }));
    EXPECT_EQ(Requests(), Ids{ 61 });
    overlay.overlay().PopOrvixState(true);
    overlay.Frame();

    // The twentieth participant: the invite action now stops at a notice, before the friend list
    // is asked for.
    Presence("1-alice", "p19", 1);
    CountFromHere();
    chat->OnMenuItemClicked(Chat::ITEM_INVITE);
    EXPECT_EQ(chat->GetSubState(), Chat::NoticeBox);
    EXPECT_EQ(BoxText(), "S192");
    overlay.Frames(3);
    EXPECT_EQ(Requests(), Ids{});
}

TEST_F(ChatFriendsTest, EverySenderIsAFriendUntilTheFriendListArrivesThenOnce)
{
    ASSERT_NO_FATAL_FAILURE(LogIn());
    // The screen is built here and pushed without waiting, so that messages arrive before the
    // friend list does. Until then there is nothing to judge by, and eve counts as a friend.
    chat = new OrvixStateChat(&overlay.overlay(), Chat().CreateChatRoom("1-alice", "alice"));
    overlay.overlay().PushOrvixState(chat);
    Say("1-alice", "eve", "\\2\\hello");
    Say("1-alice", "Bob", "hi");
    EXPECT_EQ(History("1-alice"),
              (std::vector<std::string>{ "Velmora|S204|0|friend", "eve|hello|2|friend", "Bob|hi|0|friend" }));
    ASSERT_TRUE(Until([&] { return chat->IsFriendListLoaded(); }));
    Say("1-alice", "eve", "again");
    Say("1-alice", "ALICE", "me");
    const auto history = History("1-alice");
    // The list's arrival marks the lines already in the history again, so eve's first line turns
    // into a stranger's. The user's own name counts as a friend, even in another case.
    EXPECT_TRUE(Has(history, "eve|hello|2|stranger"));
    EXPECT_TRUE(Has(history, "Bob|hi|0|friend"));
    EXPECT_TRUE(Has(history, "eve|again|0|stranger"));
    EXPECT_TRUE(Has(history, "ALICE|me|0|friend"));
    EXPECT_EQ(Requests(), Ids{ 61 }) << "asked once";
}

TEST_F(ChatFriendsTest, AStrangerSpeakingTurnsThePrivateViewOff)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    Presence("1-alice", "bob", 1);
    ASSERT_EQ(Participants("1-alice"), 2);
    EXPECT_TRUE(Info("1-alice")->privateView);
    EXPECT_TRUE(Info("1-alice")->peerIsFriend);
    Say("1-alice", "bob", "hi");
    EXPECT_TRUE(Info("1-alice")->privateView);
    // eve is not a friend, and her single line ends the private view although no presence was
    // reported for her.
    Say("1-alice", "eve", "hi");
    EXPECT_FALSE(Info("1-alice")->privateView);
    Presence("1-alice", "bob", 5);
    EXPECT_TRUE(Has(History("1-alice"), "Velmora|S160 bob|0|friend"));
}

// The peer's photo: from the picture cache, or downloaded and cached, or
// the default picture on failure; asked once.
TEST_F(ChatFriendsTest, ThePeersPhotoComesFromTheCacheOrIsDownloadedOnce)
{
    // The cached case needs the photo answer alone, function 70; the downloaded one also fetches
    // the picture with 101, and a refusal fetches nothing.
    const struct
    {
        const char* name;
        bool cached;
        const char* photoAnswer;
        Ids requests;
        bool picture; // else the default (an empty image)
    } cases[] = {
        { "cached", true, "f|70|r|s|n|bob|a|c42|e|x", { 70 }, true },
        { "downloaded", false, "f|70|r|s|n|bob|a|c42|e|x", { 70, 101 }, true },
        { "refused", false, "f|70|r|e|3", { 70 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // An earlier case may have left the picture behind, and the download case would then find
        // it in the cache.
        std::remove(overlay.documents.file("c42.png").c_str());
        if (c.cached)
            WriteDocument("c42.png", packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0x80)));
        overlay.service.answer(70, c.photoAnswer);
        ASSERT_NO_FATAL_FAILURE(OpenChat());
        CountFromHere();
        Presence("1-alice", "bob", 1);
        // The pointer is set on failure too, to an empty image, which tells a failed photo from
        // one whose answer has not come yet.
        ASSERT_TRUE(Until([&] { return Info("1-alice")->peerPhoto != nullptr; }));
        overlay.Frames(10);
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(!Info("1-alice")->peerPhoto->IsNull(), c.picture);
        EXPECT_EQ(!ReadDocument("c42.png").empty(), c.picture);
    }
}

TEST_F(ChatFriendsTest, AnAnswerForTheRoomJustLeftWritesNothing)
{
    // Holds the photo answer back so that the room can be left while it is outstanding. The
    // picture is in the cache, so an answer accepted for the wrong room would need no download to
    // show.
    overlay.service.stall(70, "f|70|r|s|n|bob|a|c42|e|x");
    WriteDocument("c42.png", packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0x80)));
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM);
    ASSERT_TRUE(Until([&] { return chat->GetSubState() == Chat::ChatView; }));
    CountFromHere();
    Presence("2-alice", "bob", 1);
    ASSERT_TRUE(Until([&] { return Asked(70); }));
    chat->OnMenuItemClicked(Chat::ITEM_LEAVE_ROOM);
    chat->OnMenuItemClicked(Chat::ITEM_YES);
    ASSERT_EQ(CurrentRoom(), "1-alice");
    // An answer already on its way when the room went.
    const char answer[] = "n|bob|a|c42|e|x";
    // The length leaves out the array's terminator. The room that asked is gone, and the photo
    // must not land on room 1, which is shown now.
    chat->OnRequestSuccess(70, answer, int(sizeof answer - 1));
    EXPECT_EQ(Info("1-alice")->peerPhoto, nullptr);
}

TEST_F(ChatTest, FailuresShowTheirTextAndADisconnectionIsNoticedInEveryRoom)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    chat->OnMenuItemClicked(Chat::ITEM_NEW_ROOM);
    chat->OnRequestFailure(59, 63);
    EXPECT_EQ(chat->GetSubState(), Chat::NoticeBox);
    EXPECT_EQ(BoxText(), "S146");
    chat->OnChatRoomConfigResult(Room("2-alice").c_str(), false);
    EXPECT_EQ(BoxText(), "S137");
    // The notice, with its code 7, goes into the history of both rooms, not just the one on
    // screen.
    chat->OnChatDisconnect(7);
    EXPECT_TRUE(Has(History("1-alice"), "Velmora|S162 7|0|friend"));
    EXPECT_TRUE(Has(History("2-alice"), "Velmora|S162 7|0|friend"));
}

} // namespace
} // namespace chattest
